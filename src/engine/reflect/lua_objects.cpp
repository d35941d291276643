#include "engine/reflect/lua_objects.h"

#include "engine/reflect/lua_binder.h"

namespace qel::Lua {
namespace {

/// An Object keeps its userdata alive, so that it stays the same table key for as long as the object lives.
struct Anchor {
    Box* Userdata = nullptr;
    int Reference = LUA_NOREF;
};
std::vector<Anchor> anchorsBySlot;

/// A weak table from the address of each Shared to its userdata.
int sharedBoxes = LUA_NOREF;

Box& PushBox(lua_State* L, const Reflected& instance) {
    const ClassInfo& type = instance.Class();
    Box* box = new (lua_newuserdata(L, sizeof(Box)))
        Box{.Class = &type, .Instance = const_cast<Reflected*>(&instance)};
    PushMetatable(L, type);
    lua_setmetatable(L, -2);
    return *box;
}

}  // namespace

std::string DescribeDestroyed(const Box& box) {
    return fmt::format("destroyed {} '{}'", box.Class->Name, box.LastName);
}

Reflected& GetRemains(lua_State* L, int index, const ClassInfo& type) {
    const Box* box = ToBox(L, index);
    if (box && box->Owner && box->Class == &type) return *box->Owner;
    if (box && box->Class->IsA(type)) throw BadValue(index, " is the " + DescribeDestroyed(*box));
    ThrowMismatch(L, index, type.Name);
}

void PushInstance(lua_State* L, const Object* object) {
    // Without a link, the caller is a finalizer of the state that is being closed.
    if (!object || !object->IsAlive() || !State()) return lua_pushnil(L);
    const uint32_t slot = object->Slot();
    if (slot >= anchorsBySlot.size()) anchorsBySlot.resize(size_t{slot} + 1);
    if (anchorsBySlot[slot].Userdata) return lua_rawgeti(L, LUA_REGISTRYINDEX, anchorsBySlot[slot].Reference);

    Box& box = PushBox(L, *object);
    // The allocation may have run a finalizer that pushed or destroyed this very object.
    if (!object->IsAlive() || anchorsBySlot[slot].Userdata) {
        lua_pop(L, 1);
        return PushInstance(L, object);
    }
    lua_pushvalue(L, -1);
    anchorsBySlot[slot] = {&box, luaL_ref(L, LUA_REGISTRYINDEX)};
}

void PushInstance(lua_State* L, const Shared* shared) {
    if (!shared || !State()) return lua_pushnil(L);
    auto* instance = const_cast<Shared*>(shared);
    lua_rawgeti(L, LUA_REGISTRYINDEX, sharedBoxes);
    lua_pushlightuserdata(L, instance);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        auto owner = instance->shared_from_this();
        PushBox(L, *instance).Owner = std::move(owner);
        lua_pushlightuserdata(L, instance);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

void Forget(const std::shared_ptr<Object>& object) {
    if (object->Slot() >= anchorsBySlot.size() || !anchorsBySlot[object->Slot()].Userdata) return;
    const Anchor anchor = std::exchange(anchorsBySlot[object->Slot()], {});
    anchor.Userdata->Instance = nullptr;
    if (anchor.Userdata->Class->AnswersWhenDestroyed) anchor.Userdata->Owner = object;
    object->Name().copy(anchor.Userdata->LastName, sizeof(Box::LastName) - 1);
    luaL_unref(State(), LUA_REGISTRYINDEX, anchor.Reference);
}

void OpenObjects(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    sharedBoxes = luaL_ref(L, LUA_REGISTRYINDEX);
}

void CloseObjects() {
    anchorsBySlot.clear();
}

}  // namespace qel::Lua
