/*
 * Keeps each toggle's state and the choice within a group, using a shared list that holds the
 * enabled toggles. Start applies `startsActive` without running listeners; a SetValue before that
 * also overwrites `startsActive`, so Start does not undo it.
 */
#include "engine/widgets/controls/widget_toggle.h"

#include "engine/widgets/widget.h"

#include <algorithm>

namespace qel {
namespace {

std::vector<WidgetToggle*> toggles;

}  // namespace

WidgetToggle* WidgetToggle::GetActiveToggle(int32_t group) {
    for (WidgetToggle* toggle : toggles) {
        if (toggle->group == group && toggle->GetValue()) return toggle;
    }
    return nullptr;
}

void WidgetToggle::OnEnable() {
    toggles.push_back(this);
}
void WidgetToggle::OnDisable() {
    std::erase(toggles, this);
}

void WidgetToggle::Start() {
    _started = true;
    Set(startsActive, false);
}

void WidgetToggle::OnClick() {
    // In a group, a click on the option that is on does nothing unless `optionCanBeNone` is set.
    if (group != 0 && _value && !optionCanBeNone) return;
    SetValue(!_value);
}

void WidgetToggle::SetValue(bool on) {
    if (!_started) startsActive = on;
    Set(on, true);
}

void WidgetToggle::Set(bool on, bool notify) {
    if (on == _value && _started) return Show();
    // Stored before the others are turned off, so their listeners already find this one on.
    _value = on;
    Show();
    if (on && group != 0) {
        // A copy, since turning the others off runs scripts that may enable or disable toggles.
        const std::vector<WidgetToggle*> others = toggles;
        for (WidgetToggle* other : others) {
            if (other != this && other->group == group && other->_value) other->Set(false, notify);
        }
    }
    if (!notify) return;
    const Ref<WidgetToggle> before = current;
    current = this;
    _onChange->Execute();
    current = before;
}

void WidgetToggle::Show() {
    if (Widget* sprite = activeSprite) sprite->SetAlpha(_value ? 1.0f : 0.0f);
}

}  // namespace qel
