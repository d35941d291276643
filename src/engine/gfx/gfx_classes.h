#pragma once

#include "engine/gfx/shader_id.h"
#include "engine/reflect/classes.h"

namespace qel {

class Mesh;

void DeclareGfxClasses(Classes& classes);

/// Its parts, in their order.
void DeclareTextureClasses(Classes& classes);
void DeclareMaterialClasses(Classes& classes);
void DeclareMeshClasses(Classes& classes);
void DeclareRendererClasses(Classes& classes);
void DeclareViewClasses(Classes& classes);
void DeclareBakedLightingClasses(Classes& classes);

/// Throws for a script's index that the mesh does not have.
void RequireSubMesh(const Mesh& mesh, int subMesh);

/// Scripts give a name, or the number that Shader.PropertyToId gave for it.
template <>
struct Lua::Type<ShaderId> : Lua::Type<std::string_view> {
    static bool Is(lua_State* L, int index) { return lua_isstring(L, index); }
    static ShaderId Get(lua_State* L, int index) {
        if (Type<int>::Is(L, index)) return ShaderId::FromNumber(Type<int>::Get(L, index));
        return Type<std::string_view>::Get(L, index);
    }
    static void Push(lua_State* L, ShaderId id) { Type<std::string_view>::Push(L, id.Name()); }
};

template <>
struct ContentType<ShaderId> {
    static void Read(const Json& json, ShaderId& id, ContentReader& reader) {
        std::string name;
        ContentType<std::string>::Read(json, name, reader);
        id = name;
    }
    static void Remap(ShaderId&, const CloneMap&) {}
};

/// The accessors of one member of a struct that an object hands out and takes back whole.
template <class T, auto Read, auto Write, auto Member>
struct PartOf {
    static auto Get(const T& object) { return (object.*Read)().*Member; }
    static void Set(T& object, decltype(Get(std::declval<T&>())) value) {
        auto whole = (object.*Read)();
        whole.*Member = value;
        (object.*Write)(whole);
    }
};

}  // namespace qel
