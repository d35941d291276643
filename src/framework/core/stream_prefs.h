#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The framework's preference store: one table in memory, saved as one file. While it is not `Enabled`, every
/// operation goes to the engine's store instead; `includeOld` brings that store in while it is. Main thread
/// only.
namespace qel::StreamPrefs {

/// Whether the file is in use. The start-up switches it on when the file exists, a failed load off.
extern bool Enabled;

std::string DefaultPath();

/// The table's keys in entry order, enabled or not.
std::vector<std::string> Keys();

/// In these two an empty path stands for the default one.
bool HasStreamPrefsData(const std::string& path = "");

/// Makes `path` the file that Save writes, and answers whether it was read. The path in use is read again
/// only with `reload`. A damaged file is logged, left as it is, and switches the store off.
bool Load(const std::string& path = "", bool reload = false);

/// Replaces the file as a whole. A failure is logged and gives false.
bool Save(bool includeOld = false);

bool HasKey(const std::string& key, bool includeOld = false);

/// Reading a value of the table as another type throws.
int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
std::optional<std::string> GetString(const std::string& key,
                                     const std::optional<std::string>& defaultValue = "",
                                     bool includeOld = false);

/// The table ignores an empty key. The engine's store has no absent strings and takes the empty one.
void SetInt(const std::string& key, int32_t value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::optional<std::string>& value, bool includeOld = false);

void DeleteKey(const std::string& key);
void DeleteAll();

/// Reads the lazy-download record under `key`. One that lacks a field is deleted and gives false.
bool CheckOutVersionPrefs(const std::string& key, std::string& res, std::string& md5, int32_t& size);

}  // namespace qel::StreamPrefs
