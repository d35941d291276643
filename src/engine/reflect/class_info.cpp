/*
 * Keeps the declared classes and finds them by name or by the C++ type of an instance. Declare
 * appends to the list and indexes the name, while Nearest fills a cache from the list that the
 * next Declare empties.
 */
#include "engine/reflect/class_info.h"

#include "engine/base/failure.h"
#include "engine/reflect/object.h"

#include <algorithm>
#include <typeindex>

namespace qel {
namespace {

// A deque leaves its elements in place when it grows at the end, so the pointers and name views in
// the maps stay valid.
std::deque<ClassInfo> classes;
std::unordered_map<std::string_view, const ClassInfo*> classesByName;
std::unordered_map<std::type_index, const ClassInfo*> nearestByType;

}  // namespace

Object& ClassInfo::Create() const {
    if (!Factory) throw Failure("a {} cannot be created from its class alone", Name);
    return Factory();
}

const ContentCallInfo* ClassInfo::FindContentCall(std::string_view name) const {
    for (const ClassInfo* info = this; info; info = info->Base) {
        const auto found = std::ranges::find(info->ContentCalls, name, &ContentCallInfo::Name);
        if (found != info->ContentCalls.end()) return &*found;
    }
    return nullptr;
}

bool ClassInfo::Allows(int64_t value) const {
    if (Kind == ClassKind::Enum)
        return std::ranges::any_of(Values, [&](auto& v) { return v.second == value; });
    // Clears the known bits: with flags 1 and 4, 5 leaves 0 and passes, while 6 leaves 2 and
    // fails. A value of 0 passes.
    for (const auto& flag : Values) value &= ~flag.second;
    return value == 0;
}

const std::deque<ClassInfo>& ClassInfo::All() {
    return classes;
}

const ClassInfo* ClassInfo::Find(std::string_view name) {
    const auto found = classesByName.find(name);
    return found == classesByName.end() ? nullptr : found->second;
}

const ClassInfo& ClassInfo::Nearest(const Reflected& instance) {
    // A reference into the cache, so the search below stores its result there. It runs from the
    // newest class back, which meets a derived class before its base.
    const ClassInfo*& nearest = nearestByType[typeid(instance)];
    for (auto info = classes.rbegin(); !nearest && info != classes.rend(); ++info) {
        if (info->IsInstance && info->IsInstance(instance)) nearest = &*info;
    }
    if (!nearest) detail::ThrowUndeclared(typeid(instance));
    return *nearest;
}

ClassInfo& ClassInfo::Declare(std::string name, ClassKind kind) {
    if (Find(name)) throw Failure("the class {} is declared twice", name);
    ClassInfo& info = classes.emplace_back(ClassInfo{std::move(name), kind});
    // The key views the stored name, as the argument has been moved from.
    classesByName[info.Name] = &info;
    // The new class may be nearer to a type than the cached answer.
    nearestByType.clear();
    return info;
}

void detail::ThrowUndeclared(const std::type_info& type) {
    throw Failure("the C++ type {} has no class declaration", type.name());
}

}  // namespace qel
