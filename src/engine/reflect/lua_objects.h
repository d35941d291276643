#pragma once

#include "engine/reflect/class_info.h"
#include "engine/reflect/lua_link.h"
#include "engine/reflect/object.h"

/// How instances of declared classes look in Lua: one userdata for each.
namespace qel::Lua {

struct Box {
    static constexpr uint64_t Signature = 0x51'65'6C'42'6F'78'9E'37;

    uint64_t Mark = Signature;
    const ClassInfo* Class = nullptr;
    Reflected* Instance = nullptr;     ///< Null once the object was destroyed.
    std::shared_ptr<Reflected> Owner;  ///< Of a Shared, or of a destroyed object that still answers.
    char LastName[40] = {};
};

/// Null for any other value.
inline Box* ToBox(lua_State* L, int index) {
    auto* box = static_cast<Box*>(lua_touserdata(L, index));
    return box && lua_objlen(L, index) == sizeof(Box) && box->Mark == Box::Signature ? box : nullptr;
}

/// "destroyed Transform 'hero'"
std::string DescribeDestroyed(const Box& box);

/// For a value that is no live instance: throws, unless it is a destroyed one that still answers.
Reflected& GetRemains(lua_State* L, int index, const ClassInfo& type);

inline Reflected& GetInstance(lua_State* L, int index, const ClassInfo& type) {
    const Box* box = ToBox(L, index);
    if (!box || !box->Instance || !box->Class->IsA(type)) return GetRemains(L, index, type);
    return *box->Instance;
}

/// Null and destroyed objects become nil.
void PushInstance(lua_State* L, const Object* object);
void PushInstance(lua_State* L, const Shared* shared);

/// Tells the object's userdata, if it has one, that the object is gone.
void Forget(const std::shared_ptr<Object>& object);

void OpenObjects(lua_State* L);
void CloseObjects();

}  // namespace qel::Lua
