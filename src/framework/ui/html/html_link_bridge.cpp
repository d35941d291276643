#include "framework/ui/html/html_link_bridge.h"

#include "engine/base/log.h"
#include "engine/html/html_engine.h"
#include "engine/reflect/lua_types.h"
#include "engine/script/messages.h"
#include "engine/widgets/widget.h"
#include "engine/world/scene_object.h"
#include "framework/ui/html/html_clock.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/html/html_widget_device.h"

namespace qel {
namespace {

/// The bridges awake: rich text is drawn through the device of the latest, whichever of them goes first.
int32_t livingBridges = 0;

}  // namespace

void HtmlLinkText::Tint(Color color) {
    if (auto* widget = GetSceneObject().GetComponent<Widget>()) widget->SetColor(color);
}

void HtmlLinkText::OnHover(bool over) {
    _over = over;
    Tint(over ? hoverColor : normalColor);
}

void HtmlLinkText::OnPress(bool pressed) {
    Tint(pressed ? pressedColor : _over ? hoverColor : normalColor);
}

/// As a button's message would: the engine's link function, by its name, on each component of the object that
/// drew the link, with the piece as the sender.
void HtmlLinkText::OnClick() {
    Transform* root = GetTransform().Parent();
    if (!root) return;
    const std::string function = HtmlEngine::Links().FunctionName;
    const LuaValue sender = Lua::Hold(&GetSceneObject());
    for (Component* component : root->GetSceneObject().GetComponents<Component>()) {
        if (component->IsEnding()) continue;
        CallFromContent(*component, function, sender);
    }
}

void HtmlLinkBridge::Wake() {
    if (!_device) ++livingBridges;
    _device = std::make_shared<HtmlWidgetDevice>();
    HtmlEngine::RegisterDevice(_device);
    HtmlEngine::LinkSettings& links = HtmlEngine::Links();
    links.HoverColor = *HtmlEngine::ParseColor("#FF4444");
    links.PressedFactor = 0.5f;
    links.FunctionName = "onLinkClicked";
    _html = GetSceneObject().GetComponent<HtmlRichLabel>();
}

void HtmlLinkBridge::OnDestroy() {
    // The other bridges' rich labels still draw through the device; the last bridge takes it, and every atlas
    // that its images hold, with it.
    if (_device && --livingBridges == 0) HtmlEngine::ReleaseDevice();
    _device = nullptr;
}

HtmlRichLabel* HtmlLinkBridge::getRichLabel() const {
    return _html;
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
