#include "engine/html/html_engine.h"
#include "engine/widgets/events/widget_collider.h"
#include "engine/widgets/widget.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/ui/html/html_link_bridge.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/html/html_widget_device.h"

namespace qel::HtmlPieces {

SceneObject& Take(Transform& root, Kind kind, const std::string& newName) {
    const auto* rich = root.GetSceneObject().GetComponent<HtmlRichLabel>();
    SceneObject* piece = rich && rich->useCache ? HtmlRichLabel::GetFreeChild(kind) : nullptr;
    if (piece) {
        // A pooled piece keeps nothing of its last use: its widget and everything added to it go.
        for (Component* component : piece->GetComponents<Component>())
            if (component != &piece->GetTransform()) DestroyNow(component);
        // Named as a new one: a clock's old name would keep it ticking.
        piece->SetName(newName);
    } else {
        piece = &SceneObject::CreateDetached(newName);
    }
    piece->SetLayer(root.GetSceneObject().Layer());
    piece->GetTransform().SetParent(&root, false);
    piece->GetTransform().SetLocalScale({1, 1, 1});
    AddWidget(*piece, kind);
    return *piece;
}

Color ToColor(HtmlColor color) {
    return {color.R / 255.0f, color.G / 255.0f, color.B / 255.0f, color.A / 255.0f};
}

void Mirror(Widget& widget, Transform& root) {
    const auto* rich = root.GetSceneObject().GetComponent<HtmlRichLabel>();
    if (QelCore::IsArabic && rich && rich->isArabicFlip) widget.isflipVert = true;
}

void SetLink(SceneObject& piece, const std::string& link, Color color, int32_t width, int32_t height) {
    if (link.empty()) return;
    // Behind the piece's face, so that what lies in front of the text takes the press first.
    auto& box = piece.AddComponent<WidgetCollider>();
    box.center = {0, 0, -0.25f};
    box.size = {float(width), float(height), 1};
    auto& text = piece.AddComponent<HtmlLinkText>();
    text.linkText = link;
    const HtmlEngine::LinkSettings& settings = HtmlEngine::Links();
    const float factor = settings.PressedFactor;
    text.normalColor = color;
    text.hoverColor = ToColor(settings.HoverColor);
    text.pressedColor = {color.r * factor, color.g * factor, color.b * factor, color.a};
}

}  // namespace qel::HtmlPieces
