/*
 * Fills the stored fields of objects from JSON and copies them between objects, by walking the
 * StoredInfo lists of a class and its bases. Loading follows the names in the JSON and looks each
 * one up, while copying follows the declarations, bases first. A nested struct comes back through
 * ReadStruct or CopyStruct into the same loops. Checking content and collecting references use
 * these paths too, with a null target.
 */
#include "engine/reflect/content.h"

#include "engine/base/failure.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qel {
namespace {

const StoredInfo& FindStored(const ClassInfo& type, const std::string& name) {
    // The search goes from the class to its bases, so a derived field hides a base field of the
    // same name.
    for (const ClassInfo* info = &type; info; info = info->Base) {
        const auto found = std::ranges::find(info->Stored, name, &StoredInfo::Name);
        if (found != info->Stored.end()) return *found;
    }
    throw Failure("{} has no field '{}'", type.Name, name);
}

void LoadField(const ClassInfo& type, const StoredInfo& field, void* self, const Json& value,
               ContentReader& reader) {
    try {
        field.Load(self, value, reader);
    } catch (const Failure& failure) {
        // Each level of nesting puts its own name in front, so a bad member of a struct reads
        // `Outer.field: Inner.member: expected ...`.
        throw Failure("{}.{}: {}", type.Name, field.Name, failure.what());
    }
}

void LoadMembers(const ClassInfo& type, void* self, const Json& fields, ContentReader& reader) {
    if (!fields.IsObject()) detail::ThrowBadContent("the fields of a " + type.Name, fields);
    for (const auto& [name, value] : fields.Members())
        LoadField(type, FindStored(type, name), self, value, reader);
}

void CopyMembers(const ClassInfo& type, void* from, void* to, const CloneMap& copies) {
    if (type.Base) CopyMembers(*type.Base, from, to, copies);
    for (const StoredInfo& field : type.Stored) field.Copy(from, to, copies);
}

}  // namespace

void LoadFields(Object& object, const Json& fields, ContentReader& reader) {
    // A void* forgets its type, so the address passed must be that of the Reflected base, as in
    // CopyFields.
    LoadMembers(object.Class(), static_cast<Reflected*>(&object), fields, reader);
}

void CheckFields(const ClassInfo& type, const Json& fields, ContentReader& reader) {
    // With a null self, a field's Load must read the value without storing it.
    LoadMembers(type, nullptr, fields, reader);
}

void CopyFields(const Object& from, Object& to, const CloneMap& copies) {
    Reflected* source = const_cast<Object*>(&from);
    CopyMembers(from.Class(), source, static_cast<Reflected*>(&to), copies);
}

std::vector<Object*> StoredReferences(const Object& object) {
    std::vector<Object*> references;
    // The map stays empty, so nothing is redirected; Met alone gathers the pointers that are not
    // null, repeated ones included.
    CloneMap none;
    none.Met = &references;
    CopyMembers(object.Class(), static_cast<Reflected*>(const_cast<Object*>(&object)), nullptr, none);
    return references;
}

namespace detail {

void ThrowBadContent(std::string_view expected, const Json& value) {
    throw Failure("expected {}, got {:.60}", expected, value.ToString());
}

Json KeyAsJson(const std::string& name) {
    int64_t number = 0;
    const auto [end, problem] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be a number that fits: "12" becomes 12, while "12a", "" and a number
    // beyond int64_t stay text.
    if (problem == std::errc() && end == name.data() + name.size() && !name.empty()) return Json(number);
    return Json(name);
}

int64_t ReadInteger(const Json& value, double lowest, double highest) {
    // NAN differs from its own trunc, so a value that is no number fails the test below.
    const double number = value.AsNumber().value_or(NAN);
    if (!value.AsInteger() || number != std::trunc(number) || number < lowest || number > highest) {
        ThrowBadContent(fmt::format("a whole number from {:.0f} to {:.0f}", lowest, highest), value);
    }
    return *value.AsInteger();
}

int64_t ReadEnum(const Json& value, const ClassInfo& type) {
    if (value.IsArray() && type.Kind == ClassKind::Flags) {
        int64_t flags = 0;
        // Names and numbers mix: flags of 1 and 4 give 5, and an empty array gives 0.
        for (const Json& flag : value.Elements()) flags |= ReadEnum(flag, type);
        return flags;
    }
    for (const auto& [name, number] : type.Values) {
        if (value.AsString() && *value.AsString() == name) return number;
    }
    if (!value.AsInteger() || !type.Allows(*value.AsInteger()))
        ThrowBadContent("a value of " + type.Name, value);
    return *value.AsInteger();
}

Object* ReadReference(const Json& value, const ClassInfo& type, ContentReader& reader) {
    Object* object = value.IsNull() ? nullptr : reader.Resolve(value, type);
    // A reader that only checks may resolve to null, which passes without a type check.
    if (object && !object->Class().IsA(type)) {
        throw Failure("{} is a {}, not a {}", value.ToString(), object->Class().Name, type.Name);
    }
    return object;
}

void ReadStruct(const Json& value, const ClassInfo& type, void* self, ContentReader& reader) {
    if (!value.IsArray()) return LoadMembers(type, self, value, reader);
    const Json::Array& elements = value.Elements();
    // Only the class's own fields count here, not those of a base. A shorter array leaves the
    // remaining fields as they were.
    if (elements.size() > type.Stored.size()) ThrowBadContent("a " + type.Name, value);
    for (size_t i = 0; i < elements.size(); ++i) LoadField(type, type.Stored[i], self, elements[i], reader);
}

void RemapStruct(const ClassInfo* type, void* self, const CloneMap& copies) {
    // Source and target are the same, so Copy works on the struct in place.
    if (type) CopyMembers(*type, self, self, copies);
}

void CopyStruct(const ClassInfo& type, void* from, void* to, const CloneMap& copies) {
    CopyMembers(type, from, to, copies);
}

}  // namespace detail
}  // namespace qel
