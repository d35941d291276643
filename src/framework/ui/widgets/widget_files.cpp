#include "framework/ui/widgets/widget_files.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "framework/core/qel_def.h"

#include <fmt/format.h>

namespace qel::WidgetTools {

bool IsInsideData(const std::string& fileName) {
    if (fileName.empty() || fileName.front() == '/' || fileName.find('\\') != std::string::npos ||
        fileName.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= fileName.size()) {
        const size_t end = std::min(fileName.find('/', start), fileName.size());
        if (fileName.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool Save(const std::string& fileName, const std::optional<std::string>& bytes) {
    if (!IsInsideData(fileName)) {
        Log::Warning(fmt::format("WidgetTools.Save: '{}' lies outside the data directory", fileName));
        return false;
    }
    const std::string path = QelDef::DataPath() + "/" + fileName;
    try {
        if (!bytes) {
            Files::Delete(path);
            return true;
        }
        Files::CreateDirectoryOf(path);
        Files::Replace(path, *bytes);
        return true;
    } catch (const std::exception& failure) {
        Log::Warning(fmt::format("WidgetTools.Save: '{}' was not saved: {}", fileName, failure.what()));
        return false;
    }
}

std::optional<std::string> Load(const std::string& fileName) {
    if (!IsInsideData(fileName)) return std::nullopt;
    const std::string path = QelDef::DataPath() + "/" + fileName;
    try {
        if (!Files::IsFile(path)) return std::nullopt;
        return Files::Read(path);
    } catch (const std::exception& failure) {
        Log::Warning(fmt::format("WidgetTools.Load: '{}' could not be read: {}", fileName, failure.what()));
        return std::nullopt;
    }
}

}  // namespace qel::WidgetTools
