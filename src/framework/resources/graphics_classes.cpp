/*
 * Declares the graphics side of the resource system to the script and content layers: shader maps
 * and cache, sprite atlases, the ResCache calls that attach assets to objects, and screen capture.
 * Two conversions come first, one that reads camera tables with holes and one that reads an atlas
 * written in place. They have to stand before the declarations that use them.
 * DeclareGraphicsResourceClasses is the entry point and runs the helpers in turn.
 */
#include "engine/reflect/classes.h"
#include "framework/resources/attach/graphics_calls.h"
#include "framework/resources/capture_utils.h"
#include "framework/resources/resource_classes.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

/// A table of cameras, in which some may be nil or destroyed.
struct CameraSlots : CaptureUtils::Cameras {};

}  // namespace

// CameraSlots is a type of its own so that only functions naming it get this tolerant reading;
// other camera arrays keep the base conversion.
template <>
struct Lua::Type<CameraSlots> : Type<CaptureUtils::Cameras> {
    // Compacts the table and keeps its order: cameras at 1 and 3 come out as two neighbours, with
    // no gap for 2. The index must be absolute, because the pushed keys would shift a negative
    // one.
    static CameraSlots Get(lua_State* L, int index) {
        if (!lua_istable(L, index)) ThrowMismatch(L, index, Name());
        const StackScope scope(L);
        // The length of a table with holes may end at any of them.
        std::map<lua_Integer, Ref<Camera>> slots;
        for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1)) {
            // Tests the key's real type, since lua_tointeger would also accept a string such as
            // "2". Named entries are skipped, not refused.
            if (lua_type(L, -2) != LUA_TNUMBER) continue;
            try {
                // lua_next visits keys in no fixed order, so the map sorts them by position. The
                // value lies on top of the stack, and lua_gettop names it by an absolute index.
                slots[lua_tointeger(L, -2)] = Type<ResCache::Target<Camera>>::Get(L, lua_gettop(L));
            } catch (const BadValue& problem) {
                // Raised again with the element's position, so that the script's author learns
                // which camera was wrong.
                detail::ThrowBadElement(index, lua_tointeger(L, -2), problem);
            }
        }
        CameraSlots cameras;
        for (const auto& [position, camera] : slots) cameras.push_back(camera);
        return cameras;
    }
};

/// Content spells an atlas out in its place. Copies of the component share it.
template <>
struct ContentType<std::shared_ptr<SpriteAtlas>> {
    // Makes a new atlas for each read, so an atlas that the pointer shared with others before is
    // not overwritten.
    static void Read(const Json& json, std::shared_ptr<SpriteAtlas>& atlas, ContentReader& reader) {
        atlas = std::make_shared<SpriteAtlas>();
        detail::ReadStruct(json, ClassOf<SpriteAtlas>(), static_cast<Reflected*>(atlas.get()), reader);
    }
    static void Remap(std::shared_ptr<SpriteAtlas>& atlas, const CloneMap& copies) {
        // A null atlas has nothing to remap. The cast to Reflected gives the helpers the base
        // pointer they work on, along with the class that describes the members.
        if (atlas) detail::RemapStruct(&ClassOf<SpriteAtlas>(), static_cast<Reflected*>(atlas.get()), copies);
    }
};

namespace {

using Name = const std::string&;

// Parameters with defaults, shared so that one name has the same default in the declarations that
// use it.
const Arg noCallback("callback", nullptr), normal("option", 0), zoff("zoff", false), zwrite("zwrite", false);
// A script that leaves the order out passes this marker on to the sprite calls instead of a real
// sorting order.
const Arg keepOrder("sortingOrder", MulSpriteAtlas::KeepSortingOrder);

void DeclareShaderCache(Classes& classes) {
    classes.Add<ShaderMap, Component>("ShaderMap")
        .WithoutGlobal()
        .Stored<&ShaderMap::shaderNames>("shaderNames")
        .Stored<&ShaderMap::shaderPaths>("shaderPaths");
    classes.Static("ShaderCache")
        .Function<&ShaderCache::Initialize>("Initialize")
        .Function<&ShaderCache::LoadShaders>("LoadShaders", "bundleName")
        .Function<&ShaderCache::LoadShader>("LoadShader", "shaderName")
        .Function<&ShaderCache::Clear>("Clear");
    // Gives scripts a second name for the same function: ResManager.PreloadShaders runs
    // ShaderCache::Initialize.
    classes.Static("ResManager").Function<&ShaderCache::Initialize>("PreloadShaders");
}

// Scripts pass the option as any number.
void DeclareAtlases(Classes& classes) {
    classes.Add<SpriteAtlas>("SpriteAtlas")
        .WithoutGlobal()
        .Stored<&SpriteAtlas::material>("material")
        .Stored<&SpriteAtlas::clipMaterial>("clipMaterial")
        .Stored<&SpriteAtlas::zOffMaterial>("zOffMaterial")
        .Stored<&SpriteAtlas::mSprites>("mSprites");
    // Unlike the plain stored members of SpriteAtlas, mAtlases goes through a getter and a setter.
    // The lambdas take the option as an integer and cast it, and their names must follow the order
    // of the parameters after self.
    classes.Add<MulSpriteAtlas, Component>("MulSpriteAtlas")
        .Field<&MulSpriteAtlas::GetAtlases, &MulSpriteAtlas::SetAtlases>("mAtlases")
        .Method<&MulSpriteAtlas::GetSpriteAtlas>("GetSpriteAtlas", "name")
        .Method<&MulSpriteAtlas::GetSprite>("GetSprite", "name")
        .Method<[](MulSpriteAtlas& self, Name name, int32_t option, bool zoff, bool zwrite) {
            return self.GetMaterial(name, static_cast<SpriteOption>(option), zoff, zwrite);
        }>("GetMaterial", "name", normal, zoff, zwrite)
        .Method<[](MulSpriteAtlas& self, SpriteRenderer& renderer, Name name, int32_t option, int32_t order,
                   bool zoff, bool zwrite) {
            self.SetSprite(renderer, name, static_cast<SpriteOption>(option), order, zoff, zwrite);
        }>("SetSprite", "renderer", "name", normal, keepOrder, zoff, zwrite);
}

void DeclareAttachCalls(Classes& classes) {
    using namespace ResCache;
    const Arg asGroup("downloadAsGroup", false);
    // The names bind by position. SetSpriteAsync names its option without a default, whereas
    // SetSprite falls back to 0. SetMaterial is declared twice under one name, for a renderer and
    // for a widget, and the casts pick the C++ overload, which its bare address would leave
    // ambiguous.
    classes.Static("ResCache")
        .Function<&SetSprite>("SetSprite", "spriteRenderer", "path", "name", normal, keepOrder, zoff, zwrite)
        .Function<&SetSpriteAsync>("SetSpriteAsync", "spriteRenderer", "path", "name", "option", noCallback,
                                   asGroup, keepOrder, zoff, zwrite)
        .Function<&GetMulSpriteAtlas>("GetMulSpriteAtlas", "holder", "path")
        .Function<&GetMulSpriteAtlasAsync>("GetMulSpriteAtlasAsync", "holder", "path", noCallback, asGroup)
        .Function<&AddPostProcessing>("AddPostProcessing", "parent", "path")
        .Function<&AddPostProcessingAsync>("AddPostProcessingAsync", "parent", "path", noCallback)
        .Function<static_cast<Material* (*)(Target<Renderer>, Name)>(&SetMaterial)>("SetMaterial", "renderer",
                                                                                    "path")
        .Function<static_cast<Material* (*)(Target<Widget>, Name)>(&SetMaterial)>("SetMaterial", "uiWidget",
                                                                                  "path")
        .Function<&LoadInstanceMaterial>("LoadInstanceMaterial", "go", "path")
        .Function<&LoadTexture>("LoadTexture", "go", "path")
        .Function<&LoadTextureAsync>("LoadTextureAsync", "go", "path", noCallback)
        .Function<&LoadRenderTexture>("LoadRenderTexture", "go", "path")
        .Function<&LoadCubemap>("LoadCubemap", "go", "path")
        .Function<&LoadVideoClip>("LoadVideoClip", "go", "path")
        .Function<&SetCubemapAsync>("SetCubemapAsync", "go", "path", noCallback)
        .Function<&LoadMeshes>("LoadMeshes", "go", "path")
        .Function<&LoadMeshesAsync>("LoadMeshesAsync", "go", "path", noCallback);
}

// The function is a template argument so that the lambda can name it without capturing anything,
// as a lambda that is itself a template argument must. Taking CameraSlots selects the tolerant
// table reading, and the result passes on as its base type.
template <auto Capture>
void DeclareCapture(Classes& classes, const char* name) {
    classes.Static("CaptureUtils")
        .Function<[](Rect rect, const CameraSlots& cameras, int32_t depthBits, Name file,
                     CaptureUtils::Callback callback) { Capture(rect, cameras, depthBits, file, callback); }>(
            name, "rect", "cameras", "depthBits", "name", noCallback);
}

}  // namespace

void DeclareGraphicsResourceClasses(Classes& classes) {
    DeclareShaderCache(classes);
    DeclareAtlases(classes);
    DeclareAttachCalls(classes);
    // Each format adds one function to the same CaptureUtils table.
    DeclareCapture<&CaptureUtils::CaptureJPG>(classes, "CaptureJPG");
    DeclareCapture<&CaptureUtils::CapturePNG>(classes, "CapturePNG");
}

}  // namespace qel
