#pragma once

#include "engine/gfx/render_texture.h"
#include "engine/pipeline/render_pass.h"

/// What the renderers ask of the components on a camera's object, enabled or not. A pass that a hook gives
/// must last until the camera is drawn; null adds nothing.
namespace qel {

enum class GatherType { RENDER_RESULT = 1, BLUR_RESULT = 2 };

/// Captures or blurs what the UI camera has composed. Of each type, the last on the object is asked.
class IAfterRenderStub {
public:
    virtual RenderPass* GetPassToEnqueue() = 0;
    virtual bool IsActive() = 0;
    virtual void SetMat4CombineOverlay(Material* src, Texture* srcColor) = 0;
    virtual GatherType GetType() = 0;
    virtual void OnUIRenderer() = 0;

protected:
    ~IAfterRenderStub() = default;
};

/// Gives the UI renderer the material that lays the scene, found as "_SourceTex", under the UI.
class IBeforeOpaquePassStub {
public:
    virtual Material* GetProperMaterial() = 0;

protected:
    ~IBeforeOpaquePassStub() = default;
};

/// Tells a render-objects pass with `clearDepthFlag` whether to clear the depth.
class IBeforeTransparent {
public:
    virtual bool ClearDepth() = 0;

protected:
    ~IBeforeTransparent() = default;
};

/// Adds a pass to the forward renderer. One render texture is both targets.
class IAfterTransparentPassStub {
public:
    virtual RenderPass* GetPassToEnqueue(RenderTexture& color, RenderTexture& depth) = 0;

protected:
    ~IAfterTransparentPassStub() = default;
};

}  // namespace qel
