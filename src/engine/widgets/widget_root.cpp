/*
 * Keeps a virtual screen height in step with the real screen and turns it into the scale of the
 * root's transform. ActiveHeight picks the height from the scaling style, UpdateScale writes it as
 * a scale, and Update repeats that while the component gets its callbacks. Enabled roots add
 * themselves to one shared list and leave it when disabled.
 */
#include "engine/widgets/widget_root.h"

#include "engine/host/screen.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

std::vector<WidgetRoot*> roots;

}  // namespace

const std::vector<WidgetRoot*>& WidgetRoot::List() {
    return roots;
}

WidgetRoot* WidgetRoot::Find(Transform& transform) {
    for (Transform* t = &transform; t; t = t->Parent())
        if (auto* root = t->GetSceneObject().GetComponent<WidgetRoot>()) return root;
    return nullptr;
}

RootScaling WidgetRoot::ActiveScaling() const {
    // A desktop shows the flexible style where phones constrain.
    return scalingStyle == RootScaling::ConstrainedOnMobiles ? RootScaling::Flexible : scalingStyle;
}

int WidgetRoot::ActiveHeight() const {
    const int screenWidth = std::max(1, Screen::Width()), screenHeight = std::max(1, Screen::Height());
    if (ActiveScaling() == RootScaling::Flexible) {
        int height = screenHeight;
        if (adjustByDPI && Screen::Dpi() > 0) height = int(std::lround(screenHeight * 96.0f / Screen::Dpi()));
        // A screen of 720 by 1280 grows to 1280 * 1280 / 720 = 2275 here, which the default
        // maximum then clamps to 1536.
        if (shrinkPortraitUI && screenHeight > screenWidth) height = height * screenHeight / screenWidth;
        return std::clamp(height, std::max(1, minimumHeight), std::max(minimumHeight, maximumHeight));
    }
    const float aspect = float(screenWidth) / float(screenHeight);
    const float design = float(std::max(1, manualWidth)) / float(std::max(1, manualHeight));
    const int height = std::max(1, manualHeight);
    // With a 1280 by 720 design on a 1024 by 768 screen, the height becomes 720 * 1.778 / 1.333 =
    // 960, so the full design width still fits; a wider screen keeps 720.
    if (fitWidth && fitHeight) return aspect < design ? int(std::lround(height * design / aspect)) : height;
    if (fitWidth) return int(std::lround(height * design / aspect));
    return height;
}

float WidgetRoot::PixelSizeAdjustment() const {
    return float(ActiveHeight()) / float(std::max(1, Screen::Height()));
}

void WidgetRoot::UpdateScale() {
    _scaledWidth = Screen::Width(), _scaledHeight = Screen::Height();
    // An orthographic camera of size 1 sees 2 units of height, so a virtual height of 720 needs a
    // scale of 2 / 720.
    const float size = 2.0f / float(ActiveHeight());
    const Vector3 scale{size, size, size};
    Transform& transform = GetTransform();
    if (transform.LocalScale() != scale) transform.SetLocalScale(scale);
}

void WidgetRoot::Update() {
    if (ignoreScaleResize && (_scaledWidth != Screen::Width() || _scaledHeight != Screen::Height())) return;
    UpdateScale();
}

void WidgetRoot::OnEnable() {
    roots.push_back(this);
    UpdateScale();
}

void WidgetRoot::OnDisable() {
    std::erase(roots, this);
}

}  // namespace qel
