#pragma once

#include "engine/assets/asset_type.h"
#include "engine/gfx/pixel_texture.h"

namespace qel {

class Classes;

/// ".png", ".jpg" and ".jpeg": a texture with its sprites, or a cubemap. See docs/graphics-assets.md.
void DeclareTextureAssets(Classes& classes);

/// ".rgbaf": a texture of 32-bit float texels, for tables that shaders read. See docs/graphics-assets.md.
void DeclareFloatTextureAssets(Classes& classes);

/// Adds the step that sends a loaded texture to the device.
void AddUpload(AssetBuild& build, PixelTexture& texture, bool keepPixels);

}  // namespace qel
