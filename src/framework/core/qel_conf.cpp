#include "framework/core/qel_conf.h"

#include "framework/core/json_utils.h"
#include "framework/core/language.h"
#include "framework/core/qel_log.h"

namespace qel::QelConf {
namespace {

// Each Take leaves its target alone when the value is missing or of another form.

void Take(const Json& value, std::string& text) {
    if (value.AsString()) text = *value.AsString();
}

void Take(const Json& value, int32_t& number) {
    if (value.AsNumber()) number = JsonUtils::IntegerOf(value, number);
}

void Take(const Json& value, bool& flag) {
    flag = value.AsBool().value_or(flag);
}

template <class Names>
void TakeNames(const Json& value, Names& names) {
    if (!value.IsArray()) return;
    names.clear();
    for (const Json& element : value.Elements()) {
        const std::string name = JsonUtils::TextOf(element);
        if (!name.empty()) names.insert(names.end(), name);
    }
}

void TakeLanguages(const Json& supported, const Json& special) {
    if (supported.IsArray()) TakeNames(supported, SupportLangs.emplace());
    if (special.IsObject()) SpecialLangs.clear();
    for (const auto& [from, to] : special.Members()) {
        if (!to.IsNull()) SpecialLangs[from] = JsonUtils::TextOf(to);
    }
}

void ResetUrls() {
    BackDomain = QEL_BACK_DOMAIN;
    ResDomain = QEL_RES_DOMAIN;
    UploadDomain = QEL_UPLOAD_DOMAIN;
    VersionCheckUrl = BackDomain + "api/v1";
    CdnUrl = ResDomain + "res/";
    AvatarUrl = ResDomain + "avatars/";
    ChatResUrl = ResDomain + "chat_res/";
    UploadUrl = UploadDomain;
}

void TakeValues() {
    Take(Data["name"], Name);
    TakeNames(Data["ab_dirs"], ABDirs);
    TakeNames(Data["cache_abs"], CacheABs);
    TakeNames(Data["preload_abs"], PreloadABs);
    TakeNames(Data["shader_dirs"], ShaderDirs);
    Take(Data["cursor"]["path"], CursorPath);
    Take(Data["cursor"]["x"], CursorX);
    Take(Data["cursor"]["y"], CursorY);
    Take(Data["test"], IsTest);
    Take(Data["vc_url"], VersionCheckUrl);
    Take(Data["cdn_url"], CdnUrl);
    Take(Data["avatar_url"], AvatarUrl);
    Take(Data["chat_res_url"], ChatResUrl);
    Take(Data["upload_url"], UploadUrl);
    TakeLanguages(Data["support_langs"], Data["special_langs"]);
    Take(Data["tag"], Tag);
    Take(Data["num"], Num);
    Take(Data["version"], Version);
}

void SetUnlessEmpty(std::string& property, const std::string& value) {
    if (!value.empty()) property = value;
}

}  // namespace

void InitConfig(std::string_view text) {
    ResetUrls();
    try {
        Data = JsonUtils::Decode(text);
    } catch (const Failure& failure) {
        Data = {};
        QelLog::Warning("QelConf", "config.json is ignored: {0}", failure.what());
    }
    TakeValues();

    // The language is resolved here, now that the supported ones are known.
    AccountDesc = "Account";
    Take(Data["account_desc"][QelUtils::GetGameLang()], AccountDesc);
}

void SetCdnUrl(const std::string& url) {
    SetUnlessEmpty(CdnUrl, url);
}

void SetBackDomain(const std::string& url) {
    SetUnlessEmpty(BackDomain, url);
}

void SetResDomain(const std::string& url) {
    SetUnlessEmpty(ResDomain, url);
}

void SetUploadDomain(const std::string& url) {
    SetUnlessEmpty(UploadDomain, url);
}

}  // namespace qel::QelConf
