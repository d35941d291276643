#include "engine/pipeline/pipeline_renderer.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"

namespace qel {
namespace {

/// Filters work on the picture where it lies once the camera's passes are done.
void ApplyImageFilters(CameraFrame& frame) {
    const DrawTarget picture = frame.stackColor ? DrawTarget(frame.stackColor) : frame.output;
    const TargetDescription description{picture.area.width, picture.area.height, picture.texture->Format()};
    const std::vector<Component*>& components = frame.camera->GetSceneObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* filter = components[i]->IsEnabled() ? dynamic_cast<ImageFilter*>(components[i]) : nullptr;
        if (!filter) continue;
        const TemporaryTexture source(description), destination(description);
        Graphics::SetTarget(source);
        Graphics::CopyArea(*picture.texture, picture.area);
        filter->FilterImage(*source, *destination);
        picture.Bind();
        Graphics::DrawFullscreen(destination);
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
        throw Failure("the camera '{}' cannot be drawn from inside a pass", frame.camera->Name());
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
    if (frame.color.texture != frame.stackColor) frame.stackColor = {};
    ApplyImageFilters(frame);
}

void PipelineRenderer::Execute(CameraFrame& frame) {
    frame.lights.Publish(frame);
    bool isCleared = false;
    for (RenderPass* pass : _queue) {
        frame.color.Bind();
        // Clearing only after the shadow maps saves a tiled device from storing and loading the target.
        if (pass->Event > PassEvent::BeforeShadows && !std::exchange(isCleared, true))
            Graphics::Clear(frame.clearsColor ? std::optional(frame.camera->BackgroundColor) : std::nullopt,
                            frame.clearsDepth);
        Graphics::SetViewProjection(frame.view, frame.projection);
        PassBegins(pass);
        pass->Execute(frame);
    }
}

}  // namespace qel
