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
    classes.Add<UIBase, Component>("UIBase")
        .Property<&UIBase::UIName>("UIName")
        .Method<&UIBase::OnClick>("OnClick", "go")
        .Method<&UIBase::OnClickClose>("OnClickClose")
        .Method<&UIBase::OnClose>("OnClose")
        .Method<&UIBase::Close>("Close")
        .Method<&UIBase::Dispose>("Dispose");
    classes.Add<WindowButton, Component>("WindowButton").Field<&WindowButton::isClose>("isClose");
}

void DeclareManager(Classes& classes) {
    using TextAction = UIManager::TextAction;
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

void DeclareStartWindows(Classes& classes) {
    // The start-up windows are the root's: scripts reach them through the window manager only.
    classes.Add<UISplash, UIBase>("UISplash")
        .WithoutGlobal()
        .Field<&UISplash::waitCloseFrame>("waitCloseFrame")
        .Field<&UISplash::waitCount>("waitCount");
    classes.Add<UIKoInform, UIBase>("UIKoInform")
        .WithoutGlobal()
        .Field<&UIKoInform::TopWidget>("TopWidget")
        .Field<&UIKoInform::CenterWidget>("CenterWidget")
        .Field<&UIKoInform::waitCount>("waitCount")
        .Field<&UIKoInform::waitCallbackFrame>("waitCallbackFrame")
        .Field<&UIKoInform::waitCloseFrame>("waitCloseFrame");
    classes.Add<UILoading::LoadingConfig>("UILoading.LoadingConfig")
        .WithoutGlobal()
        .Field<&UILoading::LoadingConfig::PackageName>("PackageName")
        .Field<&UILoading::LoadingConfig::LoadingDir>("LoadingDir");
    classes.Add<UILoading, UIBase>("UILoading")
        .WithoutGlobal()
        .Field<&UILoading::VersionLabel>("VersionLabel")
        .Field<&UILoading::MessageLabel>("MessageLabel")
        .Field<&UILoading::ProgressLabel>("ProgressLabel")
        .Field<&UILoading::ProgressSlider>("ProgressSlider")
        .Field<&UILoading::AnchorWidget>("AnchorWidget")
        .Field<&UILoading::AnchorLogo>("AnchorLogo")
        .Field<&UILoading::BottomProgress>("BottomProgress")
        .Field<&UILoading::IconAccount>("IconAccount")
        .Field<&UILoading::NewConfigs>("NewConfigs")
        .Field<&UILoading::AccountLabel>("AccountLabel")
        .Property<&UILoading::Progress>("_progress")
        .Property<&UILoading::ProgressStep>("_progressStep")
        .Property<&UILoading::BgmPath>("_bgmPath");
    classes.Add<LoadingAnimation, Component>("LoadingAnimation")
        .WithoutGlobal()
        .Field<&LoadingAnimation::BackGround>("BackGround")
        .Field<&LoadingAnimation::LoadingMan>("LoadingMan")
        .Field<&LoadingAnimation::Pendants>("Pendants");
    classes.Add<LoadingFlash, Component>("LoadingFlash")
        .WithoutGlobal()
        .Field<&LoadingFlash::startPos_>("startPos_")
        .Field<&LoadingFlash::timeInterval>("timeInterval")
        .Field<&LoadingFlash::particleSys>("particleSys")
        .Field<&LoadingFlash::reachTransform>("reachTransform")
        .Field<&LoadingFlash::moveSpeed>("moveSpeed")
        .Field<&LoadingFlash::passTime>("passTime")
        .Field<&LoadingFlash::deltaX>("deltaX");
    classes.Add<ResizeToFullScreen, Component>("ResizeToFullScreen")
        .WithoutGlobal()
        .Field<&ResizeToFullScreen::widget>("widget");
}

void DeclareMessageWindows(Classes& classes) {
    classes.Add<UIAlert, UIBase>("UIAlert")
        .Field<&UIAlert::BgSprite>("BgSprite")
        .Field<&UIAlert::TitleLabel>("TitleLabel")
        .Field<&UIAlert::MessageLabel>("MessageLabel")
        .Field<&UIAlert::YesButton>("YesButton")
        .Field<&UIAlert::NoButton>("NoButton")
        .Field<&UIAlert::CloseButton>("CloseButton")
        .Field<&UIAlert::BaseHeight>("BaseHeight")
        .Field<&UIAlert::MinHeight>("MinHeight")
        .Field<&UIAlert::LineHeight>("LineHeight")
        .Field<&UIAlert::IgnoreClose>("IgnoreClose");
    classes.Add<UITip, UIBase>("UITip").Field<&UITip::MessageLabel>("MessageLabel");
    classes.Add<UIInform, UIBase>("UIInform")
        .Field<&UIInform::TitleLabel>("TitleLabel")
        .Field<&UIInform::UIScroll>("UIScroll")
        .Field<&UIInform::MessageLabel>("MessageLabel")
        .Field<&UIInform::YesButton>("YesButton")
        .Field<&UIInform::NoButton>("NoButton")
        .Field<&UIInform::CloseButton>("CloseButton");
    classes.Add<UIUpdateAnnounce, UIBase>("UIUpdateAnnounce")
        .Field<&UIUpdateAnnounce::TitleLabel>("TitleLabel")
        .Field<&UIUpdateAnnounce::MessageLabel>("MessageLabel")
        .Field<&UIUpdateAnnounce::BannerTexture>("BannerTexture")
        .Field<&UIUpdateAnnounce::YesButton>("YesButton");
}

void DeclareAccountWindows(Classes& classes) {
    classes.Add<UILogin::Config>("UILogin.Config")
        .Field<&UILogin::Config::tpIndex>("tpIndex")
        .Field<&UILogin::Config::tp>("tp")
        .Field<&UILogin::Config::name>("name")
        .Field<&UILogin::Config::icon>("icon")
        .Field<&UILogin::Config::version>("version");
    classes.Add<UILogin::Lang2Key>("UILogin.Lang2Key")
        .Field<&UILogin::Lang2Key::lang>("lang")
        .Field<&UILogin::Lang2Key::key>("key")
        .Field<&UILogin::Lang2Key::extraKey>("extraKey")
        .Field<&UILogin::Lang2Key::extraKeyVersion>("extraKeyVersion");
    classes.Add<UILogin, UIBase>("UILogin")
        .Field<&UILogin::TPConfig>("TPConfig")
        .Field<&UILogin::AndroidLang2Keys>("AndroidLang2Keys")
        .Field<&UILogin::iOSLang2Keys>("iOSLang2Keys")
        .Field<&UILogin::WindowsLang2Keys>("WindowsLang2Keys")
        .Field<&UILogin::OSXLang2Keys>("OSXLang2Keys")
        .Property<&UILogin::TargetLang2Keys>("TargetLang2Keys")
        .Property<&UILogin::BaseHeight, &UILogin::BaseHeight>("BaseHeight")
        .Field<&UILogin::UiGrid>("UiGrid")
        .Field<&UILogin::UiItem>("UiItem")
        .Field<&UILogin::BgWindow>("BgWindow")
        .Field<&UILogin::CloseButton>("CloseButton")
        .Field<&UILogin::TitleLabel>("TitleLabel")
        .Field<&UILogin::DescLabel>("DescLabel");
    classes.Add<UIPcLogin, UIBase>("UIPcLogin")
        .Property<&UIPcLogin::BaseHeight, &UIPcLogin::BaseHeight>("BaseHeight")
        .Field<&UIPcLogin::uiGrid>("uiGrid")
        .Field<&UIPcLogin::uiItem>("uiItem")
        .Field<&UIPcLogin::spBg>("spBg")
        .Field<&UIPcLogin::btnNormal>("btnNormal")
        .Property<&UIPcLogin::loginConfig>("loginConfig");
    classes.Add<UIAccountBanned, UIBase>("UIAccountBanned")
        .Field<&UIAccountBanned::TitleLabel>("TitleLabel")
        .Field<&UIAccountBanned::MessageLabel>("MessageLabel")
        .Field<&UIAccountBanned::MessageLabel2>("MessageLabel2")
        .Field<&UIAccountBanned::MessageLabel3>("MessageLabel3")
        .Field<&UIAccountBanned::MessageLabel4>("MessageLabel4")
        .Field<&UIAccountBanned::PlayerNameLabel>("PlayerNameLabel")
        .Field<&UIAccountBanned::PlayerNameLabel2>("PlayerNameLabel2")
        .Field<&UIAccountBanned::PlayerIDLabel>("PlayerIDLabel")
        .Field<&UIAccountBanned::PlayerIDLabel2>("PlayerIDLabel2")
        .Field<&UIAccountBanned::KingdomIDLabel>("KingdomIDLabel")
        .Field<&UIAccountBanned::KingdomIDLabel2>("KingdomIDLabel2")
        .Field<&UIAccountBanned::PlayerLevelLabel>("PlayerLevelLabel")
        .Field<&UIAccountBanned::PlayerLevelLabel2>("PlayerLevelLabel2")
        .Field<&UIAccountBanned::BanReasonLabel>("BanReasonLabel")
        .Field<&UIAccountBanned::BanReasonLabel2>("BanReasonLabel2")
        .Field<&UIAccountBanned::YesButton>("YesButton")
        .Field<&UIAccountBanned::NoButton>("NoButton")
        .Property<&UIAccountBanned::BannedTime>("_bannedTime")
        .Function<&UIAccountBanned::SecondsToTimeString>("SecondsToTimeString", "seconds");
}

void DeclareServiceWindows(Classes& classes) {
    classes.Add<UIAutoRepair, UIBase>("UIAutoRepair")
        .Field<&UIAutoRepair::TitleLabel>("TitleLabel")
        .Field<&UIAutoRepair::MessageLabel>("MessageLabel")
        .Field<&UIAutoRepair::CloseButton>("CloseButton")
        .Method<&UIAutoRepair::OnRepairFinish>("OnRepairFinish", "str");
    classes.Add<UIAutoRepairRes, UIBase>("UIAutoRepairRes")
        .Field<&UIAutoRepairRes::TitleLabel>("TitleLabel")
        .Field<&UIAutoRepairRes::MessageLabel>("MessageLabel")
        .Field<&UIAutoRepairRes::MessageLabel2>("MessageLabel2")
        .Field<&UIAutoRepairRes::MessageLabel3>("MessageLabel3")
        .Field<&UIAutoRepairRes::PlayerNameLabel>("PlayerNameLabel")
        .Field<&UIAutoRepairRes::PlayerNameLabel2>("PlayerNameLabel2")
        .Field<&UIAutoRepairRes::PlayerIDLabel>("PlayerIDLabel")
        .Field<&UIAutoRepairRes::PlayerIDLabel2>("PlayerIDLabel2")
        .Field<&UIAutoRepairRes::KingdomIDLabel>("KingdomIDLabel")
        .Field<&UIAutoRepairRes::KingdomIDLabel2>("KingdomIDLabel2")
        .Field<&UIAutoRepairRes::PlayerLevelLabel>("PlayerLevelLabel")
        .Field<&UIAutoRepairRes::PlayerLevelLabel2>("PlayerLevelLabel2")
        .Field<&UIAutoRepairRes::CastleLevelLabel>("CastleLevelLabel")
        .Field<&UIAutoRepairRes::CastleLevelLabel2>("CastleLevelLabel2")
        .Field<&UIAutoRepairRes::YesButton>("YesButton")
        .Field<&UIAutoRepairRes::NoButton>("NoButton")
        .Field<&UIAutoRepairRes::CopyButton>("CopyButton");
    classes.Add<UISdkChat, UIBase>("UISdkChat")
        .Field<&UISdkChat::TitleLabel>("TitleLabel")
        .Field<&UISdkChat::spTop>("spTop")
        .Field<&UISdkChat::spBot>("spBot")
        .Field<&UISdkChat::version>("version")
        .Field<&UISdkChat::standardWidth>("standardWidth")
        .Field<&UISdkChat::iphoneXTop>("iphoneXTop")
        .Field<&UISdkChat::iphoneXBot>("iphoneXBot")
        .Property<&UISdkChat::Inited>("Inited");
    classes.Add<ChatInput, WidgetInput>("ChatInput").Method<&ChatInput::Deselect>("Deselect");
}

}  // namespace

void DeclareWindowClasses(Classes& classes) {
    DeclareBase(classes);
    DeclareManager(classes);
    DeclareStartWindows(classes);
    DeclareMessageWindows(classes);
    DeclareAccountWindows(classes);
    DeclareServiceWindows(classes);
}

}  // namespace qel
