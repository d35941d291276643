#pragma once

#include "engine/base/files.h"
#include "engine/base/md5.h"
#include "support/scripted_server.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {

inline std::string Md5Of(std::string_view bytes) {
    return Md5::ToHex(Md5::Of(bytes));
}

/// A client and a server. In Lua, `base` is the server's URL, `note(name)` makes a callback that records
/// "name:status", and `get(name, file, md5)` downloads "/name" to a file of the data directory.
class DownloadRig {
public:
    explicit DownloadRig(std::string dataDirectory = "")
        : client({.Files = {{"src/main.lua", "base = '" + server.Url() + "'" + Script}},
                  .DataDirectory = dataDirectory}) {}

    /// Steps until there are `count` records, and takes them all.
    std::string Await(int count = 1) {
        client.StepUntil(fmt::format("#notes >= {}", count));
        return TakeNotes();
    }

    std::string TakeNotes() {
        return client.Run("local all = table.concat(notes, ' ') notes = {} return all");
    }
    std::string TakeWarnings() {
        return client.Run("local all = ResCache.GetDownloadErrorMessages() "
                          "ResCache.SetDownloadErrorMessages('') return all");
    }
    std::string Read(std::string_view name) const { return Files::Read(client.DataPath(name)); }

    ScriptedServer server;
    TestClient client;

private:
    static constexpr const char* Script = R"(
        notes = {}
        function note(name)
            return function(status, bytes)
                notes[#notes + 1] = name .. ":" .. ({ "Success", "Failed" })[status]
                received = bytes
            end
        end
        function get(name, file, md5)
            ResManager.DownloadFile(base .. "/" .. name, md5, name, file or name, note(name))
        end
        function main() ResCache.SetDownloadErrorMsgEnabled(true) end
    )";
};

}  // namespace qel::test
