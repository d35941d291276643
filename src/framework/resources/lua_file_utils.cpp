/*
 * Finds a script by putting its name into each search pattern in turn and taking the first
 * candidate that ResModule can locate. FindFile answers with that candidate and ReadFile with the
 * content, both through Search, while FindFileError only lists what the patterns would give.
 */
#include "framework/resources/lua_file_utils.h"

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "framework/core/apk_utils.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"

namespace qel {
namespace {

std::string_view WithoutExtension(std::string_view fileName) {
    constexpr std::string_view Extension = QelDef::LuaExt;
    // A pattern such as "src/?.lua" brings the extension itself, so a name that kept its own would
    // get it twice.
    if (fileName.ends_with(Extension)) fileName.remove_suffix(Extension.size());
    return fileName;
}

}  // namespace

bool LuaFileUtils::AddSearchPath(const std::string& path, bool front) {
    // A pattern that is already there keeps its place, even when front is set.
    if (std::ranges::find(_searchPaths, path) != _searchPaths.end()) return false;
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), path);
    return true;
}

bool LuaFileUtils::RemoveSearchPath(const std::string& path) {
    return std::erase(_searchPaths, path) > 0;
}

std::optional<std::string> LuaFileUtils::FindFile(std::string_view fileName) const {
    // An empty name is answered with an empty string, without a search or a log entry.
    if (fileName.empty()) return "";
    const auto found = Search(fileName);
    return found ? std::optional(found->Candidate) : std::nullopt;
}

std::optional<std::string> LuaFileUtils::ReadFile(std::string_view fileName) {
    const auto found = Search(fileName);
    if (!found) return std::nullopt;
    if (found->Location.PathType == PathType::InData) return Files::Read(found->Location.Url);
    return ApkUtils::GetFileContent(found->Candidate, true);
}

std::string LuaFileUtils::FindFileError(std::string_view fileName) const {
    // A name with a leading slash is returned as it is, without the list.
    if (fileName.starts_with('/')) return std::string(fileName);
    std::string text;
    for (const std::string& pattern : _searchPaths) text += "\n\tno file '" + pattern + '\'';
    return Text::Replace(text, "?", WithoutExtension(fileName));
}

std::optional<LuaFileUtils::Found> LuaFileUtils::Search(std::string_view fileName) const {
    const std::string_view name = WithoutExtension(fileName);
    for (const std::string& pattern : _searchPaths) {
        const std::string candidate = Text::Replace(pattern, "?", name);
        if (const auto location = ResModule::GetResInfo(candidate, false, true))
            return Found{candidate, *location};
    }
    QelLog::Error("LuaFileUtils", "Can't find lua file [{0}].", name);
    return std::nullopt;
}

}  // namespace qel
