#include "framework/ui/html/html_link_bridge.h"

#include "engine/base/log.h"
#include "engine/gfx/camera.h"
#include "engine/html/html_engine.h"
#include "engine/widgets/widget.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "framework/ui/html/html_clock.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/html/html_widget_device.h"

namespace qel {
namespace {

/// The camera that draws the layer last, which is the one whose picture lies on top.
Camera* CameraOf(int32_t layer) {
    Camera* found = nullptr;
    for (const Ref<Camera>& camera : Camera::All())
        if (camera && (camera->CullingMask & (1 << layer)) && (!found || camera->Depth >= found->Depth))
            found = camera;
    return found;
}

void Tint(HtmlLinkText* link, Color color) {
    if (!link) return;
    if (auto* widget = link->GetSceneObject().GetComponent<Widget>()) widget->SetColor(color);
}

}  // namespace

void HtmlLinkBridge::Wake() {
    _device = std::make_shared<HtmlWidgetDevice>();
    HtmlEngine::RegisterDevice(_device);
    HtmlEngine::LinkSettings& links = HtmlEngine::Links();
    links.HoverColor = *HtmlEngine::ParseColor("#FF4444");
    links.PressedFactor = 0.5f;
    links.FunctionName = "onLinkClicked";
    _html = GetSceneObject().GetComponent<HtmlRichLabel>();
}

void HtmlLinkBridge::OnDestroy() {
    // The last bridge takes its device, and every atlas that its images hold, with it.
    if (HtmlEngine::Device() == std::static_pointer_cast<HtmlDevice>(_device)) HtmlEngine::ReleaseDevice();
    _device = nullptr;
}

HtmlRichLabel* HtmlLinkBridge::getRichLabel() const {
    return _html;
}

HtmlLinkText* HtmlLinkBridge::LinkAt(Vector2 screenPoint) const {
    const Transform& root = GetTransform();
    HtmlLinkText* found = nullptr;
    int foundDepth = 0;
    for (int32_t i = 0; i < root.ChildCount(); ++i) {
        SceneObject& piece = root.GetChild(i).GetSceneObject();
        auto* link = piece.GetComponent<HtmlLinkText>();
        auto* widget = piece.GetComponent<Widget>();
        Camera* camera = link && widget && piece.IsActiveInHierarchy() ? CameraOf(piece.Layer()) : nullptr;
        if (!camera || piece.GetTransform().LocalScale().x <= 0) continue;
        // Into the piece's plane, then into its own units.
        const Vector3 center = camera->WorldToScreenPoint(piece.GetTransform().Position());
        const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPoint, center.z));
        const Vector3 local = piece.GetTransform().InverseTransformPoint(world);
        const bool inside = std::abs(local.x) <= link->size.x / 2 && std::abs(local.y) <= link->size.y / 2;
        if (!inside || !widget->IsVisibleAt(world)) continue;
        if (!found || widget->RaycastDepth() > foundDepth) found = link, foundDepth = widget->RaycastDepth();
    }
    return found;
}

void HtmlLinkBridge::Update() {
    const Input::State& input = Input::Current();
    HtmlLinkText* hovered = LinkAt(input.MousePosition);
    if (hovered != _hovered.Get()) {
        if (_hovered && _hovered != _pressed) Tint(_hovered, _hovered->normalColor);
        if (hovered && hovered != _pressed.Get()) Tint(hovered, hovered->hoverColor);
        _hovered = hovered;
    }
    for (const Touch& touch : input.Touches) {
        if (touch.Phase == TouchPhase::Began) {
            _pressed = LinkAt(touch.Position);
            Tint(_pressed, _pressed ? _pressed->pressedColor : Color());
        } else if ((touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) && _pressed) {
            HtmlLinkText* released = touch.Phase == TouchPhase::Ended ? LinkAt(touch.Position) : nullptr;
            HtmlLinkText* pressed = _pressed;
            _pressed = nullptr;
            Tint(pressed, pressed == _hovered.Get() ? pressed->hoverColor : pressed->normalColor);
            if (released == pressed) onLinkClicked(&pressed->GetSceneObject());
        }
    }
}

void HtmlLinkBridge::onLinkClicked(SceneObject* sender) {
    auto* link = sender ? sender->GetComponent<HtmlLinkText>() : nullptr;
    if (!link) return;
    Log::Message(link->linkText);
    if (onLinkClick) onLinkClick(link->linkText);
}

void HtmlLinkBridge::FixedUpdate() {
    if (!updateTime) return;
    const Transform& root = GetTransform();
    for (int32_t i = 0; i < root.ChildCount(); ++i) {
        SceneObject& piece = root.GetChild(i).GetSceneObject();
        if (piece.Name() == "time") HtmlPieces::SetLabelText(piece, HtmlClock::Now());
    }
}

}  // namespace qel
