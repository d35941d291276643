#pragma once

#include "engine/pipeline/post_process.h"

namespace qel {

/// Fast approximate anti-aliasing, for the cameras that ask for it.
class Fxaa final : public PostEffect {
public:
    explicit Fxaa(Shader* shader) : _material(shader) {}

    bool Setup(CameraFrame& frame) override {
        return frame.Antialiasing == AntialiasingMode::FastApproximate && _material;
    }
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    OwnedMaterial _material;
};

/// Subpixel morphological anti-aliasing of horizontal and vertical steps, for the cameras that ask for it.
class Smaa final : public PostEffect {
public:
    explicit Smaa(Shader* shader) : _material(shader) {}

    /// The shader's two tables: shared, and computed on first use.
    static Texture2D& AreaTexture();
    static Texture2D& SearchTexture();

    bool Setup(CameraFrame& frame) override {
        return frame.Antialiasing == AntialiasingMode::SubpixelMorphological && _material;
    }
    void Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) override;

private:
    OwnedMaterial _material;
};

}  // namespace qel
