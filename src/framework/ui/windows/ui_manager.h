#pragma once

#include "engine/base/delegate.h"
#include "engine/reflect/object.h"
#include "framework/core/qel_core.h"

#include <string>

namespace qel {

class SceneObject;
class UIBase;
class UISplash;
class UIKoInform;
class UILoading;
class UIAlert;
class UITip;
class UIInform;
class UIUpdateAnnounce;
class UILogin;
class UIPcLogin;
class UIAccountBanned;
class UIAutoRepair;
class UIAutoRepairRes;
class UISdkChat;
class WidgetRoot;

/// The registry of the framework's windows: at most one live window a name, made from the packaged object
/// "Loading/Asset/" + name under the loading interface root. Main thread only.
namespace UIManager {

using Action = Delegate<>;
using BoolAction = Delegate<bool>;
using TextAction = Delegate<const std::string&>;

inline constexpr char AssetFolder[] = "Loading/Asset/";
inline constexpr char DrawCallShadersPath[] = "Materials/Common/UIDrawCallShaders";

/// The tag of the start scene's loading interface root, and the root itself (null while there is none), which
/// the core finds.
inline constexpr const char* LoadingRootTag = QelCore::LoadingRootTag;
WidgetRoot* LoadingUIRoot();

/// Gives the loading root the size of the screen, so that a window anchored to it covers the screen, and the
/// parts of a window anchored to the window keep to the screen's edges. The root calls it every frame; it does
/// not look for a root that LoadingUIRoot has not found yet.
void FitLoadingUIRoot();

/// The registered window, or null.
UIBase* GetUIComponent(const std::string& ui);

/// Removes the window from the registry and destroys it; with `esc` its OnClose runs first, once it has
/// left the registry.
void Close(const std::string& ui, bool esc = false);

/// Destroys every window without calling any of them.
void CloseAll();

bool IsOpen(const std::string& ui);

/// The draw-call shader object that the first window made, or null.
SceneObject* DrawCallConfig();

UISplash* ShowSplash(Action callback);
UIKoInform* ShowKoInform(Action callback);
UILoading* ShowLoading();
UIAlert* ShowConfirmAlert(const std::string& title, const std::string& message, const std::string& yesText,
                          bool showClose, BoolAction callback, Action closeCallback = nullptr,
                          bool ignoreClose = false);
UIAlert* ShowAlert(const std::string& title, const std::string& message, const std::string& yesText,
                   const std::string& noText, bool showClose, BoolAction callback,
                   Action closeCallback = nullptr, bool ignoreClose = false);
UITip* ShowTip(const std::string& message);
UIInform* SetInform(const std::string& title, const std::string& message, const std::string& yesText,
                    const std::string& noText, BoolAction callback, Action closeCallback = nullptr);
UIUpdateAnnounce* ShowUpdateAnnounce(const std::string& title, const std::string& message,
                                     const std::string& banner, const std::string& buttonText,
                                     Action callback);
UILogin* SetLogin();
UIPcLogin* SetPcLogin(const std::string& tmpBtnText, const std::string& config, TextAction callback);
UIAccountBanned* ShowBanned(const std::string& title, const std::string& info, BoolAction callback,
                            TextAction copyCallback);
UIAutoRepair* ShowAutoRepair(const std::string& title, const std::string& message, const std::string& urls,
                             bool inGame, bool showClose, TextAction callback,
                             Action closeCallback = nullptr);
UIAutoRepair* ShowAutoRepair(const std::string& title, const std::string& message, const std::string& urls,
                             bool inGame, const std::string& playerID, const std::string& logPath,
                             bool showClose, TextAction callback, Action closeCallback = nullptr);
UIAutoRepairRes* ShowAutoRepairRes(const std::string& title, const std::string& info, Action callback,
                                   TextAction copyCallback);
UIAutoRepairRes* ShowAutoRepairRes(const std::string& title, const std::string& info, Action yesCallback,
                                   Action noCallback, TextAction copyCallback);
UISdkChat* SetGmChat(const std::string& errorMsg);
UISdkChat* SetGmChat(const std::string& errorMsg, const std::string& playerID, const std::string& playerName,
                     const std::string& displayPlayerID);

// These act on the open loading window, and do nothing without one.
void SetLoadingBottomActive(bool active);
void SetLoadingVersion(const std::string& version);
void SetLoadingMessage(const std::string& message);
void SetLoadingProgress(const std::string& progress);
void SetLoadingProgress(float progress, bool notify);
void SetLoadingProgress(float progress, float step, bool notify);
void SetIconAccountActive(bool active);

}  // namespace UIManager
}  // namespace qel
