/*
 * Registers shader components, the lightmap record and a set of drawing helpers with the
 * reflection registry, so that scripts can reach them by name. DeclareMaterialParameterClasses is
 * the entry point and runs the two halves, first the component and record types with their stored
 * fields, then the functions. Some helpers forward to code declared elsewhere, while those that
 * handle Lua tables are written here and work directly on the Lua stack.
 */
#include "engine/gfx/lifetime.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/reflect/classes.h"
#include "framework/render/material_parameters.h"
#include "framework/render/render_classes.h"
#include "framework/render/render_helpers.h"

namespace qel {
namespace {

// The quoted names are separate from the C++ members: renaming a member leaves its outside name as
// it was, while changing a string changes what the outside has to use.
void DeclareComponents(Classes& classes) {
    classes.Add<EnableGlobalKeyword, Component>("EnableGlobalKeyword")
        .WithoutGlobal()
        .Stored<&EnableGlobalKeyword::Keywords>("Keywords");
    classes.Add<EnableKeyword, Component>("EnableKeyword")
        .WithoutGlobal()
        .Stored<&EnableKeyword::Renderer>("Renderer")
        .Stored<&EnableKeyword::Keywords>("Keywords");
    // The six public settings are listed, but not the private value block, which OnEnable fills
    // again from these settings.
    classes.Add<GPUEffect, Component>("GPUEffect")
        .WithoutGlobal()
        .Stored<&GPUEffect::alphaScale>("alphaScale")
        .Stored<&GPUEffect::totalFrame>("totalFrame")
        .Stored<&GPUEffect::uvOffset>("uvOffset")
        .Stored<&GPUEffect::texWidth>("texWidth")
        .Stored<&GPUEffect::frameRate>("frameRate")
        .Stored<&GPUEffect::renderer>("renderer");
    // It has no stored fields, because its material list is gathered from the renderer in Start.
    classes.Add<ShaderPropertiesUpdator, Component>("ShaderPropertiesUpdator");
    classes.Add<HairMaterialMirror, Component>("HairMaterialMirror")
        .WithoutGlobal()
        .Stored<&HairMaterialMirror::AllBlendPassMat>("AllBlendPassMat")
        .Stored<&HairMaterialMirror::BackBlendPassMat>("BackBlendPassMat")
        .Stored<&HairMaterialMirror::FrontBlendPassMat>("FrontBlendPassMat");
    // A plain record and not a component, so no base class is given.
    classes.Add<RendererRef>("RendererRef")
        .WithoutGlobal()
        .Stored<&RendererRef::RendererIndex>("RendererIndex")
        .Stored<&RendererRef::LightmapIndex>("LightmapIndex")
        .Stored<&RendererRef::LightmapOffsetScale>("LightmapOffsetScale")
        .Stored<&RendererRef::RendererName>("RendererName")
        .Stored<&RendererRef::RendererPath>("RendererPath");
}

// The colour space is set as a flag after creation; the creating call itself gets only size,
// format and mip choice.
Texture2D& CreateTexture2D(int width, int height, TextureFormat format, bool mipMap, bool linear) {
    Texture2D& texture = ScriptAssets::Create<Texture2D>(width, height, format, mipMap);
    texture.IsLinear = linear;
    return texture;
}

/// Lists and arrays are sequence tables. The capacity is only a hint.
LuaTable CreateList(uint32_t capacity) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    // The cap keeps a huge hint from reserving memory up front and keeps the cast to int in range:
    // 3000000000 becomes 1048576. The table can still grow past it.
    lua_createtable(L, static_cast<int>(std::min(capacity, 1u << 20)), 0);
    // The handle is made from the stack top, so nothing may be pushed between creating the table
    // and this line.
    return LuaTable(L, -1);
}

/// `index` counts from 0. The element is replaced, since scripts may have put one value in many places.
template <class Value, class... Numbers>
void SetArrayValue(const LuaTable& array, int32_t index, Numbers... numbers) {
    if (!array) throw Failure("the array is missing");
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    array.Push(L);
    const size_t size = lua_objlen(L, -1);
    // Existing elements can be replaced but none appended: with a size of 3, indices 0 to 2 pass,
    // while 3 and -1 throw.
    if (index < 0 || size_t(index) >= size) throw Failure("an array of {} has no index {}", size, index);
    Lua::Push(L, Value{numbers...});
    // Lua sequences start at 1, so index 0 goes to slot 1. The array lies at -2 because the new
    // value was pushed above it, and the call pops that value.
    lua_rawseti(L, -2, index + 1);
}

void DeclareHelpers(Classes& classes) {
    classes.Extend<SpriteRenderer>().Method<&SpriteRendererExt::EnableLightProbe>("EnableLightProbe",
                                                                                  "enable");
    // One CreateList serves both list names, since a Lua table has no element type. The float
    // lists in the SetArrayValue instantiations fix how many numbers a script passes, three for
    // Vector3, two for Vector2 and four for Color, and must agree with the parameter names that
    // follow.
    classes.Static("QelUtils")
        .Function<&QelUtils::CreateMaterialWithShader>("CreateMaterialWithShader", "shaderName")
        .Function<&CreateTexture2D>("CreateTexture2D", "width", "height",
                                    Arg("format", TextureFormat::RGBA32), Arg("mipMap", false),
                                    Arg("linear", false))
        .Function<[](const Texture2D& texture) { return texture.ToImage().EncodePng(); }>("EncodeToPNG",
                                                                                          "texture")
        .Function<&CreateList>("CreateColorList", "capacity")
        .Function<&CreateList>("CreateVector2List", "capacity")
        .Function<&QelUtils::CreatePlane>("CreatePlane", "width", "height", "pivotX", "pivotZ", "uvRect",
                                          "color")
        .Function<&SetArrayValue<Vector3, float, float, float>>("SetArrayVector3Value", "array", "index", "x",
                                                                "y", "z")
        .Function<&SetArrayValue<Vector2, float, float>>("SetArrayVector2Value", "array", "index", "x", "y")
        .Function<&SetArrayValue<Color, float, float, float, float>>("SetArrayColorValue", "array", "index",
                                                                     "r", "g", "b", "a")
        .Function<&QelUtils::SetMeshDatas>("SetMeshDatas", "mesh", "vertices", "uv", "colors", "triangles")
        .Function<[](Renderer& renderer, ShadowCastingMode mode) { renderer.ShadowCasting = mode; }>(
            "SetRendererShadowCastingMode", "renderer", "mode");
}

}  // namespace

// The only function here visible to other translation units; the two it calls are in the unnamed
// namespace.
void DeclareMaterialParameterClasses(Classes& classes) {
    DeclareComponents(classes);
    DeclareHelpers(classes);
}

}  // namespace qel
