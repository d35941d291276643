#pragma once

#include <optional>
#include <string>

/// The toolkit's small files, kept in the data directory.
namespace qel::WidgetTools {

/// Writes the bytes to the data directory's file of that name, as a whole or not at all; without bytes,
/// deletes it. False, with a warning, for a name that would leave the data directory or a failed write.
bool Save(const std::string& fileName, const std::optional<std::string>& bytes);

/// The file's bytes, or none when it does not exist or the name would leave the data directory.
std::optional<std::string> Load(const std::string& fileName);

/// Whether the name stays inside the data directory: relative, and without a ".." part.
bool IsInsideData(const std::string& fileName);

}  // namespace qel::WidgetTools
