#pragma once

#include "engine/base/json.h"
#include "engine/reflect/class_info.h"
#include "engine/reflect/object.h"

#include <limits>
#include <map>
#include <unordered_map>

namespace qel {

/// Knows what the references in a piece of content stand for.
class ContentReader {
public:
    virtual ~ContentReader() = default;

    /// The object that `reference` names. Throws when it is broken; a reader that only checks may give null.
    virtual Object* Resolve(const Json& reference, const ClassInfo& expected) = 0;
};

/// Sets stored fields from the members of a JSON object. Throws a Failure that names the field for an unknown
/// name or a wrong value.
void LoadFields(Object& object, const Json& fields, ContentReader& reader);

/// Reads the same without an object, to find faults and references.
void CheckFields(const ClassInfo& type, const Json& fields, ContentReader& reader);

/// Copies the stored fields between two objects of one class. References to what `copies` holds are
/// redirected.
void CopyFields(const Object& from, Object& to, const CloneMap& copies);

/// The objects that its stored fields refer to.
std::vector<Object*> StoredReferences(const Object& object);

namespace detail {
[[noreturn]] void ThrowBadContent(std::string_view expected, const Json& value);
int64_t ReadInteger(const Json& value, double lowest, double highest);
int64_t ReadEnum(const Json& value, const ClassInfo& type);
Object* ReadReference(const Json& value, const ClassInfo& type, ContentReader& reader);
void ReadStruct(const Json& value, const ClassInfo& type, void* self, ContentReader& reader);
void RemapStruct(const ClassInfo* type, void* self, const CloneMap& copies);
void CopyStruct(const ClassInfo& type, void* from, void* to, const CloneMap& copies);
/// A member name as the value it stands for: a whole number when it reads as one, else the text.
Json KeyAsJson(const std::string& name);
}  // namespace detail

/// How a stored field of type T is read from content, and redirected in a copy.
///
/// An enumeration is a name or a number, and flags may be an array of those. Any other class is a declared
/// struct: an object with some of its fields, or an array with the first few in their order.
template <class T>
struct ContentType {
    static void Read(const Json& json, T& value, ContentReader& reader) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.AsBool()) detail::ThrowBadContent("true or false", json);
            value = *json.AsBool();
        } else if constexpr (std::is_integral_v<T>) {
            using Limits = std::numeric_limits<T>;
            value = static_cast<T>(detail::ReadInteger(json, double(Limits::min()), double(Limits::max())));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.AsNumber()) detail::ThrowBadContent("a number", json);
            value = static_cast<T>(*json.AsNumber());
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(detail::ReadEnum(json, ClassOf<T>()));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.AsString()) detail::ThrowBadContent("a string", json);
            value = *json.AsString();
        } else {
            detail::ReadStruct(json, ClassOf<T>(), &value, reader);
        }
    }
    static void Remap(T& value, const CloneMap& copies) {
        if constexpr (std::is_class_v<T>) detail::RemapStruct(detail::declaredClass<T>, &value, copies);
    }
};

template <class T>
struct ContentType<T*> {
    template <class Holder>
    static void Read(const Json& json, Holder& value, ContentReader& reader) {
        value = static_cast<T*>(detail::ReadReference(json, ClassOf<T>(), reader));
    }
    template <class Holder>
    static void Remap(Holder& value, const CloneMap& copies) {
        if (copies.Met && value) copies.Met->push_back(static_cast<T*>(value));
        const auto copy = copies.find(static_cast<T*>(value));
        if (copy != copies.end()) value = static_cast<T*>(copy->second);
    }
};

template <class T>
struct ContentType<Ref<T>> : ContentType<T*> {};

/// A Shared class that is declared with stored fields is read like a struct into an instance of its own, and a
/// copy gets its own instance too, so that scripts can change one without the other.
template <class T>
requires std::is_base_of_v<Shared, T>
struct ContentType<std::shared_ptr<T>> {
    static void Read(const Json& json, std::shared_ptr<T>& value, ContentReader& reader) {
        if (json.IsNull()) return value.reset();
        auto read = std::make_shared<T>();
        detail::ReadStruct(json, ClassOf<T>(), static_cast<Reflected*>(read.get()), reader);
        value = std::move(read);
    }
    static void Remap(std::shared_ptr<T>& value, const CloneMap& copies) {
        if (!value) return;
        auto copy = std::make_shared<T>();
        detail::CopyStruct(ClassOf<T>(), static_cast<Reflected*>(value.get()),
                           static_cast<Reflected*>(copy.get()), copies);
        value = std::move(copy);
    }
};

template <class T>
struct ContentType<std::vector<T>> {
    static void Read(const Json& json, std::vector<T>& values, ContentReader& reader) {
        if (!json.IsArray()) detail::ThrowBadContent("an array", json);
        values.clear();
        for (const Json& element : json.Elements()) {
            T value{};
            ContentType<T>::Read(element, value, reader);
            values.push_back(std::move(value));
        }
    }
    static void Remap(std::vector<T>& values, const CloneMap& copies) {
        if constexpr (!std::is_arithmetic_v<T>) {
            for (T& value : values) ContentType<T>::Remap(value, copies);
        }
    }
};

/// A map is an object. Its member names are the keys: texts, whole numbers, or the names of an enumeration's
/// values.
template <class Map>
struct MapContentType {
    using Key = typename Map::key_type;

    static void Read(const Json& json, Map& values, ContentReader& reader) {
        if (!json.IsObject()) detail::ThrowBadContent("an object", json);
        values.clear();
        for (const auto& [name, member] : json.Members()) {
            Key key{};
            if constexpr (std::is_same_v<Key, std::string>) {
                key = name;
            } else {
                ContentType<Key>::Read(detail::KeyAsJson(name), key, reader);
            }
            ContentType<typename Map::mapped_type>::Read(member, values[key], reader);
        }
    }
    static void Remap(Map& values, const CloneMap& copies) {
        for (auto& entry : values) ContentType<typename Map::mapped_type>::Remap(entry.second, copies);
    }
};

template <class K, class T, class Less>
struct ContentType<std::map<K, T, Less>> : MapContentType<std::map<K, T, Less>> {};

template <class K, class T, class Hash, class Equal>
struct ContentType<std::unordered_map<K, T, Hash, Equal>>
    : MapContentType<std::unordered_map<K, T, Hash, Equal>> {};

}  // namespace qel
