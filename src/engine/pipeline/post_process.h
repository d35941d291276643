#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"

namespace qel {

/// Where an effect stands in the chain. Any number between these will do too.
namespace EffectOrder {
constexpr int Distortion = 20, TemporalAntialiasing = 50, Smaa = 100, DepthOfField = 200, RadialBlur = 250,
              ColorGrading = 300, Fxaa = 400;
}

/// One link of the post-processing chain.
class PostEffect {
public:
    virtual ~PostEffect() = default;

    /// Whether it has work for this camera. It may ask for the depth texture here.
    virtual bool Setup(CameraFrame& frame) = 0;

    /// Ends by filling `destination`, which may have another size than `source`.
    virtual void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) = 0;
};

/// Runs the effects that have work. The last camera of a stack ends in "_AfterPostProcessTexture" or in the
/// output; any other leaves its result in the stack's colour texture.
class PostProcessPass final : public RenderPass {
public:
    /// Without data it has no effects.
    explicit PostProcessPass(PostProcessData* data);

    void Add(int order, std::unique_ptr<PostEffect> effect) { _effects.emplace(order, std::move(effect)); }

    /// Whether any effect has work.
    bool Setup(CameraFrame& frame, bool mayWriteOutput);
    bool WritesOutput() const { return _writesOutput; }

    void Execute(CameraFrame& frame) override;

private:
    std::multimap<int, std::unique_ptr<PostEffect>> _effects;
    std::vector<PostEffect*> _active;
    bool _writesOutput = false;
};

}  // namespace qel
