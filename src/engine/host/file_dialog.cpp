#include "engine/host/file_dialog.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/programs.h"

namespace qel {
namespace {

std::vector<std::string> CommandFor(const OpenFileName& request) {
    std::vector<std::string> command{"zenity", "--file-selection", "--title=" + request.title};
    if (!request.initialDir.empty()) {
        command.push_back("--filename=" + Text::Replace(request.initialDir, "\\", "/") + "/");
    }
    const auto filter = Text::Split(request.filter, std::string_view("\0", 1));
    for (size_t i = 0; i + 1 < filter.size() && !filter[i].empty(); i += 2) {
        command.push_back(
            fmt::format("--file-filter={} | {}", filter[i], Text::Replace(filter[i + 1], ";", " ")));
    }
    return command;
}

/// False when there is no room for the text and its final NUL.
bool Fill(std::string& buffer, int32_t size, std::string_view text) {
    if (std::ssize(text) >= size) return false;
    buffer = text;
    buffer.resize(static_cast<size_t>(size));
    return true;
}

}  // namespace

bool ShowOpenFileDialog(OpenFileName& request) {
    constexpr int Cancelled = 1;
    try {
        auto [status, path] = RunProgram(CommandFor(request));
        if (status == Cancelled) return false;
        if (status != 0) throw Failure("'zenity' ended with status {}", status);
        if (path.ends_with('\n')) path.pop_back();
        if (!Fill(request.file, request.maxFile, path)) throw Failure("the path '{}' is too long", path);
        Fill(request.fileTitle, request.maxFileTitle, path.substr(path.rfind('/') + 1));
        return !path.empty();
    } catch (const Failure& failure) {
        Log::Warning(fmt::format("The file dialog counts as cancelled: {}.", failure.what()));
        return false;
    }
}

}  // namespace qel
