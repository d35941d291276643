/*
 * Keeps a chosen text and shows the choices as a list of child objects that exists just while it
 * is open. A click goes to Open or Close depending on whether that object is there; Open builds a
 * background and one clickable row per item, and a row's click hands its text back to the list
 * that owns it. SetValue stores the text, updates the label and runs the listeners. Losing the
 * selection or being disabled also takes the list down.
 */
#include "engine/widgets/controls/widget_popup_list.h"

#include "engine/widgets/controls/button_color.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/events/widget_collider.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_tools.h"

#include <algorithm>

namespace qel {
namespace {

// The walk starts at the object itself, so the root counts as below itself; a null object gives
// false.
bool IsBelow(const SceneObject* object, const SceneObject* root) {
    for (const Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
        if (&at->GetSceneObject() == root) return true;
    }
    return false;
}

}  // namespace

void WidgetPopupRow::OnClick() {
    if (WidgetPopupList* list = owner) list->Choose(item);
}

void WidgetPopupList::SetValue(const std::string& value) {
    // The label is written even when the value is unchanged, so a label attached or altered later
    // is brought back in line.
    if (textLabel) textLabel->SetText(value);
    if (value == _value) return;
    _value = value;
    // The previous list is put back afterwards, so a listener that sets another popup list still
    // finds its own in `current`.
    const Ref<WidgetPopupList> outer = current;
    current = this;
    _onChange->Execute();
    current = outer;
}

void WidgetPopupList::Choose(const std::string& item) {
    Close();
    SetValue(item);
}

void WidgetPopupList::OnClick() {
    IsOpen() ? Close() : Open();
}

// SetSelectedObject stores the new selection before it sends this, so SelectedObject already names
// the object that took over.
void WidgetPopupList::OnSelect(bool selected) {
    // A press on one of its own rows selects that row; that must not close the list before the click.
    if (!selected && !IsBelow(WidgetCamera::SelectedObject(), _list)) Close();
}

void WidgetPopupList::Close() {
    if (SceneObject* list = _list) DestroyNow(list);
    _list = nullptr;
}

void WidgetPopupList::Open() {
    Close();
    // With no items `_list` stays null, so IsOpen is false and the next click tries again.
    if (items.empty()) return;
    const Widget* box = GetSceneObject().GetComponent<Widget>();
    const float width = box ? float(box->GetWidth()) : 200;
    const int32_t depth = (box ? box->GetDepth() : 0) + 10;
    // With font size 20 and padding.y 4 a row is 28 high, and three rows make a list of 92.
    const float row = float(fontSize) + padding.y * 2;
    const float height = row * float(items.size()) + padding.y * 2;

    // Below its box unless asked otherwise, or, on Auto, unless that would leave the screen.
    bool above = position == Position::Above;
    if (position == Position::Auto && box) {
        const auto corners = box->WorldCorners();
        const Camera* camera =
            WidgetCamera::EventHandler() ? WidgetCamera::EventHandler()->GetCamera() : nullptr;
        if (camera) {
            const float bottom = camera->WorldToScreenPoint(corners[0]).y;
            const float scale = box->GetHeight() > 0 ? (camera->WorldToScreenPoint(corners[1]).y - bottom) /
                                                           float(box->GetHeight())
                                                     : 1;
            // `height` is in the box's units and `bottom` in pixels, hence the scale. A box bottom
            // at 50 with a list of 92 at scale 1 gives -42, so the list goes above.
            above = bottom - height * scale < 0;
        }
    }
    const float boxHalf = box ? float(box->GetHeight()) / 2 : 0;
    // The list's upper edge, counted from the middle of the box: for a box 40 high and a list of
    // 92 it is 112 above or -20 below.
    const float top = above ? boxHalf + height : -boxHalf;

    SceneObject& list = WidgetTools::AddChild(GetSceneObject(), "Drop-down List");
    _list = &list;
    WidgetSprite& background = WidgetTools::AddSprite(list, atlas, backgroundSprite, depth);
    background.SetPivot(WidgetPivot::Top);
    background.SetDimensions(int(width), int(height));
    background.SetColor(backgroundColor);
    background.GetTransform().SetLocalPosition({0, top, 0});

    for (size_t i = 0; i < items.size(); ++i) {
        // The half step gives the row's middle: with top -20, padding 4 and rows of 28, the first
        // two sit at -38 and -66.
        const float y = top - padding.y - row * (float(i) + 0.5f);
        WidgetSprite& highlight = WidgetTools::AddSprite(list, atlas, highlightSprite, depth + 1);
        highlight.SetDimensions(int(width - padding.x * 2), int(row));
        highlight.GetTransform().SetLocalPosition({0, y, 0});
        const bool chosen = items[i] == _value;
        highlight.SetColor(chosen ? highlightColor : backgroundColor);
        SceneObject& rowObject = highlight.GetSceneObject();
        rowObject.SetName(items[i]);
        rowObject.AddComponent<WidgetCollider>();
        ButtonColor& tint = rowObject.AddComponent<ButtonColor>();
        tint.hover = highlightColor;
        tint.pressed = highlightColor;
        WidgetPopupRow& handler = rowObject.AddComponent<WidgetPopupRow>();
        handler.owner = this;
        handler.item = items[i];

        WidgetLabel& label = WidgetTools::AddWidget<WidgetLabel>(rowObject, "Label", depth + 2);
        label.SetFont(font);
        label.SetFontSize(fontSize);
        label.SetColor(textColor);
        label.SetDimensions(int(width - padding.x * 4), int(row));
        label.SetText(items[i]);
    }
}

}  // namespace qel
