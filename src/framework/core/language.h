#pragma once

#include <optional>
#include <string>

namespace qel::QelUtils {

/// The language that the game runs in. It is worked out on first use, and again after a restart.
std::string GetGameLang();

bool IsSupportLang(const std::optional<std::string>& lang);
bool IsSupportDeviceLang();
bool IsArabicLang();
bool IsKo();

/// What the player chose: the language file on external storage, else the preference. May be empty.
std::string GetSetLang();

/// The chosen language, else the device's, else English, whether supported or not.
std::string GetGameLangCode();

/// The device's language, else English.
std::string GetTransLangCode();

}  // namespace qel::QelUtils
