#pragma once

/// The rendering's share of each start and restart.
namespace qel {

/// No fog, and a flat grey ambient light.
void ResetRenderSettings();

}  // namespace qel
