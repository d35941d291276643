#include "engine/pipeline/pipeline_renderer.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"

namespace qel {
namespace {

/// Filters work on the picture where it lies once the camera's passes are done. A picture that fills its
/// texture is copied out and filtered back over itself, so that a filter that changes some pixels leaves the
/// rest; only a part of a texture is filtered into a texture of its own and drawn back.
void ApplyImageFilters(CameraFrame& frame) {
    const DrawTarget picture = frame.StackColor ? DrawTarget(frame.StackColor) : frame.Output;
    const TargetDescription description{picture.Area.width, picture.Area.height, picture.Texture->Format()};
    const bool isWhole = picture.Area == picture.Texture->Area();
    const std::vector<Component*>& components = frame.Camera->GetSceneObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* filter = components[i]->IsEnabled() ? dynamic_cast<ImageFilter*>(components[i]) : nullptr;
        if (!filter) continue;
        const TemporaryTexture copy(description);
        if (isWhole) {
            Graphics::CopyPicture(*picture.Texture, *copy);
        } else {
            Graphics::SetTarget(copy);
            Graphics::CopyArea(*picture.Texture, picture.Area);
        }
        // Filters sample the picture as they would any copy of it: clamped at its sides, filtered.
        const auto [wrap, filtering] = std::pair(copy->Wrap, copy->Filter);
        copy->Wrap = TextureWrap::Clamp;
        copy->Filter = FilterMode::Bilinear;
        if (isWhole) {
            filter->FilterImageOver(*copy, *picture.Texture);
        } else {
            const TemporaryTexture destination(description);
            filter->FilterImage(*copy, *destination);
            picture.Bind();
            Graphics::DrawFullscreen(destination);
        }
        copy->Wrap = wrap;
        copy->Filter = filtering;
    }
}

}  // namespace

PipelineRenderer::PipelineRenderer(RendererData& data) : _features(data.Features()) {
    for (RendererFeature* feature : _features) {
        if (feature) feature->Refresh();
    }
}

void PipelineRenderer::Enqueue(RenderPass& pass) {
    _queue.insert(std::ranges::upper_bound(_queue, pass.Event, {}, &RenderPass::Event), &pass);
}

bool PipelineRenderer::AddFeaturePasses(CameraFrame& frame) {
    const size_t before = _queue.size();
    for (RendererFeature* feature : _features) {
        if (feature && feature->IsActive) feature->AddPasses(*this, frame);
    }
    return _queue.size() > before;
}

void PipelineRenderer::Render(CameraFrame& frame) {
    if (_isRendering)
        throw Failure("the camera '{}' cannot be drawn from inside a pass", frame.Camera->Name());
    _isRendering = true;
    _queue.clear();
    Log::Guard([&] {
        Setup(frame);
        for (RenderPass* pass : _queue) pass->Configure(frame);
        Execute(frame);
    });
    for (RenderPass* pass : _queue) Log::Guard([&] { pass->CleanUp(frame); });
    _isRendering = false;
    // A camera that ended in another target has taken the stack's picture along.
    if (frame.ColorTarget.Texture != frame.StackColor) frame.StackColor = {};
    ApplyImageFilters(frame);
}

void PipelineRenderer::Execute(CameraFrame& frame) {
    frame.Lights.Publish(frame);
    bool isCleared = false;
    for (RenderPass* pass : _queue) {
        frame.ColorTarget.Bind();
        // Clearing only after the shadow maps saves a tiled device from storing and loading the target.
        if (pass->Event > PassEvent::BeforeShadows && !std::exchange(isCleared, true))
            Graphics::Clear(frame.ClearsColor ? std::optional(frame.Camera->BackgroundColor) : std::nullopt,
                            frame.ClearsDepth);
        Graphics::SetViewProjection(frame.View, frame.Projection);
        PassBegins(pass);
        pass->Execute(frame);
    }
}

}  // namespace qel
