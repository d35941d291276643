#pragma once

#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"

#include <optional>

namespace qel {

class Json;
class WidgetButton;
class WidgetLabel;

/// The base of every framework window. The window manager names and registers it; its buttons reach it
/// through `WindowButton`. It reacts to nothing by itself.
class UIBase : public Component {
public:
    /// The name under which the window manager registered it; empty before.
    const std::string& UIName() const { return _uiName; }
    void SetUIName(std::string name) { _uiName = std::move(name); }

    /// A button of the window was pressed.
    virtual void OnClick(SceneObject& /*go*/) {}
    /// Its close button was pressed.
    virtual void OnClickClose() {}
    /// It is being closed as by the back key, after it left the registry.
    virtual void OnClose() {}

    /// Removes and destroys the window without OnClose. The object stays in memory to the frame's end, so a
    /// reaction may go on after it, but should touch only what it took out of the window first.
    void Close();

    /// Destroys its whole object at once.
    void Dispose();

private:
    std::string _uiName;
};

/// Put on a button of a packaged window: a click reaches the window above it, as `OnClick` with this
/// object, or as `OnClickClose` when `isClose`.
class WindowButton final : public Component, public WidgetEventHandler {
public:
    bool isClose = false;

private:
    void OnClick() override;
};

/// The player's name, ID, kingdom and level, each as a caption and a value, in the windows that show who
/// a message is about.
struct PlayerCardLabels {
    Ref<WidgetLabel> PlayerNameLabel, PlayerNameLabel2, PlayerIDLabel, PlayerIDLabel2;
    Ref<WidgetLabel> KingdomIDLabel, KingdomIDLabel2, PlayerLevelLabel, PlayerLevelLabel2;

    /// Sets each label from its member of `info`, blank where the member is missing.
    void FillPlayerCard(const Json& info);
};

/// Small helpers of the windows, which take what is missing in a packaged object calmly.
namespace WindowTools {

void SetText(WidgetLabel* label, const std::string& text);
/// The text of a member of the JSON, none when it is missing or not text.
void SetTextOf(WidgetLabel* label, const Json& json, const char* member);
void SetCaption(WidgetButton* button, const std::string& text);

/// The first object named `name` at or below `root`, depth first, inactive ones too.
SceneObject* FindNamed(SceneObject& root, std::string_view name);

}  // namespace WindowTools
}  // namespace qel
