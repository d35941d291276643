/*
 * Registers the widget controls with the reflection registry, giving classes, members and enum
 * values the names by which they are reached at run time. DeclareWidgetControlClasses is the way
 * in and runs four file-local helpers, each covering a group of controls. Member pointers are
 * checked by the compiler but the strings are not: renaming a C++ member breaks the build here,
 * while a changed string still compiles and alters the name that lookups must use.
 */
#include "engine/widgets/controls/controls_classes.h"

#include "engine/reflect/classes.h"
#include "engine/widgets/controls/button_scale.h"
#include "engine/widgets/controls/play_sound_on_event.h"
#include "engine/widgets/controls/widget_button.h"
#include "engine/widgets/controls/widget_popup_list.h"
#include "engine/widgets/controls/widget_slider.h"
#include "engine/widgets/controls/widget_toggle.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_sprite.h"

namespace qel {
namespace {

void DeclareButtons(Classes& classes) {
    using B = ButtonColor;
    // Writing state goes through a lambda because SetState takes two arguments, and it fades; only
    // a call to SetState can ask for instant. That argument's default exists only here, as the C++
    // method has none. isEnabled maps to IsInteractive and SetInteractive, so writing it switches
    // the collider and the state, not the component itself.
    classes.Add<B, Component>("ButtonColor")
        .Field<&B::tweenTarget>("tweenTarget")
        .Field<&B::hover>("hover")
        .Field<&B::pressed>("pressed")
        .Field<&B::disabledColor>("disabledColor")
        .Field<&B::duration>("duration")
        .Property<&B::GetDefaultColor, &B::SetDefaultColor>("defaultColor")
        .Property<&B::GetState, [](B& self, B::State state) { self.SetState(state, false); }>("state")
        .Property<&B::IsInteractive, &B::SetInteractive>("isEnabled")
        .Method<&B::SetState>("SetState", "state", Arg("instant", false))
        .Method<&B::ResetDefaultColor>("ResetDefaultColor");
    // Names are tied to enumerators, not numbers, so renumbering State carries over, but a new
    // state needs its own entry.
    classes.Enum<B::State>("ButtonColor.State", {{"Normal", B::State::Normal},
                                                 {"Hover", B::State::Hover},
                                                 {"Pressed", B::State::Pressed},
                                                 {"Disabled", B::State::Disabled}});

    using W = WidgetButton;
    // ButtonColor is named as the base, so only the additions are listed. current is a static
    // member shared by the buttons, and onClick is given a getter alone.
    classes.Add<W, ButtonColor>("WidgetButton")
        .Field<&W::normalSprite>("normalSprite")
        .Field<&W::hoverSprite>("hoverSprite")
        .Field<&W::pressedSprite>("pressedSprite")
        .Field<&W::disabledSprite>("disabledSprite")
        .Field<&W::pixelSnap>("pixelSnap")
        .Property<&W::current>("current")
        .Property<&W::onClick>("onClick")
        .Method<&W::GetLabel>("GetLabel")
        .Method<&W::GetSprite>("GetSprite")
        .Method<&W::SetText>("SetText", "text", Arg("style", true))
        .Method<&W::HideSprite>("HideSprite");

    // tweenTarget is a Transform here but a SceneObject in ButtonColor, so the same name takes a
    // different type of value.
    classes.Add<ButtonScale, Component>("ButtonScale")
        .Field<&ButtonScale::tweenTarget>("tweenTarget")
        .Field<&ButtonScale::hover>("hover")
        .Field<&ButtonScale::pressed>("pressed")
        .Field<&ButtonScale::duration>("duration");
}

void DeclareValues(Classes& classes) {
    using T = WidgetToggle;
    // value passes through GetValue and SetValue rather than a data member. GetActiveToggle is
    // registered with Function, as the static PlaySound is, and takes a group.
    classes.Add<T, Component>("WidgetToggle")
        .Field<&T::group>("group")
        .Field<&T::startsActive>("startsActive")
        .Field<&T::optionCanBeNone>("optionCanBeNone")
        .Field<&T::activeSprite>("activeSprite")
        .Property<&T::GetValue, &T::SetValue>("value")
        .Property<&T::current>("current")
        .Property<&T::onChange>("onChange")
        .Function<&T::GetActiveToggle>("GetActiveToggle", "group");

    using P = WidgetProgressBar;
    using enum P::FillDirection;
    classes.Add<P, Component>("WidgetProgressBar")
        .Field<&P::foregroundWidget>("foregroundWidget")
        .Field<&P::backgroundWidget>("backgroundWidget")
        .Field<&P::thumb>("thumb")
        .Field<&P::fillDirection>("fillDirection")
        .Field<&P::numberOfSteps>("numberOfSteps")
        .Field<&P::GetValue, &P::SetValue>("value")
        .Property<&P::GetAlpha, &P::SetAlpha>("alpha")
        .Property<&P::current>("current")
        .Property<&P::onChange>("onChange")
        .Property<&P::IsHorizontal>("isHorizontal")
        .Property<&P::IsInverted>("isInverted")
        .Method<&P::ForceUpdate>("ForceUpdate");
    classes.Enum<P::FillDirection>("WidgetProgressBar.FillDirection", {{"LeftToRight", LeftToRight},
                                                                       {"RightToLeft", RightToLeft},
                                                                       {"BottomToTop", BottomToTop},
                                                                       {"TopToBottom", TopToBottom}});
    // The value, steps and fill direction are declared on the WidgetProgressBar base above.
    classes.Add<WidgetSlider, WidgetProgressBar>("WidgetSlider")
        .Field<&WidgetSlider::onDragFinished>("onDragFinished");
}

void DeclarePopupList(Classes& classes) {
    using P = WidgetPopupList;
    // P means WidgetPopupList in this function but WidgetProgressBar in DeclareValues, so entries
    // cannot be moved between the two unchanged.
    classes.Add<P, Component>("WidgetPopupList")
        .Field<&P::items>("items")
        .Field<&P::font>("font")
        .Field<&P::fontSize>("fontSize")
        .Field<&P::textColor>("textColor")
        .Field<&P::backgroundColor>("backgroundColor")
        .Field<&P::highlightColor>("highlightColor")
        .Field<&P::atlas>("atlas")
        .Field<&P::backgroundSprite>("backgroundSprite")
        .Field<&P::highlightSprite>("highlightSprite")
        .Field<&P::position>("position")
        .Field<&P::padding>("padding")
        .Field<&P::textLabel>("textLabel")
        .Field<&P::GetValue, &P::SetValue>("value")
        .Property<&P::current>("current")
        .Property<&P::onChange>("onChange")
        .Property<&P::IsOpen>("isOpen")
        .Method<&P::Open>("Open")
        .Method<&P::Close>("Close");
    classes.Enum<P::Position>(
        "WidgetPopupList.Position",
        {{"Auto", P::Position::Auto}, {"Above", P::Position::Above}, {"Below", P::Position::Below}});
    classes.Add<WidgetPopupRow, Component>("WidgetPopupRow")
        .WithoutFactory()
        .Property<&WidgetPopupRow::item>("item");
}

void DeclareSound(Classes& classes) {
    using S = PlaySoundOnEvent;
    using enum S::Trigger;
    classes.Add<S, Component>("PlaySoundOnEvent")
        .Field<&S::audioClip>("audioClip")
        .Field<&S::trigger>("trigger")
        .Field<&S::volume>("volume")
        .Field<&S::pitch>("pitch")
        .Method<&S::Play>("Play");
    // A pointer to a function carries no default arguments, so the defaults of PlaySound are
    // repeated here and must be kept equal to the header's by hand. Being static, it needs no
    // component to play a sound.
    classes.Static("WidgetTools")
        .Function<&S::PlaySound>("PlaySound", "clip", Arg("volume", 1.0f), Arg("pitch", 1.0f));
    // Within this function OnClick, OnEnable and the like mean Trigger values, brought in by using
    // enum, not the handlers of the same names.
    classes.Enum<S::Trigger>("PlaySoundOnEvent.Trigger", {{"OnClick", OnClick},
                                                          {"OnMouseOver", OnMouseOver},
                                                          {"OnMouseOut", OnMouseOut},
                                                          {"OnPress", OnPress},
                                                          {"OnRelease", OnRelease},
                                                          {"Custom", Custom},
                                                          {"OnEnable", OnEnable},
                                                          {"OnDisable", OnDisable}});
}

}  // namespace

// A new helper must be called from here, as code outside cannot reach the unnamed namespace.
void DeclareWidgetControlClasses(Classes& classes) {
    DeclareButtons(classes);
    DeclareValues(classes);
    DeclarePopupList(classes);
    DeclareSound(classes);
}

}  // namespace qel
