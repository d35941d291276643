#pragma once

#include <cstdint>
#include <string>

/// The engine's key-value store. Main thread only. Changes reach the disk with Save, which the engine also
/// calls on pausing and quitting. A read gives its default when the key is missing or holds another type.
namespace qel::Preferences {

/// Loads the store from its file. A damaged file is logged and kept under another name; the store starts
/// empty.
void Open(const std::string& path);

/// Replaces the file as a whole when anything changed. A failure is logged and gives false.
bool Save();

bool HasKey(const std::string& key);
int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int32_t value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
void DeleteAll();

}  // namespace qel::Preferences
