// Writes the sample's short video: dawn over the castle, with a flag that waves and a horn call.
#include "support/video_maker.h"

#include "engine/base/files.h"

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace qel;

namespace {

constexpr int Width = 160, Height = 96, Rate = 15;
constexpr double Seconds = 4;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Picture(int frame, int x, int y) {
    const float t = static_cast<float>(frame) / (Rate * Seconds);
    const float height = static_cast<float>(y) / Height;
    // The sky brightens from night blue to morning gold as the sun climbs.
    const Color top = Mix({0.05f, 0.07f, 0.25f}, {0.35f, 0.6f, 0.95f}, t);
    const Color horizon = Mix({0.55f, 0.25f, 0.3f}, {1.0f, 0.8f, 0.45f}, t);
    Color color = Mix(top, horizon, height);
    const float sunX = 120, sunY = 80 - 50 * t;
    if (std::hypot(x - sunX, y - sunY) < 9) color = {1.0f, 0.9f, 0.55f};

    // The castle: a wall with battlements and two towers, dark against the sky.
    const bool wall = y > 62 && x > 20 && x < 100;
    const bool battlement = y > 57 && y <= 62 && x > 20 && x < 100 && (x / 5) % 2 == 0;
    const bool tower = (x > 14 && x < 30 && y > 44) || (x > 90 && x < 106 && y > 44);
    const bool towerTop =
        y > 39 && y <= 44 && ((x > 14 && x < 30) || (x > 90 && x < 106)) && (x / 4) % 2 == 0;
    const bool pole = x == 60 && y > 30 && y <= 62;
    if (wall || battlement || tower || towerTop || pole)
        color = Mix({0.08f, 0.06f, 0.1f}, {0.35f, 0.3f, 0.3f}, t);
    if (y > 82) color = Mix({0.05f, 0.12f, 0.05f}, {0.25f, 0.5f, 0.2f}, t);

    // The flag waves on its pole.
    const float wave = 2.5f * std::sin(static_cast<float>(x - 61) * 0.35f - static_cast<float>(frame) * 0.7f);
    if (x > 60 && x < 80 && y > 31 + wave && y < 43 + wave) color = {0.8f, 0.1f, 0.12f};
    return color;
}

/// A horn's call on a fifth and an octave: notes of a second, each with a soft attack and release.
float Horn(double seconds) {
    constexpr double notes[] = {220, 330, 440, 330};
    const int note = std::min(static_cast<int>(seconds), 3);
    const double within = seconds - note;
    const double envelope = std::min({1.0, within / 0.08, (1 - within) / 0.2});
    double sample = 0;
    for (int harmonic = 1; harmonic <= 4; ++harmonic) {
        sample += std::sin(2 * std::numbers::pi * notes[note] * harmonic * seconds) / (harmonic * harmonic);
    }
    return static_cast<float>(0.25 * std::max(envelope, 0.0) * sample);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-sample-video OUT.ogv\n", stderr);
        return 2;
    }
    Files::Replace(argv[1], test::MakeVideo({.Width = Width,
                                             .Height = Height,
                                             .FramesPerSecond = Rate,
                                             .Frames = static_cast<int>(Rate * Seconds),
                                             .Picture = Picture,
                                             .Tracks = {Horn}}));
}
