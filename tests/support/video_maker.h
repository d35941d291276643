#pragma once

#include "engine/base/math.h"

#include <functional>
#include <string>

namespace qel::test {

/// What to put into a made video. The picture's colour at (x, y), with y from the top, in frame `frame`.
struct VideoRecipe {
    int Width = 32, Height = 16;
    int FramesPerSecond = 10;
    int Frames = 20;
    std::function<Color(int frame, int x, int y)> Picture;
    double ToneFrequency = 0;  ///< A mono tone as loud as those of Wav, for the whole length; 0 is silent.
    std::function<float(double seconds)> Wave;  ///< Takes the tone's place: the mono samples, from -1 to 1.
};

/// An Ogg file with a Theora picture stream and, with a tone, a Vorbis sound stream.
std::string MakeVideo(const VideoRecipe& recipe);

}  // namespace qel::test
