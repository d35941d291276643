#pragma once

/// The rendering's share of each start and restart.
namespace qel {

/// No fog, and a flat grey ambient light.
void ResetRenderSettings();

/// Loads the pipeline asset and makes it the active one. When it does not load, the current one stays.
void ReloadPipeline();

}  // namespace qel
