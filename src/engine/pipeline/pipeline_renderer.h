#pragma once

#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/render_pass.h"

namespace qel {

/// Draws cameras, each by a list of passes that it puts together anew.
class PipelineRenderer {
public:
    /// Has each of the data's features build its passes.
    explicit PipelineRenderer(RendererData& data);
    virtual ~PipelineRenderer() = default;

    /// For this camera only. The pass must last until the camera is drawn.
    void Enqueue(RenderPass& pass);

    void Render(CameraFrame& frame);

    /// Before each pass that runs, for whoever profiles or tests.
    static inline Delegate<const RenderPass*> PassBegins;

protected:
    /// Enqueues the camera's passes and sets `frame.color`.
    virtual void Setup(CameraFrame& frame) = 0;

    /// Lets the active features enqueue theirs, and tells whether any did.
    bool AddFeaturePasses(CameraFrame& frame);

private:
    void Execute(CameraFrame& frame);

    std::vector<Ref<RendererFeature>> _features;
    std::vector<RenderPass*> _queue;
    bool _isRendering = false;
};

}  // namespace qel
