#include "framework/ui/windows/account_windows.h"

#include "engine/base/failure.h"
#include "engine/base/preferences.h"
#include "engine/base/text.h"
#include "engine/widgets/controls/widget_button.h"
#include "engine/widgets/layout/widget_grid.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/application.h"
#include "engine/world/scene_object.h"
#include "framework/core/device_identity.h"
#include "framework/core/json_utils.h"
#include "framework/core/language.h"
#include "framework/core/resource_versions.h"
#include "framework/core/script_helpers.h"
#include "framework/platform/qel_sdk.h"
#include "framework/ui/windows/start_windows.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

namespace qel {
namespace {

std::vector<UILogin::Config> DefaultProviders() {
    return {{1, "agc", "Game Center ID", "game_center"},
            {2, "google", "Google ID", "google_icon"},
            {3, "fb", "Facebook ID", "facebook"},
            {4, "line", "Line ID", "line"},
            {5, "twitter", "Twitter", "twitter"},
            {6, "vk", "VK", "vk"},
            {8, "apple", "Apple", "apple"},
            {9, "gpg", "Play Games ID", "gpg"}};
}

/// The thirteen rows of each platform's lists, in order; "ru_ru" stands twice and the first one counts.
struct LanguageRow {
    const char *lang, *android, *iOS, *desktop;
};
constexpr LanguageRow DefaultRows[] = {
    {"en_us", "2|3|9", "2|3|1|8", "2|3"},
    {"fr_fr", "2|3|4|9", "2|3|4|1|8", "2|3|4"},
    {"it_it", "2|3|5|4|9", "2|3|1|5|4|8", "2|3|5|4"},
    {"zh_tw", "2|3|4|9", "2|3|1|4|8", "2|3|4"},
    {"ja_jp", "2|4|5|3|9", "2|4|5|3|1|8", "2|4|5|3"},
    {"ko_kr", "2|4|3|9", "2|4|3|1|8", "2|4|3"},
    {"tr_tr", "2|3|9", "2|3|1|8", "2|3"},
    {"ru_ru", "2|3|6|9", "2|1|3|6|8", "2|3|6"},
    {"ar_ae", "2|3|9", "2|3|1|8", "2|3"},
    {"ru_ru", "2|3|6|9", "2|3|6|9", "2|3|6"},
    {"de_de", "2|3|4|9", "2|3|4|1|8", "2|3|4"},
    {"es_es", "2|3|5|9", "2|3|1|5|8", "2|3|5"},
    {"pt_pt", "2|3|9", "2|1|3|8", "2|3"},
};

std::vector<UILogin::Lang2Key> RowsOf(const char* LanguageRow::*list) {
    std::vector<UILogin::Lang2Key> rows;
    for (const LanguageRow& row : DefaultRows) rows.push_back({row.lang, row.*list, "", ""});
    return rows;
}

void FillRow(SceneObject& row, const std::string& icon, const std::string& caption) {
    if (SceneObject* sprite = WindowTools::FindNamed(row, "button_sprite")) {
        if (auto* widget = sprite->GetComponent<WidgetSprite>()) widget->SetSpriteName(icon);
    }
    if (SceneObject* label = WindowTools::FindNamed(row, "button_label")) {
        WindowTools::SetText(label->GetComponent<WidgetLabel>(), caption);
    }
}

/// A copy of the row template as a new, active child of the grid.
SceneObject& AddRow(SceneObject& item, WidgetGrid& grid) {
    SceneObject& row = item.Instantiate(&grid.GetTransform());
    row.SetActive(true);
    return row;
}

int LabelHeight(WidgetLabel* label) {
    if (!label) return 0;
    label->ProcessText();
    return label->GetHeight();
}

}  // namespace

UILogin::UILogin()
    : TPConfig(DefaultProviders()), AndroidLang2Keys(RowsOf(&LanguageRow::android)),
      iOSLang2Keys(RowsOf(&LanguageRow::iOS)), WindowsLang2Keys(RowsOf(&LanguageRow::desktop)),
      OSXLang2Keys(RowsOf(&LanguageRow::desktop)) {}

void UILogin::Init() {
    TargetLang2Keys = AndroidLang2Keys;
    if (UiItem) UiItem->SetActive(false);
    InitWindow();
    InitRecord();
}

void UILogin::InitWindow() {
    const std::string lang = QelUtils::GetGameLang();
    Lang2Key chosen{lang, "2|3", "", ""};
    for (const Lang2Key& row : TargetLang2Keys) {
        if (row.lang == lang) {
            chosen = row;
            break;
        }
    }
    std::string key = chosen.key;
    if (!chosen.extraKeyVersion.empty() && !chosen.extraKey.empty() &&
        QelUtils::CompVersion(Application::Info.Version, chosen.extraKeyVersion) > 0) {
        key += "|" + chosen.extraKey;
    }
    std::map<int32_t, const Config*> providers;
    for (const Config& config : TPConfig) providers[config.tpIndex] = &config;

    int rows = 0;
    if (WidgetGrid* grid = UiGrid) {
        Transform& holder = grid->GetTransform();
        const int existing = holder.ChildCount();
        for (const std::string_view part : Text::Split(key, "|")) {
            int32_t number = 0;
            const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
            if (error != std::errc() || end != part.data() + part.size()) {
                throw Failure("UILogin: the provider list \"{}\" holds \"{}\", which is no number", key,
                              part);
            }
            const auto found = providers.find(number);
            if (found == providers.end() || !CheckConfigEnabled(*found->second)) continue;
            SceneObject* row = nullptr;
            if (rows < existing) {
                row = &holder.GetChild(rows).GetSceneObject();
                row->SetActive(true);
            } else if (UiItem) {
                row = &AddRow(*UiItem, *grid);
            } else {
                continue;
            }
            row->SetName(found->second->tp);
            FillRow(*row, found->second->icon, found->second->name);
            ++rows;
        }
        for (int index = rows; index < existing; ++index)
            holder.GetChild(index).GetSceneObject().SetActive(false);
        grid->Reposition();
    }

    StopListening();
    const Ref<UILogin> self = this;
    _listener = [self](const std::string& answer) {
        if (self) self->SdkCallback(answer);
    };
    if (QelSDK* sdk = QelSDK::Instance()) sdk->AddSdkCallBack(_listener);

    WindowTools::SetText(TitleLabel, QelUtils::DoTranslate({"ACCOUNT_SWITCH"}));
    WindowTools::SetText(DescLabel, QelUtils::DoTranslate({"PC_SWITCH_ACCOUNT_TIPS_2"}));
    if (BgWindow) {
        const float cell = UiGrid ? UiGrid->cellHeight : 0;
        BgWindow->SetHeight(BaseHeight + int(cell * float(rows)) + LabelHeight(DescLabel));
    }
}

void UILogin::InitRecord() {
    CurrRecord = RecordInfo::Load();
    CurrRecord.OpenWindow();
}

bool UILogin::CheckConfigEnabled(const Config& conf) {
    if (!conf.version.empty() && QelUtils::CompVersion(Application::Info.Version, conf.version) <= 0)
        return false;
    return conf.tp != "gpg" || QelUtils::IsGooglePlayGamesOnPC();
}

void UILogin::SdkCallback(const std::string& jsonStr) {
    const Json answer = JsonUtils::DecodeOrNull(jsonStr);
    const auto code = answer["opCode"].AsNumber();
    if (!code || *code != 1) return;
    // The answer is Lua's to read, and is never written to the log.
    Preferences::SetString(LoginInfoKey, jsonStr);
    Close();
}

void UILogin::OnClick(SceneObject& go) {
    const std::string tp = go.Name();
    if (QelSDK* sdk = QelSDK::Instance()) {
        tp == "gpg" ? sdk->Login(tp) : sdk->TpLoginNew(tp);
    }
    CurrRecord.ClickTp(tp);
}

void UILogin::OnClickClose() {
    Close();
    StopListening();
    if (QelSDK* sdk = QelSDK::Instance()) {
        sdk->BeCallFunc(Json(Json::Object{{"opCode", DismissedOpCode}}).ToString());
    }
}

void UILogin::OnClose() {
    CurrRecord.CloseWindow();
}

void UILogin::StopListening() {
    if (!_listener) return;
    if (QelSDK* sdk = QelSDK::Instance()) sdk->DeleteSdkCallBack(_listener);
    _listener = nullptr;
}

void UILogin::OnDestroy() {
    StopListening();
}

UILogin::RecordInfo UILogin::RecordInfo::Load() {
    RecordInfo record;
    const std::string stored = Preferences::GetString(RecordKey, "");
    if (!stored.empty()) {
        // Only this window writes it; a damaged record starts again from nothing.
        const Json json = JsonUtils::DecodeOrNull(stored);
        record.playerID = JsonUtils::IntegerOf(json["playerID"]);
        record.openTimes = JsonUtils::IntegerOf(json["openTimes"]);
        record.closeTimes = JsonUtils::IntegerOf(json["closeTimes"]);
        // An empty text is one empty click; a record without clicks has none.
        if (const Json& clicked = json["clickedTps"]; !clicked.IsNull()) {
            for (const std::string_view tp : Text::Split(JsonUtils::TextOf(clicked), "|")) {
                record.clickedTps.emplace_back(tp);
            }
        }
    }
    if (record.playerID == 0) record.playerID = Preferences::GetInt(UILoading::PlayerIdKey, 0);
    return record;
}

void UILogin::RecordInfo::CloseWindow() {
    ++closeTimes;
    std::string clicked;
    for (size_t i = 0; i < clickedTps.size(); ++i) clicked += (i ? "|" : "") + clickedTps[i];
    Preferences::SetString(RecordKey, Json(Json::Object{{"playerID", playerID},
                                                        {"openTimes", openTimes},
                                                        {"closeTimes", closeTimes},
                                                        {"clickedTps", clicked}})
                                          .ToString());
}

void UIPcLogin::Init(const std::string& normalBtnText, const std::string& config,
                     UIManager::TextAction callback) {
    _normalBtnText = normalBtnText;
    loginConfig = config;
    _callback = std::move(callback);
    if (uiItem) uiItem->SetActive(false);
    InitWindow();
}

void UIPcLogin::InitWindow() {
    WindowTools::SetCaption(btnNormal, _normalBtnText);
    for (const Ref<SceneObject>& row : std::exchange(_rows, {})) DestroyNow(row.Get());
    const Json config = JsonUtils::DecodeOrNull(loginConfig);
    if (config.IsObject() && uiGrid && uiItem) {
        for (const auto& [code, choice] : config.Members()) {
            SceneObject& row = AddRow(*uiItem, *uiGrid);
            row.SetName(code);
            FillRow(row, JsonUtils::TextOf(choice["icon"]), JsonUtils::TextOf(choice["name"]));
            _rows.emplace_back(&row);
        }
        uiGrid->Reposition();
    }
    if (spBg) {
        const float cell = uiGrid ? uiGrid->cellHeight : 0;
        spBg->SetHeight(BaseHeight + int(cell * float(_rows.size())));
    }
}

void UIPcLogin::OnClick(SceneObject& go) {
    _callback(go.Name());
}

namespace {

/// "ban_until_time" as a whole number, cut toward zero and held to 32 bits.
int64_t WholeNumber(const Json& node) {
    double value = node.AsNumber().value_or(0);
    if (const std::string* text = node.AsString()) value = std::strtod(text->c_str(), nullptr);
    if (std::isnan(value)) return 0;
    return int64_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void UIAccountBanned::Init(const std::string& title, const std::string& info, UIManager::BoolAction callback,
                           UIManager::TextAction copyCallback) {
    WindowTools::SetText(TitleLabel, title);
    const Json json = JsonUtils::DecodeOrNull(info);
    const auto fill = [&](WidgetLabel* label, const char* member) {
        WindowTools::SetTextOf(label, json, member);
    };
    fill(MessageLabel, "message");
    fill(MessageLabel2, "message2");
    fill(MessageLabel4, "message4");
    FillPlayerCard(json);
    fill(BanReasonLabel, "ban_reason");
    fill(BanReasonLabel2, "ban_reason_v");

    // One countdown at a time: a second opening counts down the new time only once.
    StopLabelledRoutines("countdown");
    const int64_t until = WholeNumber(json["ban_until_time"]);
    if (until == -1 || until == INT32_MAX) {
        fill(MessageLabel3, "ban_forever");
    } else {
        _bannedTime = int32_t(WholeNumber(json["ban_time"]));
        _bannedDesc = JsonUtils::TextOf(json["ban_until"]);
        StartRoutine(CountDownRoutine(), "countdown");
    }
    WindowTools::SetCaption(YesButton, JsonUtils::TextOf(json["yes_text"]));
    WindowTools::SetCaption(NoButton, JsonUtils::TextOf(json["no_text"]));
    _callback = std::move(callback);
    _copyCallback = std::move(copyCallback);
}

Routine UIAccountBanned::CountDownRoutine() {
    while (_bannedTime > 0) {
        WindowTools::SetText(
            MessageLabel3, Replace(Replace(_bannedDesc, "{0}", ""), "{1}", SecondsToTimeString(_bannedTime)));
        co_await Wait::Seconds(1);
        --_bannedTime;
    }
    WindowTools::SetText(MessageLabel3, "");
}

std::string UIAccountBanned::SecondsToTimeString(int32_t seconds) {
    const int32_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    return (days > 0 ? fmt::format("{}d:", days) : "") +
           fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds % 60);
}

void UIAccountBanned::OnClick(SceneObject& go) {
    const std::string& name = go.Name();
    if (name == "btn_copy") return _copyCallback("line_id");
    if (name == "btn_copy2") return _copyCallback("player_id");
    if (name == "message_label2") return _copyCallback("link");
    const UIManager::BoolAction callback = _callback;
    Close();
    callback(name == "btn_yes");
}

}  // namespace qel
