#pragma once

#include <functional>
#include <string_view>

namespace qel {

class Shader;
class Widget;
class Renderer;
class Material;

/// What the toolkit asks of the layers above it. The framework's start-up sets these; left unset, each does
/// the plain thing named beside it.
namespace WidgetHooks {

/// Finds a shader by name (Shader::Find).
inline std::function<Shader*(std::string_view)> LoadShader;

/// Whether layouts are mirrored for right-to-left text (false).
inline std::function<bool()> IsRightToLeft;

/// Told when a widget is destroyed, after it left its panel (nothing).
inline std::function<void(Widget&)> WidgetDestroyed;

/// The frame in which the event camera last ran its late update (the current frame).
inline std::function<int()> UICameraLateUpdateFrame;

}  // namespace WidgetHooks

Shader* FindWidgetShader(std::string_view name);
bool IsWidgetRightToLeft();

}  // namespace qel
