#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

/// The client's configuration.
namespace qel::QelConf {

inline std::string CdnUrl;

/// In the configuration's order.
inline std::optional<std::vector<std::string>> SupportLangs;
inline std::map<std::string, std::string> SpecialLangs;

}  // namespace qel::QelConf
