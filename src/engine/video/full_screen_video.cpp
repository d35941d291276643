/*
 * Keeps at most one video on the screen, in a player on a hidden object that outlives scene
 * changes. Play ends the video before, records the new one in `showing`, hooks Draw into
 * DrawOverCameras and starts the player. Each draw handles the input first, then paints the
 * background, the picture and, in two of the modes, a progress bar. Input, an error, the video's
 * end, quitting and a lost player all lead to Finish, which undoes this and reports to the caller.
 */
#include "engine/video/full_screen_video.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/rendering.h"
#include "engine/video/video_player.h"
#include "engine/world/application.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <cmath>

namespace qel::FullScreenVideo {
namespace {

/// The video on the screen, while there is one.
struct Showing {
    Ref<SceneObject> Holder;
    Ref<VideoPlayer> Player;
    Color Background;
    FullScreenVideoControlMode Controls = FullScreenVideoControlMode::Full;
    FullScreenVideoScalingMode Scaling = FullScreenVideoScalingMode::AspectFit;
    Delegate<std::string> Done;
    int32_t StartFrame = 0;  ///< The input of that frame started it, and must not also end it.
};

std::optional<Showing> showing;
void Draw();
// Kept as one object, so that Finish takes off the same delegate that Play added.
const Delegate<> drawing = [] { Draw(); };

/// Hands the screen back, then tells the caller, who may start another.
void Finish(const std::string& error) {
    if (!showing) return;
    // Moved out and cleared before anything else is called. A nested Finish then returns at once,
    // and a video that `done` starts is not touched by the rest of this call.
    Showing ended = std::move(*showing);
    showing.reset();
    DrawOverCameras -= drawing;
    // Stopped first: the player may be inside its own update, which then goes no further.
    if (VideoPlayer* player = ended.Player.Get()) player->Stop();
    if (SceneObject* holder = ended.Holder.Get()) Destroy(holder);
    if (ended.Done) ended.Done(error);
}

bool AnyKeyPressed() {
    // The range runs up to MouseMiddle, so mouse buttons within it count as keys.
    for (int key = 1; key <= int(KeyCode::MouseMiddle); ++key) {
        if (Input::WasKeyPressed(KeyCode(key))) return true;
    }
    return false;
}

bool Tapped() {
    for (const Touch& touch : Input::Current().Touches) {
        // Only a touch that begins in this frame counts, so a finger held down does not toggle the
        // pause again and again.
        if (touch.Phase == TouchPhase::Began) return true;
    }
    return false;
}

/// Gives false when the input ended the video.
bool FollowInput() {
    if (Time::FrameCount() == showing->StartFrame) return true;
    VideoPlayer& player = *showing->Player;
    switch (showing->Controls) {
    case FullScreenVideoControlMode::Full:
        // A tap does not end the video here, so the Escape test below still runs in the same
        // frame.
        if (Tapped()) player.IsPlaying() ? player.Pause() : player.Play();
        [[fallthrough]];
    case FullScreenVideoControlMode::Minimal:
        if (!Input::WasKeyPressed(KeyCode::Escape)) return true;
        break;
    case FullScreenVideoControlMode::CancelOnInput:
        if (!Tapped() && !AnyKeyPressed()) return true;
        break;
    case FullScreenVideoControlMode::Hidden: return true;
    }
    // Only the breaks lead here. `done` may already have started another video by the time this
    // returns, so Draw must stop on false and not go on with its frame.
    Finish({});
    return false;
}

void DrawBar(const VideoPlayer& player, int width, int height) {
    // At 1920 by 1080 the bar is 18 thick and 1728 wide, placed at 96, 36. On low screens it stays
    // at least 4 thick.
    const int thickness = std::max(4, height / 60);
    const PixelRect track{width / 20, thickness * 2, width - width / 10, thickness};
    Graphics::SetViewport(track);
    Graphics::Clear(Color{0.25f, 0.25f, 0.25f, 1}, false);
    const double length = player.Length();
    // A length of 0 gives an empty bar rather than a division by zero. At 15 of 60 seconds, a
    // quarter of the track is filled: 432 of 1728.
    const double done = length > 0 ? std::clamp(player.Time() / length, 0.0, 1.0) : 0;
    const PixelRect filled{track.x, track.y, static_cast<int>(std::lround(track.width * done)), thickness};
    if (filled.IsEmpty()) return;
    Graphics::SetViewport(filled);
    Graphics::Clear(Color{0.9f, 0.9f, 0.9f, 1}, false);
}

void Draw() {
    if (!showing) return;
    if (!showing->Player) return Finish({});  // Its object went with a restart.
    if (!FollowInput()) return;
    const VideoPlayer& player = *showing->Player;
    RenderTexture& screen = Graphics::Screen();
    const int width = screen.Width(), height = screen.Height();
    Graphics::SetTarget(nullptr);
    Graphics::Clear(showing->Background, true);
    // Until the player is prepared and has a texture, the background stands alone behind the bar.
    if (Texture2D* picture = player.Texture(); picture && player.IsPrepared()) {
        Graphics::SetViewport(
            PictureArea(showing->Scaling, picture->Width(), picture->Height(), width, height));
        Graphics::DrawFullscreen(picture);
    }
    if (showing->Controls == FullScreenVideoControlMode::Full ||
        showing->Controls == FullScreenVideoControlMode::Minimal)
        DrawBar(player, width, height);
    Graphics::SetTarget(nullptr);
}

}  // namespace

void Play(const std::string& url, Color background, FullScreenVideoControlMode controls,
          FullScreenVideoScalingMode scaling, Delegate<std::string> done) {
    Finish({});
    // A static's initialiser runs once, so the quit handler is added on the first call and not
    // again for each video.
    static const bool forgetsOnQuit = [] {
        // The scripts are ending too: nobody is left to hear of it.
        Application::Quitting += [] {
            if (showing) showing->Done = nullptr;
            Finish({});
        };
        return true;
    }();
    (void)forgetsOnQuit;
    SceneObject& holder = SceneObject::Create("Full-screen video");
    holder.Flags = HideFlags::Hidden;
    holder.KeepAcrossScenes();
    VideoPlayer& player = holder.AddComponent<VideoPlayer>();
    player.Source = VideoSource::Url;
    player.Url = url;
    // Stored before the player starts, because Finish does nothing while `showing` is empty.
    showing = Showing{&holder, &player, background, controls, scaling, std::move(done), Time::FrameCount()};
    DrawOverCameras += drawing;

    std::string failure;
    // During Play an error is only noted, so that it can be thrown below. This handler refers to a
    // local, so it is replaced before the function returns normally.
    player.ErrorReceived = [&failure](VideoPlayer*, std::string message) { failure = std::move(message); };
    player.LoopPointReached = [](VideoPlayer*) { Finish({}); };
    player.Play();
    if (failure.empty()) {
        player.ErrorReceived = [](VideoPlayer*, std::string message) { Finish(message); };
        return;
    }
    // Nothing was shown: the caller hears of it here, and not through `done` as well.
    showing->Done = nullptr;
    Finish({});
    throw Failure("{}", failure);
}

PixelRect PictureArea(FullScreenVideoScalingMode scaling, int videoWidth, int videoHeight, int screenWidth,
                      int screenHeight) {
    double scale = 1;
    // A video size of 0 counts as 1 here, which keeps the division valid.
    const double across = double(screenWidth) / std::max(videoWidth, 1);
    const double up = double(screenHeight) / std::max(videoHeight, 1);
    switch (scaling) {
    case FullScreenVideoScalingMode::None: break;
    // For 1280 by 720 on 1920 by 1200, `across` is 1.5 and `up` about 1.67. AspectFit gives 1920
    // by 1080 at 0, 60; AspectFill gives 2133 by 1200 at -107, 0.
    case FullScreenVideoScalingMode::AspectFit: scale = std::min(across, up); break;
    case FullScreenVideoScalingMode::AspectFill: scale = std::max(across, up); break;
    case FullScreenVideoScalingMode::Fill: return {0, 0, screenWidth, screenHeight};
    }
    const int width = static_cast<int>(std::lround(videoWidth * scale));
    const int height = static_cast<int>(std::lround(videoHeight * scale));
    // Halved towards minus infinity, so a picture larger than the screen is cut evenly.
    const auto half = [](int gap) { return gap >= 0 ? gap / 2 : -((-gap + 1) / 2); };
    return {half(screenWidth - width), half(screenHeight - height), width, height};
}

}  // namespace qel::FullScreenVideo
