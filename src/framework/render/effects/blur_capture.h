#pragma once

#include "engine/gfx/camera.h"
#include "engine/pipeline/camera_data.h"
#include "engine/pipeline/render_pass.h"
#include "framework/render/pipeline/camera_hooks.h"

#include <functional>

namespace qel {

/// Takes what the UI camera has composed so far, blurs it at a reduced size and writes it into the capture
/// texture, for a window to show. Runs after the transparent objects, once for each time it is enqueued.
class BlitPass final : public RenderPass {
public:
    std::string ShaderName = "NF/Mobile RapidBlur";
    Ref<Shader> CurShader;
    int DownSampleNum = 2;
    float BlurSpreadSize = 3;
    int BlurIterations = 2;
    bool needMask = false;
    Ref<Texture> BlurMask;
    Ref<RenderTexture> renderTexture;  ///< Becomes the capture when it is set before the first capture.
    std::function<void()> OnBlurFinish;
    Ref<Material> Mat4CombineTex;  ///< The UI renderer's; the picture is copied plainly without one.
    Ref<Texture> m_srcColor;

    BlitPass();
    ~BlitPass() override;

    /// Made on first need: `renderTexture`, or half the screen's size. Named "ScreenShot" either way.
    RenderTexture& Result();

    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

private:
    Material* CurMaterial();

    std::optional<OwnedMaterial> _material;
    TargetDescription _description;
    Ref<RenderTexture> resultRT;
    bool _ownsResult = false;
};

/// What both gatherers share: the blur's settings and the pass they make from them on first use.
class CaptureGatherer : public Component, public IAfterRenderStub {
public:
    int DownSampleNum = 2;
    float BlurSpreadSize = 3;
    int BlurIterations = 2;
    bool needMask = false;
    Ref<Texture> BlurMask;
    std::vector<Ref<Camera>> Cameras;
    Ref<RenderTexture> renderTexture;
    bool startBlur = false;

    RenderPass* GetPassToEnqueue() override { return startBlur ? &Pass() : nullptr; }
    void SetMat4CombineOverlay(Material* src, Texture* srcColor) override;
    RenderTexture* GetTexture() { return &Pass().Result(); }

protected:
    /// Copies the settings into a pass made on first use; the mask is copied again on every use.
    BlitPass& Pass();

    /// Switches every listed camera that still exists.
    void SwitchCameras(bool enabled);

private:
    virtual void Finish() = 0;

    std::unique_ptr<BlitPass> bPass;
};

/// Captures once each time Lua asks, while all its cameras are enabled.
class BlurResultGather final : public CaptureGatherer {
public:
    int uiRenderFrameCount = 0;

    bool IsActive() override;
    GatherType GetType() override { return GatherType::BLUR_RESULT; }
    void OnUIRenderer() override;
    void AddCamera(Camera& camera);
    void SetBlurEnable(bool enable) { startBlur = enable; }
    int GetUIRenderFrameCount() const { return uiRenderFrameCount; }

private:
    void Finish() override { startBlur = false; }
};

/// Captures once when it is enabled, then switches its cameras off, so that the still, blurred picture takes
/// the place of the live scene until it is disabled.
class RenderResultGather final : public CaptureGatherer {
public:
    bool IsActive() override { return startBlur; }
    GatherType GetType() override { return GatherType::RENDER_RESULT; }
    void OnUIRenderer() override {}
    bool AddCamera(Camera& camera);
    bool RemoveCamera(Camera& camera);
    void SetCamerasEnabled(bool enabled) { SwitchCameras(enabled); }

private:
    void OnEnable() override { startBlur = true; }
    /// A request left from before the disable would switch the cameras off again.
    void OnDisable() override {
        startBlur = false;
        SwitchCameras(true);
    }
    void Finish() override;
};

/// Lets the render-objects passes that ask clear the depth before they draw.
class ClearDepthNotify final : public Component, public IBeforeTransparent {
public:
    bool Clear = false;
    bool ClearDepth() override { return Clear; }
};

/// Anti-aliases its camera's finished picture by finding edges, their blend weights and blending.
class SubpixelMorphologicalAntialiasing final : public Component, public ImageFilter {
public:
    AntialiasingQuality quality = AntialiasingQuality::High;
    Ref<Texture> area, search;  ///< The method's own tables when unset.

    void FilterImage(RenderTexture& source, RenderTexture& destination) override;

private:
    std::optional<OwnedMaterial> _material;
    Ref<Shader> _shader;
};

enum class LuminanceSource { Alpha, Green, Calculate };

/// Anti-aliases its camera's finished picture by the contrast around each pixel.
class FastApproximateAntiAliasing final : public Component, public ImageFilter {
public:
    LuminanceSource luminanceSource = LuminanceSource::Green;
    float contrastThreshold = 0.0312f, relativeThreshold = 0.063f, subpixelBlending = 1;

    void FilterImage(RenderTexture& source, RenderTexture& destination) override;
    void FilterImageOver(RenderTexture& source, RenderTexture& destination) override;

private:
    std::optional<OwnedMaterial> fxaaMaterial;

    void Filter(RenderTexture& source, RenderTexture& destination, bool holdsPicture);
};

}  // namespace qel
