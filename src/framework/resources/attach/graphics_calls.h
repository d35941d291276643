#pragma once

#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/render_texture.h"
#include "engine/video/video_clip.h"
#include "engine/widgets/widget.h"
#include "framework/resources/attach/attach.h"
#include "framework/resources/sprite_atlas.h"

/// The attach calls on sprites, textures, video clips, materials, meshes and post-processing.
namespace qel::ResCache {

/// `path` is a template with a MulSpriteAtlas, whose SetSprite gets the other arguments.
Sprite* SetSprite(Target<SpriteRenderer> spriteRenderer, const std::string& path, const std::string& name,
                  int32_t option = 0, int32_t sortingOrder = MulSpriteAtlas::KeepSortingOrder,
                  bool zoff = false, bool zwrite = false);
void SetSpriteAsync(Target<SpriteRenderer> spriteRenderer, const std::string& path, const std::string& name,
                    int32_t option, LoadDelegate callback = nullptr, bool downloadAsGroup = false,
                    int32_t sortingOrder = MulSpriteAtlas::KeepSortingOrder, bool zoff = false,
                    bool zwrite = false);

MulSpriteAtlas* GetMulSpriteAtlas(Target<SceneObject> holder, const std::string& path);
void GetMulSpriteAtlasAsync(Target<SceneObject> holder, const std::string& path,
                            LoadDelegate callback = nullptr, bool downloadAsGroup = false);

/// Gives the profile to the parent's Volume. Without one, nothing is held.
void AddPostProcessing(Target<SceneObject> parent, const std::string& path);
void AddPostProcessingAsync(Target<SceneObject> parent, const std::string& path,
                            LoadDelegate callback = nullptr);

/// A copy of the material becomes the renderer's own.
Material* SetMaterial(Target<Renderer> renderer, const std::string& path);

/// A copy of the material becomes the widget's, so that changing it touches no other user of the material.
Material* SetMaterial(Target<Widget> uiWidget, const std::string& path);

/// A copy that lasts until the caller destroys it, or until a restart.
Material* LoadInstanceMaterial(Target<SceneObject> go, const std::string& path);

/// These hand the asset back, and `go` only holds it.
Texture* LoadTexture(Target<SceneObject> go, const std::string& path);
void LoadTextureAsync(Target<SceneObject> go, const std::string& path, LoadDelegate callback = nullptr);
RenderTexture* LoadRenderTexture(Target<SceneObject> go, const std::string& path);
Cubemap* LoadCubemap(Target<SceneObject> go, const std::string& path);
VideoClip* LoadVideoClip(Target<SceneObject> go, const std::string& path);
std::optional<std::vector<Object*>> LoadMeshes(Target<SceneObject> go, const std::string& path);
void LoadMeshesAsync(Target<SceneObject> go, const std::string& path, LoadAllDelegate callback = nullptr);

/// Makes it the scene's custom reflection, so `go` must live as long as that is used.
void SetCubemapAsync(Target<SceneObject> go, const std::string& path, LoadDelegate callback = nullptr);

}  // namespace qel::ResCache
