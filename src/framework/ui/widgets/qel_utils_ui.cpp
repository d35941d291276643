#include "framework/ui/widgets/qel_utils_ui.h"

#include "engine/gfx/camera.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/ui/widgets/web_manager.h"

#include <algorithm>
#include <climits>

namespace qel::QelUtils {
namespace {

using Reach = SceneObject::Reach;

std::vector<WidgetPanel*> Sorted(SceneObject* object, Reach reach, bool includeInactive) {
    if (!object) return {};
    std::vector<WidgetPanel*> panels = object->GetComponents<WidgetPanel>(reach, includeInactive);
    // Panels of one depth keep no particular order.
    std::ranges::stable_sort(panels, {}, &WidgetPanel::GetDepth);
    return panels;
}

std::optional<std::vector<WidgetPanel*>> UnlessEmpty(std::vector<WidgetPanel*> panels) {
    if (panels.empty()) return std::nullopt;
    return panels;
}

SceneObject* Extreme(const std::vector<WidgetPanel*>& panels, bool max) {
    if (panels.empty()) return nullptr;
    return &(max ? panels.back() : panels.front())->GetSceneObject();
}

}  // namespace

std::optional<std::vector<WidgetPanel*>> GetPanelSorted(SceneObject* object, bool includeInactive) {
    return UnlessEmpty(Sorted(object, Reach::Children, includeInactive));
}

std::optional<std::vector<WidgetPanel*>> GetParentPanelSorted(SceneObject* object, bool includeInactive) {
    return UnlessEmpty(Sorted(object, Reach::Parents, includeInactive));
}

/// Panels counted past the largest depth stay at it.
void SetTargetMinPanel(SceneObject* object, int depth) {
    for (WidgetPanel* panel : Sorted(object, Reach::Children, true)) {
        panel->SetDepth(depth);
        if (depth < INT_MAX) ++depth;
    }
}

int GetMaxTargetDepth(SceneObject* object, bool includeInactive) {
    const std::vector<WidgetPanel*> panels = Sorted(object, Reach::Children, includeInactive);
    return panels.empty() ? -1 : panels.back()->GetDepth();
}

SceneObject* GetPanelDepthMaxMin(SceneObject* object, bool max, bool includeInactive) {
    return Extreme(Sorted(object, Reach::Children, includeInactive), max);
}

SceneObject* GetParentPanelDepthMaxMin(SceneObject* object, bool max, bool includeInactive) {
    return Extreme(Sorted(object, Reach::Parents, includeInactive), max);
}

void SetHeadIcon(WidgetSprite* sprite, const std::string& path, const std::string& spriteName) {
    WebManager::SetUISpriteRGBA(path, sprite, spriteName);
}

void SetHeadTexture(WidgetTexture* texture, const std::string& path, const std::string& textureName) {
    WebManager::SetUITextureRGBA(path, texture, textureName);
}

void SetChildCameraActive(const std::string& tag, bool active) {
    SceneObject* object = SceneObject::FindWithTag(tag);
    if (!object) return;
    const std::vector<Camera*> cameras = object->GetComponents<Camera>(Reach::Children, true);
    if (!cameras.empty()) cameras.front()->SetEnabled(active);
}

int GetUICameraLateUpdateFrameCount() {
    return WidgetHooks::UICameraLateUpdateFrame ? WidgetHooks::UICameraLateUpdateFrame() : Time::FrameCount();
}

}  // namespace qel::QelUtils
