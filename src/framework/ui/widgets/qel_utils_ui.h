#pragma once

#include "engine/widgets/widget_sprite.h"

#include <optional>

/// The helpers of scripts that concern panels, head icons and UI cameras.
namespace qel::QelUtils {

/// The panels on the object and below it, or on it and above it, ascending by depth; none without any.
std::optional<std::vector<WidgetPanel*>> GetPanelSorted(SceneObject* object, bool includeInactive);
std::optional<std::vector<WidgetPanel*>> GetParentPanelSorted(SceneObject* object, bool includeInactive);

/// Gives the panels below the object, inactive ones too, the depths depth, depth + 1, ... in their order.
void SetTargetMinPanel(SceneObject* object, int depth);

/// The largest panel depth below the object, -1 without a panel.
int GetMaxTargetDepth(SceneObject* object, bool includeInactive);

/// The object of the deepest (or shallowest) panel below, or at and above, the object; none without one.
SceneObject* GetPanelDepthMaxMin(SceneObject* object, bool max, bool includeInactive);
SceneObject* GetParentPanelDepthMaxMin(SceneObject* object, bool max, bool includeInactive);

/// A picture of the data directory on a sprite or texture widget.
void SetHeadIcon(WidgetSprite* sprite, const std::string& path, const std::string& spriteName);
void SetHeadTexture(WidgetTexture* texture, const std::string& path, const std::string& textureName);

/// Enables or disables the first camera on or below the object of that tag.
void SetChildCameraActive(const std::string& tag, bool active);

/// The frame in which the event camera last ran its late update.
int GetUICameraLateUpdateFrameCount();

}  // namespace qel::QelUtils
