/*
 * Supplies the steps that put graphics assets on their targets and passes them to the shared
 * attach templates. Sprites and atlases come from a template object, whose MulSpriteAtlas does the
 * work. Some calls hand out the loaded asset itself, others a copy that can be changed alone.
 * Unless a step declines the binding or throws, the target's object holds the reference.
 */
#include "framework/resources/attach/graphics_calls.h"

#include "engine/gfx/lifetime.h"
#include "engine/gfx/settings.h"
#include "engine/pipeline/volume.h"

namespace qel::ResCache {
namespace {

// The atlas is the template's own component and not a copy, so it is there only as long as the
// loader keeps the template.
MulSpriteAtlas* AtlasOf(SceneObject&, SceneObject& original, Binding&) {
    return original.GetComponent<MulSpriteAtlas>();
}

// The step captures by value because an async load runs it after SetSpriteAsync has returned, when
// a reference to `name` could dangle.
auto PutSprite(const std::string& name, int32_t option, int32_t sortingOrder, bool zoff, bool zwrite) {
    return [=](SpriteRenderer& renderer, SceneObject& original, Binding&) {
        auto* atlas = original.GetComponent<MulSpriteAtlas>();
        // Settle logs the throw and gives the reference back, so the caller gets null and the
        // renderer is left as it was.
        if (!atlas) throw Failure("the template '{}' has no MulSpriteAtlas", original.Name());
        atlas->SetSprite(renderer, name, static_cast<SpriteOption>(option), sortingOrder, zoff, zwrite);
        // Reads what the renderer draws after the atlas has set it. If that is null, an async
        // callback is told false.
        return renderer.DrawnSprite.Get();
    };
}

VolumeProfile* PutProfile(SceneObject& parent, VolumeProfile& profile, Binding& binding) {
    if (auto* volume = parent.GetComponent<Volume>()) return volume->SharedProfile = &profile;
    // Returning null is not enough: without Decline, Settle would still tie the reference to the
    // parent.
    binding.Decline();
    return nullptr;
}

// Both settings are global and not part of the object, so with several calls the load that
// finishes last wins, whichever object asked for it.
Cubemap* PutReflection(SceneObject&, Cubemap& cubemap, Binding&) {
    RenderSettings::Reflections = ReflectionMode::Custom;
    return RenderSettings::CustomReflection = &cubemap;
}

}  // namespace

Sprite* SetSprite(Target<SpriteRenderer> spriteRenderer, const std::string& path, const std::string& name,
                  int32_t option, int32_t sortingOrder, bool zoff, bool zwrite) {
    return Attach<SceneObject>(spriteRenderer, path, PutSprite(name, option, sortingOrder, zoff, zwrite));
}

void SetSpriteAsync(Target<SpriteRenderer> spriteRenderer, const std::string& path, const std::string& name,
                    int32_t option, LoadDelegate callback, bool downloadAsGroup, int32_t sortingOrder,
                    bool zoff, bool zwrite) {
    AttachAsync<SceneObject>(spriteRenderer, path, PutSprite(name, option, sortingOrder, zoff, zwrite),
                             std::move(callback), downloadAsGroup);
}

MulSpriteAtlas* GetMulSpriteAtlas(Target<SceneObject> holder, const std::string& path) {
    return Attach<SceneObject>(holder, path, &AtlasOf);
}

void GetMulSpriteAtlasAsync(Target<SceneObject> holder, const std::string& path, LoadDelegate callback,
                            bool downloadAsGroup) {
    AttachAsync<SceneObject>(holder, path, &AtlasOf, std::move(callback), downloadAsGroup);
}

void AddPostProcessing(Target<SceneObject> parent, const std::string& path) {
    Attach<VolumeProfile>(parent, path, &PutProfile);
}

void AddPostProcessingAsync(Target<SceneObject> parent, const std::string& path, LoadDelegate callback) {
    AttachAsync<VolumeProfile>(parent, path, &PutProfile, std::move(callback));
}

Material* SetMaterial(Target<Renderer> renderer, const std::string& path) {
    return Attach<Material>(renderer, path, [](Renderer& target, Material& material, Binding&) {
        // Must come before OwnMaterial, which would otherwise give the material the renderer had
        // before.
        target.SetSharedMaterial(&material);
        return target.OwnMaterial();
    });
}

Material* SetMaterial(Target<Widget> uiWidget, const std::string& path) {
    return Attach<Material>(uiWidget, path, [](Widget& target, Material& material, Binding&) {
        Material& copy = material.Clone();
        // The loader's reference covers the source material only, so the copy is entered in
        // ScriptAssets to be kept track of there.
        ScriptAssets::Add(copy);
        target.SetMaterial(&copy);
        return &copy;
    });
}

Material* LoadInstanceMaterial(Target<SceneObject> go, const std::string& path) {
    return Attach<Material>(go, path, [](SceneObject&, Material& material, Binding&) {
        Material& copy = material.Clone();
        ScriptAssets::Add(copy);
        return &copy;
    });
}

// The result is the loaded texture itself, so a change to it reaches its other users. It should
// not be used after `go` is destroyed, since the reference is released then.
Texture* LoadTexture(Target<SceneObject> go, const std::string& path) {
    return Attach<Texture>(go, path, HandBack);
}

void LoadTextureAsync(Target<SceneObject> go, const std::string& path, LoadDelegate callback) {
    AttachAsync<Texture>(go, path, HandBack, std::move(callback));
}

RenderTexture* LoadRenderTexture(Target<SceneObject> go, const std::string& path) {
    return Attach<RenderTexture>(go, path, HandBack);
}

Cubemap* LoadCubemap(Target<SceneObject> go, const std::string& path) {
    return Attach<Cubemap>(go, path, HandBack);
}

VideoClip* LoadVideoClip(Target<SceneObject> go, const std::string& path) {
    return Attach<VideoClip>(go, path, HandBack);
}

// An empty optional means that the step was skipped, because the load failed or `go` was gone.
std::optional<std::vector<Object*>> LoadMeshes(Target<SceneObject> go, const std::string& path) {
    return AttachAll(go, path, ClassOf<Mesh>());
}

void LoadMeshesAsync(Target<SceneObject> go, const std::string& path, LoadAllDelegate callback) {
    AttachAllAsync(go, path, ClassOf<Mesh>(), std::move(callback));
}

void SetCubemapAsync(Target<SceneObject> go, const std::string& path, LoadDelegate callback) {
    AttachAsync<Cubemap>(go, path, &PutReflection, std::move(callback));
}

}  // namespace qel::ResCache
