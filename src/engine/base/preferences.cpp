/*
 * Keeps typed values by string key in one in-memory table and moves them to and from a single
 * binary file. Open remembers the path and fills the table through Decode, the getters and setters
 * work on the table alone, and Save writes it back through Encode. The flag `changed` links the
 * two halves: setters and deletions raise it, and Save writes only while it is up. Open has to
 * come before Save, which writes to the remembered path.
 */
#include "engine/base/preferences.h"

#include "engine/base/bytes.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

#include <map>
#include <variant>

namespace qel::Preferences {
namespace {

using Value = std::variant<int32_t, float, std::string>;
using Table = std::map<std::string, Value>;

constexpr std::string_view Signature = "QELPREF1";

std::string filePath;
Table table;
bool changed = false;

// The layout is the signature, a 32-bit count, then for each entry its key, one type byte and its
// value. The type byte is the alternative's index in Value (0 int32_t, 1 float, 2 string), so
// reordering Value would break stored files, and Decode must change in step.
std::string Encode() {
    ByteWriter writer{std::string(Signature)};
    writer.Write(static_cast<uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
        writer.WriteSized(key);
        writer.Write(static_cast<uint8_t>(value.index()));
        if (const auto* integer = std::get_if<int32_t>(&value)) writer.Write(*integer);
        if (const auto* number = std::get_if<float>(&value)) writer.Write(*number);
        if (const auto* text = std::get_if<std::string>(&value)) writer.WriteSized(*text);
    }
    return std::move(writer.Bytes);
}

// Fills a local table, so a throw half way leaves the shared one untouched.
Table Decode(std::string_view bytes) {
    ByteReader reader(bytes);
    if (reader.Take(Signature.size()) != Signature) throw Failure("it is not a preference store");
    Table decoded;
    for (auto count = reader.Read<uint32_t>(); count > 0; --count) {
        Value& value = decoded[std::string(reader.ReadSized())];
        switch (const auto type = reader.Read<uint8_t>()) {
        case 0: value = reader.Read<int32_t>(); break;
        case 1: value = reader.Read<float>(); break;
        case 2: value = std::string(reader.ReadSized()); break;
        default: throw Failure("a value has the unknown type {}", type);
        }
    }
    return decoded;
}

void SetAside(std::string_view reason) {
    std::string kept = filePath + ".damaged";
    // For 'p' the names tried are 'p.damaged', 'p.damaged2', 'p.damaged3' and so on, so a file
    // kept earlier is not overwritten.
    for (int i = 2; Files::IsFile(kept); ++i) kept = fmt::format("{}.damaged{}", filePath, i);
    Log::Error(fmt::format("Cannot load '{}': {}. It is kept as '{}'.", filePath, reason, kept));
    Files::Move(filePath, kept);
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
    const auto found = table.find(key);
    const T* value = found == table.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void Set(const std::string& key, Value value) {
    // try_emplace gives a new key the default Value, the integer 0. Without `added`, SetInt(key,
    // 0) on a new key would compare equal and not be saved. The comparison covers the type too, so
    // 1 replaced by 1.0f is a change.
    const auto [entry, added] = table.try_emplace(key);
    changed |= added || entry->second != value;
    entry->second = std::move(value);
}

}  // namespace

void Open(const std::string& path) {
    filePath = path;
    table.clear();
    changed = false;
    if (!Files::IsFile(path)) return;
    // A file that cannot be read may be sound, so that failure goes to the caller.
    const std::string bytes = Files::Read(path);
    try {
        table = Decode(bytes);
    } catch (const Failure& failure) {
        SetAside(failure.what());
    }
}

bool Save() {
    if (!changed) return true;
    Log::Guard([] {
        Files::CreateDirectoryOf(filePath);
        Files::Replace(filePath, Encode());
        // Reached only when neither call above threw, so a failed save stays pending and the
        // return value tells of it.
        changed = false;
    });
    return !changed;
}

bool HasKey(const std::string& key) {
    return table.contains(key);
}

int32_t GetInt(const std::string& key, int32_t defaultValue) {
    return Get(key, defaultValue);
}

float GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

void SetInt(const std::string& key, int32_t value) {
    Set(key, value);
}

void SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void DeleteKey(const std::string& key) {
    changed |= table.erase(key) > 0;
}

void DeleteAll() {
    changed |= !table.empty();
    table.clear();
}

}  // namespace qel::Preferences
