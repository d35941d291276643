#include "framework/core/language.h"

#include "engine/base/preferences.h"
#include "engine/base/text.h"
#include "framework/core/core_hooks.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_def.h"

#include <fmt/core.h>

#include <algorithm>

namespace qel::QelUtils {
namespace {

/// The supported code that serves `lang`: itself, or the first of its family.
std::optional<std::string> FindSupported(const std::string& lang) {
    if (!QelConf::SupportLangs) return std::nullopt;
    const auto& supported = *QelConf::SupportLangs;
    if (!lang.empty() && std::ranges::find(supported, lang) != supported.end()) return lang;
    // The family may stand anywhere in a code, not only at its start; configurations are ordered with that in
    // mind.
    const std::string family = lang.substr(0, lang.find('_')) + '_';
    const auto found =
        std::ranges::find_if(supported, [&](const auto& code) { return Text::Contains(code, family); });
    return found == supported.end() ? std::nullopt : std::optional(*found);
}

std::string ResolveGameLang() {
    std::string lang = GetSetLang();
    if (lang.empty()) lang = CoreHooks::GetDeviceLang();
    if (lang.empty()) return QelDef::LangUS;
    if (const auto special = QelConf::SpecialLangs.find(lang); special != QelConf::SpecialLangs.end())
        lang = special->second;
    return FindSupported(lang).value_or(QelDef::LangUS);
}

}  // namespace

std::string GetGameLang() {
    if (QelCore::GameLang.empty()) QelCore::GameLang = ResolveGameLang();
    return QelCore::GameLang;
}

bool IsSupportLang(const std::optional<std::string>& lang) {
    return lang && FindSupported(*lang);
}

bool IsSupportDeviceLang() {
    const std::string lang = CoreHooks::GetDeviceLang();
    return !lang.empty() && FindSupported(lang);
}

bool IsArabicLang() {
    return Text::ToLower(GetGameLang()).starts_with("ar");
}

bool IsKo() {
    return GetGameLang() == QelDef::LangKR;
}

std::string GetSetLang() {
    // A file written by hand ends in a line feed.
    const std::string file = fmt::format(QelDef::LangFormat, QelDef::PkgName());
    const std::string lang(Text::Trim(CoreHooks::ReadSDCardFile(file)));
    return lang.empty() ? Preferences::GetString(QelDef::PrefLangKey) : lang;
}

std::string GetGameLangCode() {
    const std::string lang = GetSetLang();
    return lang.empty() ? GetTransLangCode() : lang;
}

std::string GetTransLangCode() {
    const std::string lang = CoreHooks::GetDeviceLang();
    return lang.empty() ? QelDef::LangUS : lang;
}

}  // namespace qel::QelUtils
