#include "framework/ui/layers/particle_layer.h"

#include "engine/particles/particle_renderer.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"

#include <algorithm>

namespace qel {

void ParticleLayer::Start() {
    mStarted = true;
    SceneObject& object = GetSceneObject();
    auto* renderer = object.GetComponent<Renderer>();
    auto* particles = dynamic_cast<ParticleRenderer*>(renderer);
    if (!renderer || (particles && !particles->IsEnabled())) {
        // A placeholder texture on the effect's root would draw a white square.
        if (auto* texture = object.GetComponent<WidgetTexture>()) {
            const Texture* shown = texture->GetMainTexture();
            const std::string name = shown ? shown->Name() : std::string();
            if (name == "empty" || name == "empty_2" || name == "DefaultTexture")
                texture->SetMainTexture(nullptr);
        }
    }
    if (!mRefreshedBeforeStarted) RefreshBindWidgets();
}

void ParticleLayer::UpdateUISort(bool) {
    if (!mStarted) mRefreshedBeforeStarted = true;
    RefreshBindWidgets();
}

void ParticleLayer::RefreshBindWidgets() {
    bindWidgets.clear();
    TrySetChildWidgets(GetTransform());
}

void ParticleLayer::TrySetChildWidgets(Transform& transform) {
    SceneObject& object = transform.GetSceneObject();
    if (auto* renderer = object.GetComponent<Renderer>()) {
        Widget* widget = object.GetComponent<Widget>();
        if (!widget) {
            widget = &object.AddComponent<Widget>();
            widget->SetDimensions(2, 2);
        }
        widget->SetDepth(mDepth);
        widget->SetIsCustomRenderer(true);
        widget->SetCheckWidgetSize(checkWidgetSize);
        widget->SetBindRenderer(renderer);
        widget->SetStencilRef(mStencilRef);
        widget->SetStencilComp(mStencilComp);
        widget->SetStencilOp(mStencilOp);
        widget->AddSelfToPanelEarly();
        bindWidgets.push_back(widget);
    }
    // Copied: binding adds components, not children, but a child's layer is looked at as it stands.
    std::vector<Transform*> children;
    for (int32_t i = 0; i < transform.ChildCount(); ++i) children.push_back(&transform.GetChild(i));
    for (Transform* child : children) {
        if (child->GetSceneObject().GetComponent<ParticleLayer>()) continue;
        TrySetChildWidgets(*child);
    }
}

void ParticleLayer::SetDepth(int32_t depth) {
    mDepth = depth;
    for (const Ref<Widget>& widget : bindWidgets)
        if (Widget* w = widget) w->SetDepth(depth);
}

template <class Set>
void ParticleLayer::ChangeStencil(int32_t& field, int32_t value, Set set) {
    if (field == value) return;
    field = value;
    for (const Ref<Widget>& widget : bindWidgets)
        if (Widget* w = widget) (w->*set)(value);
}

void ParticleLayer::SetStencilRef(int32_t value) {
    ChangeStencil(mStencilRef, value, &Widget::SetStencilRef);
}

void ParticleLayer::SetStencilComp(int32_t value) {
    ChangeStencil(mStencilComp, value, &Widget::SetStencilComp);
}

void ParticleLayer::SetStencilOp(int32_t value) {
    ChangeStencil(mStencilOp, value, &Widget::SetStencilOp);
}

void SPRenderModify::Start() {
    sp = GetSceneObject().GetComponent<SpriteRenderer>();
    if (SpriteRenderer* renderer = sp) renderer->SetEnabled(false);
}

void SPRenderModify::LateUpdate() {
    SpriteRenderer* renderer = sp;
    if (_shown || !renderer) return;
    if (renderer->IsEnabled()) {
        _shown = true;
        return;
    }
    Transform* parent = GetTransform().Parent();
    WidgetPanel* panel = parent ? WidgetPanel::Find(*parent) : nullptr;
    if (!panel) return;
    const auto& live = WidgetPanel::List();
    if (std::ranges::find(live, panel) == live.end()) return;
    renderer->SetEnabled(true);
    _shown = true;
}

}  // namespace qel
