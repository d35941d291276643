/*
 * Opens, finds and closes the framework's windows by name, with at most one registered under each
 * name. The functions that open one get it from InitUIComponent, which reuses the registered
 * window or places a packaged object below the loading root, and then pass their arguments on to
 * it. They return null when there is no window, and the callbacks they were given are then
 * dropped. The loading setters reach the open loading window through the same registry.
 */
#include "framework/ui/windows/ui_manager.h"

#include "engine/host/screen.h"
#include "engine/widgets/widget_panel.h"
#include "engine/widgets/widget_root.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"
#include "framework/core/app_flags.h"
#include "framework/resources/attach/object_calls.h"
#include "framework/ui/windows/account_windows.h"
#include "framework/ui/windows/message_windows.h"
#include "framework/ui/windows/service_windows.h"
#include "framework/ui/windows/start_windows.h"

#include <algorithm>

namespace qel::UIManager {
namespace {

// In the order of registration, which closing all follows.
std::vector<std::pair<std::string, Ref<UIBase>>> _uiDict;
// Placed along with a window and shared by those that follow. CloseAll leaves it in place, and if
// it is destroyed the next new window brings it back.
Ref<SceneObject> _uiDrawCallConfig;

/// The landscape layout of a PC is drawn at this scale, 81/256.
constexpr float PcScale = 0.31640625f;

// A linear search, as the list keeps its order instead of sorting by name. The result must not be
// used after an entry is added or erased.
auto FindEntry(const std::string& ui) {
    return std::ranges::find(_uiDict, ui, &std::pair<std::string, Ref<UIBase>>::first);
}

/// Its colliders take events only on the layer of the root's camera.
void SetLayerBelow(SceneObject& object, int32_t layer) {
    object.SetLayer(layer);
    for (Transform* child = object.GetTransform().FirstChild(); child; child = child->NextSibling()) {
        SetLayerBelow(child->GetSceneObject(), layer);
    }
}

// Loads a packaged object below the parent and readies it to be drawn, or returns null when there
// is none. Position and scale are set before the anchors, so that the layout works from the final
// transform.
SceneObject* Place(SceneObject* parent, const std::string& path, bool pcLayout, bool anchored) {
    SceneObject* instance = ResCache::AddSceneObject(parent, path);
    if (!instance) return nullptr;
    // The children take the layer that the instance has once it is added.
    SetLayerBelow(*instance, instance->Layer());
    Transform& transform = instance->GetTransform();
    // Only the depth changes; x and y stay as packaged.
    Vector3 position = transform.LocalPosition();
    position.z = -5000;
    transform.SetLocalPosition(position);
    if (pcLayout) transform.SetLocalScale(Vector3(PcScale));
    // A window that a click or a routine opens in the middle of a frame is drawn in that frame, laid out as it
    // stays: its panel does not wait for the next one, and its anchors are placed now.
    if (auto* panel = instance->GetComponent<WidgetPanel>()) {
        panel->ignoreSkipLateUpdate = true;
        panel->mSkipLateUpdateFrame = -1;
        if (anchored && parent) panel->SetAnchor(&parent->GetTransform(), -5, -5, 5, 5);
    }
    for (WidgetRect* rect : instance->GetComponents<WidgetRect>(SceneObject::Reach::Children))
        rect->UpdateAnchors();
    return instance;
}

// Returns the open window of this name, or makes and registers a new one. Callers run their set-up
// on the result either way, so opening a window twice renews its content. If the name is held by a
// window of another type, the cast gives null and that window stays open.
template <class T>
T* InitUIComponent(const std::string& ui) {
    if (auto entry = FindEntry(ui); entry != _uiDict.end()) {
        if (UIBase* window = entry->second) return dynamic_cast<T*>(window);
        // Destroyed by other means: it opens anew.
        _uiDict.erase(entry);
    }
    const bool pcLayout = AppFlags::IsPcHorizontal();
    // The PC variant differs in its packaged object and in not being anchored to the root. It is
    // registered as "ui_loading" all the same, so the loading setters find it.
    const bool pcLoading = pcLayout && ui == "ui_loading";
    WidgetRoot* root = LoadingUIRoot();
    // Without the root there is nowhere to show it, so nothing is loaded.
    if (!root) return nullptr;
    // Done before the new window goes below the root, so it starts under a region that matches the
    // present screen.
    FitLoadingUIRoot();
    SceneObject* parent = &root->GetSceneObject();
    SceneObject* instance =
        Place(parent, AssetFolder + (pcLoading ? std::string("ui_pc_loading") : ui), pcLayout, !pcLoading);
    T* window = nullptr;
    if (instance) {
        window = instance->GetComponent<T>();
        if (window) {
            // Must equal the registry's key, because the window's own Close looks itself up by
            // this name. Both are set before the caller's set-up runs, so a callback fired there
            // can already find or close the window.
            window->SetUIName(ui);
            _uiDict.emplace_back(ui, window);
        } else {
            // A packaged object of another window, which nobody could close.
            DestroyNow(instance);
        }
    }
    // Comes after the window, and is reached even if that one failed. A failed load here is tried
    // again the next time a window is made.
    if (!_uiDrawCallConfig) _uiDrawCallConfig = Place(parent, DrawCallShadersPath, pcLayout, true);
    return window;
}

}  // namespace

WidgetRoot* LoadingUIRoot() {
    // Without a core there is no root either, and then no window opens.
    QelCore* core = QelCore::Instance();
    return core ? core->loadingUIRoot() : nullptr;
}

void FitLoadingUIRoot() {
    // Only the root that was found: looking for a missing one would walk the whole world every frame.
    WidgetRoot* root = QelCore::Instance() ? QelCore::Instance()->FoundLoadingUIRoot() : nullptr;
    if (!root) return;
    auto* panel = root->GetSceneObject().GetComponent<WidgetPanel>();
    // A panel that clips has a region of its own, which must not be overwritten.
    if (!panel || panel->HasClipping()) return;
    // An unclipped panel otherwise reaches as far as anything could; this one draws the same either way.
    const float height = float(root->ActiveHeight());
    // The root's height times the screen's aspect: an active height of 1920 on a 1080 x 2340
    // screen gives a width of about 886.
    const float width = height * float(std::max(Screen::Width(), 1)) / float(std::max(Screen::Height(), 1));
    // Written only when the size has changed, so repeated calls on a steady screen leave the panel
    // untouched.
    if (panel->GetBaseClipRegion() != Vector4(0, 0, width, height))
        panel->SetBaseClipRegion({0, 0, width, height});
}

// Null both for an unknown name and for a window destroyed by other means, whose entry may still
// be listed.
UIBase* GetUIComponent(const std::string& ui) {
    const auto entry = FindEntry(ui);
    return entry == _uiDict.end() ? nullptr : entry->second.Get();
}

void Close(const std::string& ui, bool esc) {
    const auto entry = FindEntry(ui);
    if (entry == _uiDict.end()) return;
    // A reference of its own, since erasing the entry destroys the one in the list.
    const Ref<UIBase> window = entry->second;
    // Erased before the window's code runs, so an OnClose that closes the same name again finds
    // nothing, and one that reopens it gets a new window.
    _uiDict.erase(entry);
    if (!window) return;
    if (esc) window->OnClose();
    // Tested again, because OnClose may itself have destroyed the window.
    if (window) window->Dispose();
}

void CloseAll() {
    // Takes the whole list out first, so changes to the registry during the loop cannot disturb
    // it. A window opened meanwhile lands in the new list and stays open. OnClose is not called
    // here.
    auto windows = std::exchange(_uiDict, {});
    for (auto& [name, window] : windows) {
        // Destroying one window may have taken a later one with it, so each is tested when its
        // turn comes.
        if (window) window->Dispose();
    }
}

bool IsOpen(const std::string& ui) {
    return GetUIComponent(ui) != nullptr;
}

SceneObject* DrawCallConfig() {
    return _uiDrawCallConfig;
}

UISplash* ShowSplash(Action callback) {
    UISplash* window = InitUIComponent<UISplash>("ui_splash");
    if (window) window->Init(std::move(callback));
    return window;
}

// The callback is kept by the window and runs from its Update, not before this returns as with the
// splash.
UIKoInform* ShowKoInform(Action callback) {
    UIKoInform* window = InitUIComponent<UIKoInform>("ui_ko_inform");
    if (window) window->Init(std::move(callback));
    return window;
}

// On a loading window that is already open this chooses and loads the theme again.
UILoading* ShowLoading() {
    UILoading* window = InitUIComponent<UILoading>("ui_loading");
    if (window) window->Init();
    return window;
}

// Shares "ui_alert" with ShowAlert, so calling either while the other's alert is up sets up that
// same window anew. The second button's text is passed empty.
UIAlert* ShowConfirmAlert(const std::string& title, const std::string& message, const std::string& yesText,
                          bool showClose, BoolAction callback, Action closeCallback, bool ignoreClose) {
    UIAlert* window = InitUIComponent<UIAlert>("ui_alert");
    if (window) {
        window->Init(1, title, message, yesText, "", showClose, std::move(callback), std::move(closeCallback),
                     ignoreClose);
    }
    return window;
}

UIAlert* ShowAlert(const std::string& title, const std::string& message, const std::string& yesText,
                   const std::string& noText, bool showClose, BoolAction callback, Action closeCallback,
                   bool ignoreClose) {
    UIAlert* window = InitUIComponent<UIAlert>("ui_alert");
    if (window) {
        window->Init(2, title, message, yesText, noText, showClose, std::move(callback),
                     std::move(closeCallback), ignoreClose);
    }
    return window;
}

// A tip that is still open takes the new message instead of a second one appearing.
UITip* ShowTip(const std::string& message) {
    UITip* window = InitUIComponent<UITip>("ui_tip");
    if (window) window->ShowTip(message);
    return window;
}

UIInform* SetInform(const std::string& title, const std::string& message, const std::string& yesText,
                    const std::string& noText, BoolAction callback, Action closeCallback) {
    UIInform* window = InitUIComponent<UIInform>("ui_inform_window");
    if (window) window->Init(title, message, yesText, noText, std::move(callback), std::move(closeCallback));
    return window;
}

UIUpdateAnnounce* ShowUpdateAnnounce(const std::string& title, const std::string& message,
                                     const std::string& banner, const std::string& buttonText,
                                     Action callback) {
    UIUpdateAnnounce* window = InitUIComponent<UIUpdateAnnounce>("ui_update_announce");
    if (window) window->Init(title, message, banner, buttonText, std::move(callback));
    return window;
}

UILogin* SetLogin() {
    UILogin* window = InitUIComponent<UILogin>("ui_login_window");
    if (window) window->Init();
    return window;
}

UIPcLogin* SetPcLogin(const std::string& tmpBtnText, const std::string& config, TextAction callback) {
    UIPcLogin* window = InitUIComponent<UIPcLogin>("ui_pc_login_window");
    if (window) window->Init(tmpBtnText, config, std::move(callback));
    return window;
}

UIAccountBanned* ShowBanned(const std::string& title, const std::string& info, BoolAction callback,
                            TextAction copyCallback) {
    UIAccountBanned* window = InitUIComponent<UIAccountBanned>("ui_account_banned");
    if (window) window->Init(title, info, std::move(callback), std::move(copyCallback));
    return window;
}

UIAutoRepair* ShowAutoRepair(const std::string& title, const std::string& message, const std::string& urls,
                             bool inGame, bool showClose, TextAction callback, Action closeCallback) {
    UIAutoRepair* window = InitUIComponent<UIAutoRepair>("ui_auto_repair");
    if (window) {
        window->Init(title, message, urls, inGame, showClose, std::move(callback), std::move(closeCallback));
    }
    return window;
}

// The same window as in the shorter form, set up with a player ID and a log path as well.
UIAutoRepair* ShowAutoRepair(const std::string& title, const std::string& message, const std::string& urls,
                             bool inGame, const std::string& playerID, const std::string& logPath,
                             bool showClose, TextAction callback, Action closeCallback) {
    UIAutoRepair* window = InitUIComponent<UIAutoRepair>("ui_auto_repair");
    if (window) {
        window->Init(title, message, urls, inGame, playerID, logPath, showClose, std::move(callback),
                     std::move(closeCallback));
    }
    return window;
}

UIAutoRepairRes* ShowAutoRepairRes(const std::string& title, const std::string& info, Action callback,
                                   TextAction copyCallback) {
    UIAutoRepairRes* window = InitUIComponent<UIAutoRepairRes>("ui_auto_repair_res");
    if (window) window->Init(title, info, std::move(callback), std::move(copyCallback));
    return window;
}

// Takes a separate callback for yes and for no, where the form above has a single one; both use
// the same window.
UIAutoRepairRes* ShowAutoRepairRes(const std::string& title, const std::string& info, Action yesCallback,
                                   Action noCallback, TextAction copyCallback) {
    UIAutoRepairRes* window = InitUIComponent<UIAutoRepairRes>("ui_auto_repair_res");
    if (window)
        window->Init(title, info, std::move(yesCallback), std::move(noCallback), std::move(copyCallback));
    return window;
}

UISdkChat* SetGmChat(const std::string& errorMsg) {
    UISdkChat* window = InitUIComponent<UISdkChat>("ui_chat_sdk_window");
    if (window) window->Init(errorMsg);
    return window;
}

// Opens the same chat window as the form above, and also tells it which player is concerned.
UISdkChat* SetGmChat(const std::string& errorMsg, const std::string& playerID, const std::string& playerName,
                     const std::string& displayPlayerID) {
    UISdkChat* window = InitUIComponent<UISdkChat>("ui_chat_sdk_window");
    if (window) window->Init(errorMsg, playerID, playerName, displayPlayerID);
    return window;
}

namespace {

// The cast passes null through, so the setters below need just one test for a window that is
// closed or of another type.
UILoading* OpenLoading() {
    return dynamic_cast<UILoading*>(GetUIComponent("ui_loading"));
}

}  // namespace

// Like the setters that follow, it keeps nothing for later: a value given before the loading
// window opens is lost.
void SetLoadingBottomActive(bool active) {
    if (UILoading* window = OpenLoading()) window->SetBottomActive(active);
}

void SetLoadingVersion(const std::string& version) {
    if (UILoading* window = OpenLoading()) window->SetVersionLabel(version);
}

void SetLoadingMessage(const std::string& message) {
    if (UILoading* window = OpenLoading()) window->SetMessageLabel(message);
}

// The argument's type decides: text changes the label and leaves the bar alone, while the
// overloads with a number act on the bar.
void SetLoadingProgress(const std::string& progress) {
    if (UILoading* window = OpenLoading()) window->SetProgressLabel(progress);
}

void SetLoadingProgress(float progress, bool notify) {
    if (UILoading* window = OpenLoading()) window->SetProgress(progress, notify);
}

// Sets a target for the window's Update to approach; the overload without a step moves the bar at
// once.
void SetLoadingProgress(float progress, float step, bool notify) {
    if (UILoading* window = OpenLoading()) window->SetProgress(progress, step, notify);
}

// Setting up the loading window turns the icon on, so hiding it has to come after ShowLoading.
void SetIconAccountActive(bool active) {
    if (UILoading* window = OpenLoading()) window->SetIconAccountActive(active);
}

}  // namespace qel::UIManager
