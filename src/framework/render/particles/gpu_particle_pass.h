#pragma once

#include "engine/pipeline/render_pass.h"
#include "engine/world/component.h"
#include "framework/render/pipeline/camera_hooks.h"

namespace qel::GPUParticles {

/// Draws the particles of the current manager for the camera that it sits on, after the transparent objects:
/// one instanced draw of quads per sorting group, with the group's material, whatever the emitter count.
class GPUParticlePass final : public Component, public IAfterTransparentPassStub {
public:
    RenderPass* GetPassToEnqueue(RenderTexture& color, RenderTexture& depth) override;

private:
    class Pass final : public RenderPass {
    public:
        Pass() : RenderPass("GPU Particles", PassEvent::AfterTransparents) {}
        void Execute(CameraFrame& frame) override;
    };
    Pass _pass;
};

}  // namespace qel::GPUParticles
