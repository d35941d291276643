#pragma once

#include "engine/base/delegate.h"
#include "engine/gfx/geometry.h"

#include <string>

namespace qel {

/// What the user sees and may do while a full-screen video plays.
enum class FullScreenVideoControlMode {
    Full,           ///< A progress bar; a tap pauses and resumes, the back key (Escape) ends it.
    Minimal,        ///< A progress bar; the back key ends it.
    CancelOnInput,  ///< The picture alone; any tap or key ends it.
    Hidden,         ///< The picture alone; only its end ends it.
};

/// How the picture covers the screen.
enum class FullScreenVideoScalingMode {
    None,        ///< At its own size, centred.
    AspectFit,   ///< As large as fits whole, with the background on two sides.
    AspectFill,  ///< As small as covers the screen, cut on two sides.
    Fill,        ///< Stretched over the screen.
};

/// One video over the whole screen, above every camera and the interface. Main thread only.
namespace FullScreenVideo {

/// Plays a video from a path, a file:// URL, a jar:file:// URL into the application package, or an http:// or
/// https:// URL, over the background colour, and gives the screen back when it ends by itself, when input
/// cancels it as the mode allows, or when it fails. `done` then gets an empty text, or the error's message. A
/// video that cannot be opened at once throws, naming it and the reason, and leaves the screen as it was. A new
/// call ends the one before, whose `done` gets an empty text.
void Play(const std::string& url, Color background, FullScreenVideoControlMode controls,
          FullScreenVideoScalingMode scaling, Delegate<std::string> done = nullptr);

/// Where the picture lies on a screen of the given size: it may reach past the edges.
PixelRect PictureArea(FullScreenVideoScalingMode scaling, int videoWidth, int videoHeight, int screenWidth,
                      int screenHeight);

}  // namespace FullScreenVideo
}  // namespace qel
