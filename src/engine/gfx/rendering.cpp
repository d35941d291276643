/*
 * Runs the render phase of a frame: global time values first, then the cameras, then the upkeep
 * that has to wait until they are done. The screen is one permanent texture, whose description is
 * brought up to date on each call of Graphics::Screen.
 */
#include "engine/gfx/rendering.h"

#include "engine/base/log.h"
#include "engine/gfx/debug_lines.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/scene_view.h"
#include "engine/gfx/settings.h"
#include "engine/host/screen.h"
#include "engine/world/time.h"

namespace qel {
namespace {

const ShaderId TimeId = "qel_Time";

void RenderCameras() {
    static std::vector<Ref<Camera>> cameras;
    cameras = Camera::All();
    const Graphics::TargetScope scope;
    // A screen texture that is not yet created has no old picture to clear, so this does not
    // create it.
    if (Graphics::Screen().IsCreated()) {
        Graphics::SetTarget(nullptr);
        Graphics::Clear(Color{}, true);
    }
    if (RenderPipeline* pipeline = RenderPipeline::Active()) {
        pipeline->RenderFrame(cameras);
    } else {
        for (Camera* camera : cameras) camera->Render();
    }
    if (DrawOverCameras) {
        Graphics::SetTarget(nullptr);
        Log::Guard(DrawOverCameras);
    }
}

}  // namespace

RenderTexture& Graphics::Screen() {
    static Ref<RenderTexture> screen;
    if (!screen) {
        screen = &CreatePermanent<RenderTexture>();
        screen->SetName("Screen");
    }
    screen->SetDescription({Screen::Width(), Screen::Height(), TextureFormat::RGBA32, 24});
    return *screen;
}

void RenderFrame() {
    Screen::FollowDevice();
    Shader::Globals().SetVector(TimeId, {Time::Now(), Time::DeltaTime(), Time::UnscaledTime(), 0});
    Log::Guard(RenderCameras);
    ClearQueuedMeshes();
    DebugLines::DropExpired();
    RenderTexture::TrimPool();
    // Must follow the cameras, because it compares the marks they left while collecting.
    Renderer::UpdateVisibility();
}

}  // namespace qel
