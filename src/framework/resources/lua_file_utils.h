#pragma once

#include "engine/script/lua_state.h"
#include "framework/resources/res_module.h"

namespace qel {

/// Finds script files by patterns such as "src/?.lua". Nothing is cached, so a script that was just
/// downloaded is found at once. Each Lua state owns one.
class LuaFileUtils final : public ScriptFiles {
public:
    bool AddSearchPath(const std::string& path, bool front = false) override;
    bool RemoveSearchPath(const std::string& path);

    /// These two log a script that is nowhere.
    std::optional<std::string> FindFile(std::string_view fileName) const;
    std::optional<std::string> ReadFile(std::string_view fileName) override;

    std::string FindFileError(std::string_view fileName) const override;

private:
    struct Found {
        std::string Candidate;
        ResInfo Location;
    };
    std::optional<Found> Search(std::string_view fileName) const;

    std::vector<std::string> _searchPaths;
};

}  // namespace qel
