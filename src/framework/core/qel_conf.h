#pragma once

#include "engine/base/json.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// The client's configuration: three base URLs that are settings of the build, and the values of
/// "config.json". Main thread only.
namespace qel::QelConf {

/// Every start and restart reads the file again. The domains, the URLs and `AccountDesc` first return to
/// their defaults; any other value stays as it was unless the file has it in the right form.
void InitConfig(std::string_view text);

/// These ignore an empty value. The URLs that were derived from a domain do not follow it.
void SetCdnUrl(const std::string& url);
void SetBackDomain(const std::string& url);
void SetResDomain(const std::string& url);
void SetUploadDomain(const std::string& url);

inline std::string BackDomain, ResDomain, UploadDomain;
inline std::string VersionCheckUrl, CdnUrl, AvatarUrl, ChatResUrl, UploadUrl;

inline Json Data;  ///< The whole file.
inline std::string Name, Version;
inline bool IsTest = false;

inline std::set<std::string, std::less<>> ABDirs;    ///< Their subdirectories each become one bundle.
inline std::set<std::string, std::less<>> CacheABs;  ///< Bundles that are never trimmed.

/// In the file's order, and without empty names.
inline std::vector<std::string> PreloadABs, ShaderDirs;

inline std::string CursorPath;
inline int32_t CursorX = 0, CursorY = 0;

/// In the configuration's order.
inline std::optional<std::vector<std::string>> SupportLangs;
inline std::map<std::string, std::string> SpecialLangs;

/// The tag and the modulus of the opening A/B group.
inline std::string Tag;
inline int32_t Num = 0;

/// The loading window's account label, in the game language.
inline std::string AccountDesc;

}  // namespace qel::QelConf
