#pragma once

#include "engine/base/math.h"

#include <functional>
#include <string>
#include <vector>

namespace qel::test {

/// What to put into a made video. The picture's colour at (x, y), with y from the top, in frame `frame`.
struct VideoRecipe {
    int Width = 32, Height = 16;
    int FramesPerSecond = 10;
    int Frames = 20;
    std::function<Color(int frame, int x, int y)> Picture;
    /// One Vorbis stream, an audio track, for each: its mono samples, from -1 to 1, at a time in seconds.
    std::vector<std::function<float(double seconds)>> Tracks;
};

/// A tone of `frequency` as loud as those of Wav, for a track.
std::function<float(double seconds)> ToneWave(double frequency);

/// An Ogg file with a Theora picture stream and the recipe's audio tracks.
std::string MakeVideo(const VideoRecipe& recipe);

}  // namespace qel::test
