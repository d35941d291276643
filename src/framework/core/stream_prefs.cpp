/*
 * Keeps typed preferences in a table in memory and turns that table into one file and back. Load
 * chooses the path and fills the table, the getters and setters work on the table, and Save writes
 * it to the path that Load chose. With the store off, most of the same functions pass the call to
 * the engine's `Preferences`. The table, the path and the set of failed files are globals without
 * a lock, shared by all calls.
 */
#include "framework/core/stream_prefs.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "framework/core/json_utils.h"
#include "framework/core/preference_file.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"

#include <set>

namespace qel::StreamPrefs {
namespace {

using String = PreferenceTable::String;
using Value = PreferenceTable::Value;

PreferenceTable dictionary;
// Empty until the first Load with the store on; Save refuses to write the table while it is.
std::string pathInUse;
std::set<std::string> unloadedFiles;  // Those whose last load failed, so that the table lacks what they hold.

std::string OrDefault(const std::string& path) {
    return path.empty() ? DefaultPath() : path;
}

std::string_view KindOf(const Value& value) {
    // Indexed by the variant's alternative, so the order must match that of `Value`: 0 integer, 1
    // float, 2 string.
    constexpr std::string_view Kinds[] = {"an integer", "a float", "a string"};
    return Kinds[value.index()];
}

/// Null when the table lacks the key.
template <class T>
const T* Find(const std::string& key) {
    const Value* value = dictionary.Find(key);
    if (value && !std::holds_alternative<T>(*value)) {
        throw Failure("the preference '{}' is {}, not {}", key, KindOf(*value), KindOf(T()));
    }
    // `get_if` on a null pointer gives null, so a missing key needs no branch of its own.
    return std::get_if<T>(value);
}

void Store(const std::string& key, Value value) {
    if (!key.empty()) dictionary.Set(key, std::move(value));
}

std::optional<std::string> GetOldString(const std::string& key,
                                        const std::optional<std::string>& defaultValue) {
    // Asked first because the engine's getter takes plain text as its default; an absent default
    // would come back as empty text.
    if (!Preferences::HasKey(key)) return defaultValue;
    return Preferences::GetString(key, defaultValue.value_or(""));
}

/// A script may switch the store on again after a failed load. Its save must not destroy the only copy.
void SetAsideIfUnloaded() {
    if (unloadedFiles.contains(pathInUse) && Files::IsFile(pathInUse)) {
        Files::Move(pathInUse, pathInUse + ".damaged");
    }
    // Comes after the move: when that throws, the mark stays, and the next save tries again before
    // it writes over the file.
    unloadedFiles.erase(pathInUse);
}

bool SaveFile() {
    try {
        SetAsideIfUnloaded();
        Files::CreateDirectoryOf(pathInUse);
        Files::Replace(pathInUse, PreferenceFile::Encode(dictionary));
        return true;
    } catch (const Failure& failure) {
        QelLog::Error("StreamPrefs.Save", failure.what());
        return false;
    }
}

}  // namespace

bool Enabled = false;

std::string DefaultPath() {
    return QelDef::StreamPrefsPath() + "Data";
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    keys.reserve(dictionary.Size());
    dictionary.ForEach([&](const std::string& key, const Value&) { keys.push_back(key); });
    return keys;
}

bool HasStreamPrefsData(const std::string& path) {
    return Files::IsFile(OrDefault(path));
}

bool Load(const std::string& path, bool reload) {
    if (!Enabled) return false;
    const std::string wanted = OrDefault(path);
    if (wanted == pathInUse && !reload) return false;
    // Set before the file is looked for, so that Save can create one that does not exist yet. In
    // that case the table keeps its entries.
    pathInUse = wanted;
    if (!Files::IsFile(wanted)) return false;
    try {
        // Decoding ends before the assignment begins, so a damaged file leaves the earlier table
        // whole.
        dictionary = PreferenceFile::Decode(Files::Read(wanted));
        unloadedFiles.erase(wanted);
        return true;
    } catch (const Failure& failure) {
        unloadedFiles.insert(wanted);
        Enabled = false;
        QelLog::Error("StreamPrefs.Load", fmt::format("cannot load '{}': {}", wanted, failure.what()));
        return false;
    }
}

bool Save(bool includeOld) {
    if (!Enabled) return Preferences::Save();
    if (pathInUse.empty()) {
        Log::Message("Save StreamPrefs Fail!(Empty path)");
        return false;
    }
    const bool saved = SaveFile();
    // The file's result is tested last, so that the engine's store is saved even when the file
    // failed.
    return (!includeOld || Preferences::Save()) && saved;
}

bool HasKey(const std::string& key, bool includeOld) {
    if (Enabled && dictionary.Find(key)) return true;
    return (!Enabled || includeOld) && Preferences::HasKey(key);
}

int32_t GetInt(const std::string& key, int32_t defaultValue) {
    if (!Enabled) return Preferences::GetInt(key, defaultValue);
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
    if (!Enabled) return Preferences::GetFloat(key, defaultValue);
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::optional<std::string> GetString(const std::string& key, const std::optional<std::string>& defaultValue,
                                     bool includeOld) {
    if (const String* text = Enabled ? Find<String>(key) : nullptr) {
        // A stored null is an entry without text. It gives the absent value, not the default, and
        // hides the engine's entry.
        return *text ? std::optional(**text) : std::nullopt;
    }
    return !Enabled || includeOld ? GetOldString(key, defaultValue) : defaultValue;
}

void SetInt(const std::string& key, int32_t value) {
    Enabled ? Store(key, value) : Preferences::SetInt(key, value);
}

void SetFloat(const std::string& key, float value) {
    Enabled ? Store(key, value) : Preferences::SetFloat(key, value);
}

void SetString(const std::string& key, const std::optional<std::string>& value, bool includeOld) {
    if (Enabled) Store(key, value ? std::make_shared<const std::string>(*value) : nullptr);
    // With the store on, an empty key is dropped here just as `Store` drops it. The engine
    // receives an absent text as an empty one.
    if (!Enabled || (includeOld && !key.empty())) Preferences::SetString(key, value.value_or(""));
}

void DeleteKey(const std::string& key) {
    Enabled ? dictionary.Remove(key) : Preferences::DeleteKey(key);
}

void DeleteAll() {
    Enabled ? dictionary.Clear() : Preferences::DeleteAll();
}

bool CheckOutVersionPrefs(const std::string& key, std::string& res, std::string& md5, int32_t& size) {
    // Cleared first, so that a record without `size` gives two empty texts and 0, whatever the
    // caller passed in.
    res = md5 = "";
    size = 0;
    const Json record = JsonUtils::DecodeOrNull(GetString(key).value_or(""));
    if (record["res"].IsNull() || record["md5"].IsNull() || record["size"].IsNull()) {
        DeleteKey(key);
        return false;
    }
    res = JsonUtils::TextOf(record["res"]);
    md5 = JsonUtils::TextOf(record["md5"]);
    size = JsonUtils::IntegerOf(record["size"]);
    return true;
}

}  // namespace qel::StreamPrefs
