#pragma once

namespace qel {

/// Labels pass their text through the text-direction facade, and wrapping cuts surrogate-safely while
/// QelApp::UseSafeSubstring is on.
void WireLabelHooks();

}  // namespace qel
