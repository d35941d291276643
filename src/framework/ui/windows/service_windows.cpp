/*
 * Runs the repair, repair-result and customer-service windows. The repair window asks the native
 * side for a ping, in one form followed by a log upload, and closes on the last answer. The result
 * window fills its labels from a JSON text and reports presses through callbacks, while the chat
 * window sizes and shows a native view. Each use of the native bridge first tests it for null, as
 * there may be none.
 */
#include "framework/ui/windows/service_windows.h"

#include "engine/host/screen.h"
#include "engine/widgets/controls/widget_button.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "framework/core/json_utils.h"
#include "framework/core/qel_core.h"
#include "framework/platform/qel_sdk.h"

#include <cmath>

namespace qel {

// Both forms of Init run this before any request, so the callbacks are in place even if an answer
// comes at once.
void UIAutoRepair::Begin(const std::string& title, const std::string& message, bool showClose,
                         UIManager::TextAction callback, UIManager::Action closeCallback) {
    WindowTools::SetText(TitleLabel, title);
    WindowTools::SetText(MessageLabel, message);
    if (CloseButton) CloseButton->GetSceneObject().SetActive(showClose);
    _callback = std::move(callback);
    _closeCallback = std::move(closeCallback);
}

void UIAutoRepair::Init(const std::string& title, const std::string& message, const std::string& urls,
                        bool inGame, bool showClose, UIManager::TextAction callback,
                        UIManager::Action closeCallback) {
    Begin(title, message, showClose, std::move(callback), std::move(closeCallback));
    const Ref<UIAutoRepair> self = this;
    if (QelSDK* sdk = QelSDK::Instance()) {
        sdk->GetPingRes2(PingCode, urls, inGame, [self](const std::string& answer) {
            if (self) self->OnRepairFinish(answer);
        });
    }
}

void UIAutoRepair::Init(const std::string& title, const std::string& message, const std::string& urls,
                        bool inGame, const std::string& playerID, const std::string& logPath, bool showClose,
                        UIManager::TextAction callback, UIManager::Action closeCallback) {
    Begin(title, message, showClose, std::move(callback), std::move(closeCallback));
    // Kept in the window because the upload starts later, from the ping's answer, when the
    // arguments passed by reference may be gone.
    _playerID = playerID;
    _logPath = logPath;
    const Ref<UIAutoRepair> self = this;
    QelSDK* sdk = QelSDK::Instance();
    if (!sdk) return;
    // The ping's answer is ignored and only marks when the upload may start. The bridge is fetched
    // anew because this runs later; if it or the window is gone, nothing is uploaded.
    sdk->GetPingRes2(PingCode, urls, inGame, [self](const std::string&) {
        QelSDK* bridge = QelSDK::Instance();
        if (!self || !bridge) return;
        // Lua hears of the upload, not of the ping.
        bridge->UpLoadGameLogFile2(UploadCode, self->_playerID, self->_logPath,
                                   [self](const std::string& answer) {
                                       if (self) self->OnRepairFinish(answer);
                                   });
    });
}

void UIAutoRepair::OnRepairFinish(const std::string& str) {
    // Copied before Close(), so the answer can be handed over whatever closing does to the
    // members.
    const UIManager::TextAction callback = _callback;
    Close();
    callback(str);
}

void UIAutoRepair::OnClickClose() {
    const UIManager::Action callback = _closeCallback;
    Close();
    // Cancels before Lua is told, so a repair started from the callback is not the one cancelled.
    if (QelSDK* sdk = QelSDK::Instance()) sdk->CancelPing();
    callback();
}

void UIAutoRepair::OnClose() {
    if (QelSDK* sdk = QelSDK::Instance()) sdk->CancelPing();
    // An empty string stands for no result; the close callback runs only if no text callback was
    // set.
    _callback ? _callback("") : _closeCallback();
}

void UIAutoRepair::OnDestroy() {
    // An answer that comes after the window is gone is dropped.
    if (QelSDK* sdk = QelSDK::Instance()) {
        sdk->RemoveSdkCallback(PingCode);
        sdk->RemoveSdkCallback(UploadCode);
    }
}

void UIAutoRepairRes::Init(const std::string& title, const std::string& info, UIManager::Action callback,
                           UIManager::TextAction copyCallback) {
    WindowTools::SetText(TitleLabel, title);
    const Json json = JsonUtils::DecodeOrNull(info);
    const auto fill = [&](WidgetLabel* label, const char* member) {
        WindowTools::SetTextOf(label, json, member);
    };
    fill(MessageLabel, "message");
    fill(MessageLabel2, "message2");
    fill(MessageLabel3, "message3");
    FillPlayerCard(json);
    fill(CastleLevelLabel, "castle_level");
    fill(CastleLevelLabel2, "castle_level_v");
    WindowTools::SetCaption(YesButton, JsonUtils::TextOf(json["yes_text"]));
    _callback = std::move(callback);
    _copyCallback = std::move(copyCallback);
}

void UIAutoRepairRes::Init(const std::string& title, const std::string& info, UIManager::Action yesCallback,
                           UIManager::Action noCallback, UIManager::TextAction copyCallback) {
    _callback2 = std::move(noCallback);
    Init(title, info, std::move(yesCallback), std::move(copyCallback));
    if (!NoButton) return;
    NoButton->GetSceneObject().SetActive(true);
    WindowTools::SetCaption(NoButton, JsonUtils::TextOf(JsonUtils::DecodeOrNull(info)["no_text"]));
    // In Arabic the pair is mirrored: side is -225, so yes goes to 225 and no to -225. Otherwise
    // yes is at -225 and no at 225.
    const float side = QelCore::IsArabic ? -225 : 225;
    for (auto [button, x] : {std::pair(YesButton.Get(), -side), std::pair(NoButton.Get(), side)}) {
        if (!button) continue;
        Vector3 position = button->GetTransform().LocalPosition();
        position.x = x;
        button->GetTransform().SetLocalPosition(position);
    }
}

// Only yes closes the window here; no and the two copy actions leave it open. The copy callback
// gets "copy" or "link" to tell which was pressed.
void UIAutoRepairRes::OnClick(SceneObject& go) {
    const std::string& name = go.Name();
    if (name == "btn_yes") {
        const UIManager::Action callback = _callback;
        Close();
        callback();
    } else if (name == "btn_no") {
        _callback2();
    } else if (name == "btn_copy") {
        _copyCallback("copy");
    } else if (name == "message_label3") {
        _copyCallback("link");
    }
}

void UIAutoRepairRes::OnClose() {
    _callback();
}

void UISdkChat::InitWindow() {
    if (Inited) return;
    WindowTools::SetText(TitleLabel, "GM");
    const int width = Screen::Width(), height = Screen::Height();
    // At a width of 1620 and a standard width of 1080, s is 1.5 and top is 171, so a screen 2880
    // high leaves 2709 for the view. A standardWidth of 0 counts as 1, which avoids a division by
    // zero.
    const double s = double(width) / double(std::max(standardWidth, 1));
    const int top = int(std::floor(s * 114));
    // Without a bridge there is no view to set up, and the next window tries again.
    QelSDK* sdk = QelSDK::Instance();
    if (!sdk) return;
    sdk->InitGMChatSystem(width, height - top, top, version);
    Inited = true;
}

void UISdkChat::Init(const std::string& errorMsg) {
    InitWindow();
    if (QelSDK* sdk = QelSDK::Instance()) sdk->ShowGMChatView(errorMsg);
}

void UISdkChat::Init(const std::string& errorMsg, const std::string& playerID, const std::string& playerName,
                     const std::string& displayPlayerID) {
    InitWindow();
    QelSDK* sdk = QelSDK::Instance();
    if (!sdk) return;
    sdk->SetPlayerInfo(playerID, playerName, displayPlayerID);
    std::string code = errorMsg;
    // With "e:" in the text, the code loses its brackets, so "(e:12)" becomes "e:12"; other texts
    // keep theirs. The full text is still passed first.
    if (code.find("e:") != std::string::npos)
        std::erase_if(code, [](char c) { return c == '(' || c == ')'; });
    sdk->ShowGMChatView(errorMsg, code);
}

void UISdkChat::OnClickClose() {
    Close();
    if (QelSDK* sdk = QelSDK::Instance()) sdk->HideGMChatView();
}

void UISdkChat::Start() {
    // If either height is 0, both bars keep their size.
    if (iphoneXTop == 0 || iphoneXBot == 0) return;
    for (auto [bar, height] : {std::pair(spTop.Get(), iphoneXTop), std::pair(spBot.Get(), iphoneXBot)}) {
        if (!bar) continue;
        bar->UpdateAnchors();
        bar->SetHeight(height);
    }
}

}  // namespace qel
