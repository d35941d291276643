#pragma once

#include "engine/html/html_device.h"

#include <memory>
#include <optional>
#include <string_view>

namespace qel {

class HtmlCompiler;

/// The rich-text layout's global settings, shared by every compiler. Main thread only.
namespace HtmlEngine {

/// The device that compilers draw with; null until one is registered. Registering another releases the
/// one before it, as `ReleaseDevice` does.
void RegisterDevice(std::shared_ptr<HtmlDevice> device);
const std::shared_ptr<HtmlDevice>& Device();

/// Calls the device's OnRelease and forgets it. Compilers that laid out text with it keep it alive until
/// they compile again.
void ReleaseDevice();

/// For the program's link pieces: the colour under the pointer, the factor that darkens a pressed link,
/// and the name of the function that a clicked link calls on the object that drew it.
struct LinkSettings {
    HtmlColor HoverColor{255, 68, 68, 255};
    float PressedFactor = 0.5f;
    std::string FunctionName = "onLinkClicked";
};
LinkSettings& Links();

/// "#RRGGBB" or "#RRGGBBAA", in either case; anything else gives nothing.
std::optional<HtmlColor> ParseColor(std::string_view text);

/// A compiler from the pool, or a new one. Give it back when done; it is cleared first.
std::unique_ptr<HtmlCompiler> TakeCompiler();
void GiveBack(std::unique_ptr<HtmlCompiler> compiler);

}  // namespace HtmlEngine
}  // namespace qel
