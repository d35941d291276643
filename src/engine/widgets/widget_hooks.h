#pragma once

#include "engine/reflect/object.h"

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

/// The trail material of a particle renderer, which the toolkit does not know: null for any other renderer
/// (no renderer is one). The material's slot is the renderer's own, so that a widget may put another there.
inline std::function<Ref<Material>*(Renderer&)> TrailMaterialOf;

/// Whether the system of a particle renderer draws trails (false).
inline std::function<bool(Renderer&)> TrailsOn;

}  // namespace WidgetHooks

Shader* FindWidgetShader(std::string_view name);
bool IsWidgetRightToLeft();

}  // namespace qel
