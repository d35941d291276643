/*
 * Enters the framework's windows, their parts and the functions of UIManager into the class
 * registry it is given. The entry point at the end runs one function for each group, beginning
 * with the base that the windows build on. A class goes in under a quoted name with pointers to
 * its stored members, while UIManager becomes a static table of functions with named parameters.
 * The code opens no window and keeps no state; all of it ends up in the Classes object. The
 * compiler does not compare the quoted names with the C++ names beside them, so keep the two in
 * step by hand.
 */
#include "framework/ui/windows/windows_classes.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/classes.h"
#include "engine/widgets/controls/widget_button.h"
#include "engine/widgets/controls/widget_progress_bar.h"
#include "engine/widgets/layout/widget_grid.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "framework/ui/windows/account_windows.h"
#include "framework/ui/windows/chat_input.h"
#include "framework/ui/windows/message_windows.h"
#include "framework/ui/windows/service_windows.h"
#include "framework/ui/windows/start_windows.h"

namespace qel {
namespace {

using namespace UIManager;

void DeclareBase(Classes& classes) {
    // Scripts open, fill and close the windows through UIManager alone; a window and its parts are content,
    // which its buttons reach in C++.
    classes.Add<UIBase, Component>("UIBase").WithoutGlobal();
    // A button is a plain Component and not itself a window. The member pointer is a template
    // argument, so renaming isClose in C++ breaks the build here, whereas a change to the quoted
    // name alone compiles and enters the field under another name.
    classes.Add<WindowButton, Component>("WindowButton")
        .WithoutGlobal()
        .Stored<&WindowButton::isClose>("isClose");
}

// Lists what scripts can call. LoadingUIRoot, FitLoadingUIRoot, GetUIComponent and DrawCallConfig
// are left out, so this table lets a script ask with IsOpen whether a window is there, but not
// look the window up by name. A new function of the namespace needs an entry here before scripts
// can use it through this table.
void DeclareManager(Classes& classes) {
    using TextAction = UIManager::TextAction;
    // A function pointer carries no default arguments, so those of the header are repeated with
    // Arg and have to be changed in both places. The address of an overloaded function is
    // ambiguous until a cast picks one signature, which must match a declaration exactly.
    // Overloads of one name go in with the longest parameter list first: SetLoadingProgress has
    // three parameters, then two, then one.
    classes.Static("UIManager")
        .Function<&Close>("Close", "ui", Arg("esc", false))
        .Function<&CloseAll>("CloseAll")
        .Function<&IsOpen>("IsOpen", "ui")
        .Function<&ShowSplash>("ShowSplash", "callback")
        .Function<&ShowKoInform>("ShowKoInform", "callback")
        .Function<&ShowLoading>("ShowLoading")
        .Function<&ShowConfirmAlert>("ShowConfirmAlert", "title", "message", "yesText", "showClose",
                                     "callback", Arg("closeCallback", nullptr), Arg("ignoreClose", false))
        .Function<&ShowAlert>("ShowAlert", "title", "message", "yesText", "noText", "showClose", "callback",
                              Arg("closeCallback", nullptr), Arg("ignoreClose", false))
        .Function<&ShowTip>("ShowTip", "message")
        .Function<&SetInform>("SetInform", "title", "message", "yesText", "noText", "callback",
                              Arg("closeCallback", nullptr))
        .Function<&ShowUpdateAnnounce>("ShowUpdateAnnounce", "title", "message", "banner", "buttonText",
                                       "callback")
        .Function<&SetLogin>("SetLogin")
        .Function<&SetPcLogin>("SetPcLogin", "tmpBtnText", "config", "callback")
        .Function<&ShowBanned>("ShowBanned", "title", "info", "callback", "copyCallback")
        .Function<static_cast<UIAutoRepair* (*)(const std::string&, const std::string&, const std::string&,
                                                bool, const std::string&, const std::string&, bool,
                                                TextAction, Action)>(&ShowAutoRepair)>(
            "ShowAutoRepair", "title", "message", "urls", "inGame", "playerID", "logPath", "showClose",
            "callback", Arg("closeCallback", nullptr))
        .Function<static_cast<UIAutoRepair* (*)(const std::string&, const std::string&, const std::string&,
                                                bool, bool, TextAction, Action)>(&ShowAutoRepair)>(
            "ShowAutoRepair", "title", "message", "urls", "inGame", "showClose", "callback",
            Arg("closeCallback", nullptr))
        .Function<static_cast<UIAutoRepairRes* (*)(const std::string&, const std::string&, Action, Action,
                                                   TextAction)>(&ShowAutoRepairRes)>(
            "ShowAutoRepairRes", "title", "info", "yesCallback", "noCallback", "copyCallback")
        .Function<static_cast<UIAutoRepairRes* (*)(const std::string&, const std::string&, Action,
                                                   TextAction)>(&ShowAutoRepairRes)>(
            "ShowAutoRepairRes", "title", "info", "callback", "copyCallback")
        .Function<static_cast<UISdkChat* (*)(const std::string&, const std::string&, const std::string&,
                                             const std::string&)>(&SetGmChat)>(
            "SetGmChat", "errorMsg", "playerID", "playerName", "displayPlayerID")
        .Function<static_cast<UISdkChat* (*)(const std::string&)>(&SetGmChat)>("SetGmChat", "errorMsg")
        .Function<&SetLoadingBottomActive>("SetLoadingBottomActive", "active")
        .Function<&SetLoadingVersion>("SetLoadingVersion", "version")
        .Function<&SetLoadingMessage>("SetLoadingMessage", "message")
        .Function<static_cast<void (*)(float, float, bool)>(&SetLoadingProgress)>(
            "SetLoadingProgress", "progress", "step", "notify")
        .Function<static_cast<void (*)(float, bool)>(&SetLoadingProgress)>("SetLoadingProgress", "progress",
                                                                           "notify")
        .Function<static_cast<void (*)(const std::string&)>(&SetLoadingProgress)>("SetLoadingProgress",
                                                                                  "progress")
        .Function<&SetIconAccountActive>("SetIconAccountActive", "active");
}

// Three of these classes are windows derived from UIBase. The animation, flash and resizing
// classes are plain Components, and LoadingConfig has no base at all.
void DeclareStartWindows(Classes& classes) {
    // The callback that ShowSplash takes has no entry, and neither has that of any other window:
    // callbacks come with the call at run time, while the fields entered here are stored with the
    // object.
    classes.Add<UISplash, UIBase>("UISplash")
        .WithoutGlobal()
        .Stored<&UISplash::waitCloseFrame>("waitCloseFrame")
        .Stored<&UISplash::waitCount>("waitCount");
    // waitCount and waitCloseFrame have namesakes in UISplash, but both windows derive from UIBase
    // directly. The fields are independent, and a change to one entry does not reach the other.
    classes.Add<UIKoInform, UIBase>("UIKoInform")
        .WithoutGlobal()
        .Stored<&UIKoInform::TopWidget>("TopWidget")
        .Stored<&UIKoInform::CenterWidget>("CenterWidget")
        .Stored<&UIKoInform::waitCount>("waitCount")
        .Stored<&UIKoInform::waitCallbackFrame>("waitCallbackFrame")
        .Stored<&UIKoInform::waitCloseFrame>("waitCloseFrame");
    // A type nested in a window is entered under a dotted name that begins with its owner's, and
    // ahead of the owner. It names no base, so it is neither a Component nor a window.
    classes.Add<UILoading::LoadingConfig>("UILoading.LoadingConfig")
        .WithoutGlobal()
        .Stored<&UILoading::LoadingConfig::PackageName>("PackageName")
        .Stored<&UILoading::LoadingConfig::LoadingDir>("LoadingDir");
    // No setter is entered for this class. Scripts change an open loading window through the
    // SetLoading functions of the manager, which take no window as an argument because at most one
    // of a name is alive.
    classes.Add<UILoading, UIBase>("UILoading")
        .WithoutGlobal()
        .Stored<&UILoading::VersionLabel>("VersionLabel")
        .Stored<&UILoading::MessageLabel>("MessageLabel")
        .Stored<&UILoading::ProgressLabel>("ProgressLabel")
        .Stored<&UILoading::ProgressSlider>("ProgressSlider")
        .Stored<&UILoading::AnchorWidget>("AnchorWidget")
        .Stored<&UILoading::AnchorLogo>("AnchorLogo")
        .Stored<&UILoading::BottomProgress>("BottomProgress")
        .Stored<&UILoading::IconAccount>("IconAccount")
        .Stored<&UILoading::NewConfigs>("NewConfigs")
        .Stored<&UILoading::AccountLabel>("AccountLabel");
    classes.Add<LoadingAnimation, Component>("LoadingAnimation")
        .WithoutGlobal()
        .Stored<&LoadingAnimation::BackGround>("BackGround")
        .Stored<&LoadingAnimation::LoadingMan>("LoadingMan")
        .Stored<&LoadingAnimation::Pendants>("Pendants");
    // startPos_ keeps its trailing underscore in the quoted name too. A member used as a template
    // argument has to be accessible from here, so making one of these fields private would break
    // the build.
    classes.Add<LoadingFlash, Component>("LoadingFlash")
        .WithoutGlobal()
        .Stored<&LoadingFlash::startPos_>("startPos_")
        .Stored<&LoadingFlash::timeInterval>("timeInterval")
        .Stored<&LoadingFlash::particleSys>("particleSys")
        .Stored<&LoadingFlash::reachTransform>("reachTransform")
        .Stored<&LoadingFlash::moveSpeed>("moveSpeed")
        .Stored<&LoadingFlash::passTime>("passTime")
        .Stored<&LoadingFlash::deltaX>("deltaX");
    classes.Add<ResizeToFullScreen, Component>("ResizeToFullScreen")
        .WithoutGlobal()
        .Stored<&ResizeToFullScreen::widget>("widget");
}

void DeclareMessageWindows(Classes& classes) {
    // ShowAlert and ShowConfirmAlert both return this class, so a change to its fields touches
    // both calls. The confirming call takes no noText, yet NoButton is entered for the class as a
    // whole. The three heights are stored fields, so they can be set with the object.
    classes.Add<UIAlert, UIBase>("UIAlert")
        .WithoutGlobal()
        .Stored<&UIAlert::BgSprite>("BgSprite")
        .Stored<&UIAlert::TitleLabel>("TitleLabel")
        .Stored<&UIAlert::MessageLabel>("MessageLabel")
        .Stored<&UIAlert::YesButton>("YesButton")
        .Stored<&UIAlert::NoButton>("NoButton")
        .Stored<&UIAlert::CloseButton>("CloseButton")
        .Stored<&UIAlert::BaseHeight>("BaseHeight")
        .Stored<&UIAlert::MinHeight>("MinHeight")
        .Stored<&UIAlert::LineHeight>("LineHeight")
        .Stored<&UIAlert::IgnoreClose>("IgnoreClose");
    // A tip stores no button and ShowTip takes no callback, so showing one reports no answer to
    // the caller.
    classes.Add<UITip, UIBase>("UITip").WithoutGlobal().Stored<&UITip::MessageLabel>("MessageLabel");
    // UIScroll is a field of this window, in spite of the prefix that the window classes carry.
    // The title, message and button fields match those of UIAlert by name only, since neither
    // class derives from the other.
    classes.Add<UIInform, UIBase>("UIInform")
        .WithoutGlobal()
        .Stored<&UIInform::TitleLabel>("TitleLabel")
        .Stored<&UIInform::UIScroll>("UIScroll")
        .Stored<&UIInform::MessageLabel>("MessageLabel")
        .Stored<&UIInform::YesButton>("YesButton")
        .Stored<&UIInform::NoButton>("NoButton")
        .Stored<&UIInform::CloseButton>("CloseButton");
    // Only one button is entered, and ShowUpdateAnnounce accordingly takes an Action, which
    // carries no value. The alert's BoolAction, by contrast, can tell two answers apart.
    classes.Add<UIUpdateAnnounce, UIBase>("UIUpdateAnnounce")
        .WithoutGlobal()
        .Stored<&UIUpdateAnnounce::TitleLabel>("TitleLabel")
        .Stored<&UIUpdateAnnounce::MessageLabel>("MessageLabel")
        .Stored<&UIUpdateAnnounce::BannerTexture>("BannerTexture")
        .Stored<&UIUpdateAnnounce::YesButton>("YesButton");
}

void DeclareAccountWindows(Classes& classes) {
    classes.Add<UILogin::Config>("UILogin.Config")
        .WithoutGlobal()
        .Stored<&UILogin::Config::tpIndex>("tpIndex")
        .Stored<&UILogin::Config::tp>("tp")
        .Stored<&UILogin::Config::name>("name")
        .Stored<&UILogin::Config::icon>("icon")
        .Stored<&UILogin::Config::version>("version");
    classes.Add<UILogin::Lang2Key>("UILogin.Lang2Key")
        .WithoutGlobal()
        .Stored<&UILogin::Lang2Key::lang>("lang")
        .Stored<&UILogin::Lang2Key::key>("key")
        .Stored<&UILogin::Lang2Key::extraKey>("extraKey")
        .Stored<&UILogin::Lang2Key::extraKeyVersion>("extraKeyVersion");
    // The four Lang2Keys fields are entered in every build, with no condition on the platform, so
    // the class has the same stored fields on all of them. TPConfig is a field, not to be confused
    // with the nested type Config.
    classes.Add<UILogin, UIBase>("UILogin")
        .WithoutGlobal()
        .Stored<&UILogin::TPConfig>("TPConfig")
        .Stored<&UILogin::AndroidLang2Keys>("AndroidLang2Keys")
        .Stored<&UILogin::iOSLang2Keys>("iOSLang2Keys")
        .Stored<&UILogin::WindowsLang2Keys>("WindowsLang2Keys")
        .Stored<&UILogin::OSXLang2Keys>("OSXLang2Keys")
        .Stored<&UILogin::UiGrid>("UiGrid")
        .Stored<&UILogin::UiItem>("UiItem")
        .Stored<&UILogin::BgWindow>("BgWindow")
        .Stored<&UILogin::CloseButton>("CloseButton")
        .Stored<&UILogin::TitleLabel>("TitleLabel")
        .Stored<&UILogin::DescLabel>("DescLabel");
    // uiGrid and uiItem differ from the UiGrid and UiItem of UILogin only in the case of the first
    // letter. When copying a line between the two, respell both halves: a wrong member pointer
    // does not compile, but a wrong quoted name does.
    classes.Add<UIPcLogin, UIBase>("UIPcLogin")
        .WithoutGlobal()
        .Stored<&UIPcLogin::uiGrid>("uiGrid")
        .Stored<&UIPcLogin::uiItem>("uiItem")
        .Stored<&UIPcLogin::spBg>("spBg")
        .Stored<&UIPcLogin::btnNormal>("btnNormal");
    // The numbered labels are separate members and not a list, so one more label needs a member in
    // the class and a line here. Exchanging two quoted names, say MessageLabel2 and MessageLabel3,
    // still compiles, but enters each member under the other's name.
    classes.Add<UIAccountBanned, UIBase>("UIAccountBanned")
        .WithoutGlobal()
        .Stored<&UIAccountBanned::TitleLabel>("TitleLabel")
        .Stored<&UIAccountBanned::MessageLabel>("MessageLabel")
        .Stored<&UIAccountBanned::MessageLabel2>("MessageLabel2")
        .Stored<&UIAccountBanned::MessageLabel3>("MessageLabel3")
        .Stored<&UIAccountBanned::MessageLabel4>("MessageLabel4")
        .Stored<&UIAccountBanned::PlayerNameLabel>("PlayerNameLabel")
        .Stored<&UIAccountBanned::PlayerNameLabel2>("PlayerNameLabel2")
        .Stored<&UIAccountBanned::PlayerIDLabel>("PlayerIDLabel")
        .Stored<&UIAccountBanned::PlayerIDLabel2>("PlayerIDLabel2")
        .Stored<&UIAccountBanned::KingdomIDLabel>("KingdomIDLabel")
        .Stored<&UIAccountBanned::KingdomIDLabel2>("KingdomIDLabel2")
        .Stored<&UIAccountBanned::PlayerLevelLabel>("PlayerLevelLabel")
        .Stored<&UIAccountBanned::PlayerLevelLabel2>("PlayerLevelLabel2")
        .Stored<&UIAccountBanned::BanReasonLabel>("BanReasonLabel")
        .Stored<&UIAccountBanned::BanReasonLabel2>("BanReasonLabel2")
        .Stored<&UIAccountBanned::YesButton>("YesButton")
        .Stored<&UIAccountBanned::NoButton>("NoButton");
}

void DeclareServiceWindows(Classes& classes) {
    // Both overloads of ShowAutoRepair return this class. They part at the fifth argument, which
    // is the playerID text in the long form and the showClose flag in the short one. The urls,
    // playerID and logPath are not stored fields; they come with the call.
    classes.Add<UIAutoRepair, UIBase>("UIAutoRepair")
        .WithoutGlobal()
        .Stored<&UIAutoRepair::TitleLabel>("TitleLabel")
        .Stored<&UIAutoRepair::MessageLabel>("MessageLabel")
        .Stored<&UIAutoRepair::CloseButton>("CloseButton");
    // Most of these names also stand in UIAccountBanned, but the two classes share no base below
    // UIBase, so a label added to one does not appear in the other.
    classes.Add<UIAutoRepairRes, UIBase>("UIAutoRepairRes")
        .WithoutGlobal()
        .Stored<&UIAutoRepairRes::TitleLabel>("TitleLabel")
        .Stored<&UIAutoRepairRes::MessageLabel>("MessageLabel")
        .Stored<&UIAutoRepairRes::MessageLabel2>("MessageLabel2")
        .Stored<&UIAutoRepairRes::MessageLabel3>("MessageLabel3")
        .Stored<&UIAutoRepairRes::PlayerNameLabel>("PlayerNameLabel")
        .Stored<&UIAutoRepairRes::PlayerNameLabel2>("PlayerNameLabel2")
        .Stored<&UIAutoRepairRes::PlayerIDLabel>("PlayerIDLabel")
        .Stored<&UIAutoRepairRes::PlayerIDLabel2>("PlayerIDLabel2")
        .Stored<&UIAutoRepairRes::KingdomIDLabel>("KingdomIDLabel")
        .Stored<&UIAutoRepairRes::KingdomIDLabel2>("KingdomIDLabel2")
        .Stored<&UIAutoRepairRes::PlayerLevelLabel>("PlayerLevelLabel")
        .Stored<&UIAutoRepairRes::PlayerLevelLabel2>("PlayerLevelLabel2")
        .Stored<&UIAutoRepairRes::CastleLevelLabel>("CastleLevelLabel")
        .Stored<&UIAutoRepairRes::CastleLevelLabel2>("CastleLevelLabel2")
        .Stored<&UIAutoRepairRes::YesButton>("YesButton")
        .Stored<&UIAutoRepairRes::NoButton>("NoButton")
        .Stored<&UIAutoRepairRes::CopyButton>("CopyButton");
    // SetGmChat returns this window, in a short form with the error message alone and a long form
    // that adds three texts about the player. None of the four texts is a stored field.
    classes.Add<UISdkChat, UIBase>("UISdkChat")
        .WithoutGlobal()
        .Stored<&UISdkChat::TitleLabel>("TitleLabel")
        .Stored<&UISdkChat::spTop>("spTop")
        .Stored<&UISdkChat::spBot>("spBot")
        .Stored<&UISdkChat::version>("version")
        .Stored<&UISdkChat::standardWidth>("standardWidth")
        .Stored<&UISdkChat::iphoneXTop>("iphoneXTop")
        .Stored<&UISdkChat::iphoneXBot>("iphoneXBot");
    // Unlike the other classes added here, this one goes without WithoutGlobal, and it enters a
    // method instead of stored fields. It extends the engine's input widget and not UIBase, so it
    // is not a window.
    classes.Add<ChatInput, WidgetInput>("ChatInput").Method<&ChatInput::Deselect>("Deselect");
}

}  // namespace

void DeclareWindowClasses(Classes& classes) {
    // UIBase goes in first, so that the registry already has it when the window groups name it as
    // their base. A new group needs its own call below.
    DeclareBase(classes);
    // The signatures entered here mention window classes, such as UISplash, that are themselves
    // added only by the calls that follow.
    DeclareManager(classes);
    DeclareStartWindows(classes);
    DeclareMessageWindows(classes);
    DeclareAccountWindows(classes);
    DeclareServiceWindows(classes);
}

}  // namespace qel
