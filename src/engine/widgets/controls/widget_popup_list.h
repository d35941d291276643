#pragma once

#include "engine/widgets/events/widget_event.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

#include <string>
#include <vector>

namespace qel {

class LabelFont;
class WidgetAtlas;
class WidgetLabel;

/// A choice of one text among `items`: a click opens a list of them below (or above) its own box, a click
/// on one chooses it and closes the list, and a click anywhere else closes it too.
class WidgetPopupList : public Component, public WidgetEventHandler {
public:
    enum class Position { Auto = 0, Above = 1, Below = 2 };

    std::vector<std::string> items;
    Ref<LabelFont> font;
    int32_t fontSize = 20;
    Color textColor{1, 1, 1, 1};
    Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
    Color highlightColor{0.85f, 0.65f, 0.3f, 1};
    Ref<WidgetAtlas> atlas;  ///< For the sprites below; plain boxes without one.
    std::string backgroundSprite, highlightSprite;
    Position position = Position::Auto;
    Vector2 padding{6, 4};
    Ref<WidgetLabel> textLabel;  ///< Shows the chosen text, when set.

    /// The list whose `onChange` is running; null otherwise.
    static inline Ref<WidgetPopupList> current;

    const std::shared_ptr<WidgetEvent>& onChange() const { return _onChange; }

    const std::string& GetValue() const { return _value; }
    /// Any text, also one not among the items; `onChange` runs when it changed.
    void SetValue(const std::string& value);

    bool IsOpen() const { return _list.Get() != nullptr; }
    void Open();
    void Close();

    void OnClick() override;
    void OnSelect(bool selected) override;

    /// For the rows of the open list.
    void Choose(const std::string& item);

protected:
    void OnDisable() override { Close(); }

private:
    std::shared_ptr<WidgetEvent> _onChange = std::make_shared<WidgetEvent>();
    std::string _value;
    Ref<SceneObject> _list;
};

/// One row of an open popup list: a click chooses its text.
class WidgetPopupRow final : public Component, public WidgetEventHandler {
public:
    Ref<WidgetPopupList> owner;
    std::string item;

    void OnClick() override;
};

}  // namespace qel
