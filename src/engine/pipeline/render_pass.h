#pragma once

#include "engine/gfx/material.h"

#include <optional>

namespace qel {

struct CameraFrame;

/// Where in a camera's frame a pass runs. Any number between these will do too.
namespace PassEvent {
constexpr int BeforeShadows = 50, AfterShadows = 100;
constexpr int BeforePrepasses = 150, AfterPrepasses = 200;
constexpr int BeforeOpaques = 250, AfterOpaques = 300;
constexpr int BeforeSkybox = 350, AfterSkybox = 400;
constexpr int BeforeTransparents = 450, AfterTransparents = 500;
constexpr int BeforePostProcessing = 550, AfterPostProcessing = 600;
constexpr int AfterRendering = 1000;
}  // namespace PassEvent

/// One step of drawing a camera. Passes run by event, and in the order of their enqueueing among equals.
class RenderPass {
public:
    std::string Name;
    int Event;

    /// Asks a render-objects pass to clear the depth first, if the camera agrees.
    bool clearDepthFlag = false;

    RenderPass(std::string name, int event) : Name(std::move(name)), Event(event) {}
    virtual ~RenderPass() = default;

    /// Before any of the camera's passes draws.
    virtual void Configure(CameraFrame&) {}

    /// Starts with the camera's colour target and matrices set, and may leave both changed.
    virtual void Execute(CameraFrame& frame) = 0;

    /// After the camera's last pass.
    virtual void CleanUp(CameraFrame&) {}
};

/// What scripts are handed of a pass: a copy of its name and event, which outlives nothing.
struct RenderPassView {
    std::string Name;
    int Event = 0;

    static std::optional<RenderPassView> Of(const RenderPass* pass) {
        if (!pass) return std::nullopt;
        return RenderPassView{pass->Name, pass->Event};
    }
};

/// A hidden material that is destroyed with its holder. Null without a shader.
class OwnedMaterial {
public:
    explicit OwnedMaterial(Shader* shader) {
        if (!shader) return;
        _material = &Create<Material>(shader);
        _material->Flags = HideFlags::Hidden;
    }
    OwnedMaterial(const OwnedMaterial&) = delete;
    OwnedMaterial& operator=(const OwnedMaterial&) = delete;
    ~OwnedMaterial() { DestroyNow(_material); }

    operator Material*() const { return _material; }
    Material* operator->() const { return _material; }

private:
    Ref<Material> _material;
};

}  // namespace qel
