/*
 * Draws the cameras of a frame and keeps the renderers that do it. RenderFrame picks the base
 * cameras, RenderStack lends a frame to one base and its overlays, and RenderNext prepares that
 * frame for each camera and hands it to a renderer. Frames are pooled by depth of nesting, so
 * rendering one camera may start another. Renderers are built on first use, cached by the index of
 * their data, and built again when that data is replaced or marked as changed.
 */
#include "engine/pipeline/pipeline_asset.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/pipeline/camera_frame.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/pipeline/temporal.h"
#include "engine/world/time.h"

#include <bit>
#include <deque>

namespace qel {
namespace {

// Clamps to 256 to 4096 and takes the nearest power of two. 700 lies 188 above 512 and 324 below
// 1024, so it becomes 512; 768 is halfway and goes up to 1024.
int ShadowMapSize(int texels) {
    const unsigned wanted = std::clamp(texels, 256, 4096), below = std::bit_floor(wanted);
    return static_cast<int>(wanted - below < below * 2 - wanted ? below : below * 2);
}

/// Lends the frame of one depth of nesting: a camera's listeners may render other cameras.
class FrameLoan {
public:
    FrameLoan()
        : _frame(Depth < Frames.size() ? Frames[Depth] : Frames.emplace_back()), _outer(Camera::Current) {
        ++Depth;
    }
    // Runs on every way out of RenderStack, exceptions included, so the outer camera becomes
    // current again and the depth stays right.
    ~FrameLoan() {
        _frame.EndStack();
        Camera::Current = _outer;
        --Depth;
    }

    CameraFrame& Frame() const { return _frame; }

    static bool IsDrawing(const Camera& camera) {
        // Only the first Depth frames are in use; those beyond are kept for later loans and do not
        // count.
        return std::any_of(Frames.begin(), Frames.begin() + Depth, [&](const CameraFrame& frame) {
            return std::count(frame.Stack.begin(), frame.Stack.end(), &camera) > 0;
        });
    }

private:
    // A deque, because adding a frame at its end leaves references to the outer frames valid.
    static inline std::deque<CameraFrame> Frames;
    static inline size_t Depth = 0;

    CameraFrame& _frame;
    Ref<Camera> _outer;
};

const CameraPipelineData* DataOf(const Camera& camera) {
    return camera.GetSceneObject().GetComponent<CameraPipelineData>();
}

// A camera without pipeline data counts as a base camera.
bool IsOverlay(const Camera& camera) {
    return DataOf(camera) && DataOf(camera)->IsOverlay;
}

}  // namespace

void PipelineAsset::SetMainShadowResolution(int texels) {
    _mainShadowResolution = ShadowMapSize(texels);
}

void PipelineAsset::SetAdditionalShadowResolution(int texels) {
    _additionalShadowResolution = ShadowMapSize(texels);
}

void PipelineAsset::SetCascadeCount(int count) {
    if (count < 1 || count > 4) throw Failure("Value ({0}) needs to be between {1} and {2}.", count, 1, 4);
    _cascadeCount = count;
}

PipelineAsset& PipelineAsset::RequireActive() {
    if (!Active()) throw Failure("no pipeline asset is active");
    return *Active();
}

int32_t PipelineAsset::LayerMask(std::string_view name) const {
    const auto layer = std::ranges::find(LayerNames, name) - LayerNames.begin();
    // A name that is not found yields the list's size and so an empty mask. The unsigned shift
    // allows layer 31, and layers from 32 up have no bit.
    return layer < std::min<ptrdiff_t>(std::ssize(LayerNames), 32) ? int32_t(1u << layer) : 0;
}

// Tries the index, then the default, then gives -1. An entry that exists but is empty counts as
// missing, so callers may use any result from 0 up without a further check.
int PipelineAsset::ResolveIndex(int index) const {
    const auto holdsData = [&](int i) {
        return i >= 0 && i < std::ssize(RendererDataList) && RendererDataList[i];
    };
    return holdsData(index) ? index : holdsData(DefaultRendererIndex) ? DefaultRendererIndex : -1;
}

RendererData* PipelineAsset::GetRenderData(int index) const {
    index = ResolveIndex(index);
    return index < 0 ? nullptr : RendererDataList[index].Get();
}

int PipelineAsset::AddRendererData(RendererData& data) {
    const auto index =
        std::find(RendererDataList.begin(), RendererDataList.end(), &data) - RendererDataList.begin();
    // A search that fails ends at the list's size, which is the very index the new entry receives.
    // Data already listed keeps its first index.
    if (index == std::ssize(RendererDataList)) RendererDataList.emplace_back(&data);
    return static_cast<int>(index);
}

void PipelineAsset::RecreateRenderer(int index) {
    if (index < 0 || index >= std::ssize(RendererDataList)) return;
    // Also shrinks the cache when entries were removed, keeping both lists in step.
    _renderers.resize(RendererDataList.size());
    // Emptied first, so if the data is gone or building throws, no outdated renderer remains and
    // the next request tries again.
    _renderers[index] = {};
    RendererData* data = RendererDataList[index];
    if (!data) return;
    data->IsChanged = false;
    data->UpdateFeatureIndexMap();
    _renderers[index] = {data, RendererFactory ? RendererFactory(*data, index) : data->CreateRenderer()};
}

std::shared_ptr<PipelineRenderer> PipelineAsset::RendererFor(int index) {
    index = ResolveIndex(index);
    if (index < 0) throw Failure("the pipeline asset '{}' has no default renderer data", Name());
    RendererData* data = RendererDataList[index];
    // One data may stand in several entries, and building any of them clears its mark.
    if (data->IsChanged) {
        for (Built& built : _renderers) {
            if (built.Data == data) built = {};
        }
    }
    // An emptied entry holds null data, so it fails the comparison as well and is built here.
    if (index >= std::ssize(_renderers) || _renderers[index].Data != data) RecreateRenderer(index);
    return _renderers[index].Renderer;
}

// Tells whether the target was drawn before in this frame, and notes it if not. The first call
// under a new frame count clears the list, which also covers stacks rendered outside RenderFrame.
bool PipelineAsset::NoteDrawn(RenderTexture& target) {
    if (std::exchange(_drawnFrame, Time::FrameCount()) != Time::FrameCount()) _drawnTargets.clear();
    if (std::ranges::count(_drawnTargets, target.Id()) > 0) return true;
    _drawnTargets.push_back(target.Id());
    return false;
}

void PipelineAsset::RenderFrame(std::span<const Ref<Camera>> cameras) {
    _drawnTargets.clear();
    // Advanced once for the whole frame, so its cameras share one jitter offset.
    TemporalJitter::Advance();
    for (const Ref<Camera>& camera : cameras) {
        // Overlays are passed over here, because the stack of their base camera brings them in.
        if (camera && camera->IsActiveAndEnabled() && !IsOverlay(*camera))
            Log::Guard([&] { RenderStack(*camera, true); });
    }
}

void PipelineAsset::RenderStack(Camera& base, bool withOverlays) {
    // Checked before the loan, so that a refusal takes no frame. Without it, a listener that
    // renders its own camera would recurse without end.
    if (FrameLoan::IsDrawing(base)) throw Failure("the camera '{}' is being drawn already", base.Name());
    const FrameLoan loan;
    CameraFrame& frame = loan.Frame();
    frame.Asset = this;
    frame.Stack.assign(1, &base);
    if (withOverlays && DataOf(base)) {
        for (Camera* overlay : DataOf(base)->Stack) {
            if (overlay && overlay->IsActiveAndEnabled() && IsOverlay(*overlay))
                frame.Stack.emplace_back(overlay);
        }
    }
    for (size_t i = 0; i < frame.Stack.size(); ++i) {
        Camera* camera = Camera::Current = frame.Stack[i];
        // Tested at its turn rather than when the stack was built, because listeners of earlier
        // cameras run in between.
        if (!camera) continue;
        Camera::BeginRendering(camera);
        if (i == 0) {
            // Taken once, after the listeners of the base camera have run, and shared by its
            // overlays. An empty area ends the whole stack, but the base still gets its
            // EndRendering.
            frame.Output = {&base.Target(), base.PixelArea()};
            if (frame.Output.Area.IsEmpty()) return Camera::EndRendering(camera);
        }
        frame.IsOverlay = i > 0;
        frame.IsLastInStack = i + 1 == frame.Stack.size();
        RenderNext(frame, *camera);
        Camera::EndRendering(camera);
    }
}

void PipelineAsset::RenderNext(CameraFrame& frame, Camera& camera) {
    // Asked for each camera of the stack, so an overlay normally finds the target already noted by
    // its base.
    frame.OutputWasDrawn = NoteDrawn(*frame.Output.Texture);
    frame.Begin(camera);
    // Held here, because a pass may reach a script that has the renderer built anew.
    const std::shared_ptr<PipelineRenderer> renderer =
        RendererFor(frame.Data ? frame.Data->RendererIndex : -1);
    renderer->Render(frame);
}

}  // namespace qel
