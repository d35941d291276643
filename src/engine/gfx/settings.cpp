/*
 * Holds the quality levels and which of them is current, and picks the render pipeline by it. The
 * levels can be edited through the references handed out, and such changes last while the program
 * runs.
 */
#include "engine/gfx/settings.h"

#include "engine/base/failure.h"

namespace qel {
namespace {

// An index into Levels(), so 2 is "High".
int currentLevel = 2;

}  // namespace

RenderPipeline* RenderPipeline::Active() {
    RenderPipeline* own = QualitySettings::Current().Pipeline;
    return own ? own : Default.Get();
}

std::span<QualityLevel> QualitySettings::Levels() {
    static QualityLevel levels[] = {
        {.Name = "Low",
         .Shadows = ShadowQuality::Off,
         .TextureLimit = 1,
         .Anisotropy = AnisotropicFiltering::Off,
         .LodBias = 0.5f,
         .ParticleRaycastBudget = 16},
        {.Name = "Medium", .Shadows = ShadowQuality::HardOnly, .LodBias = 0.75f, .ParticleRaycastBudget = 64},
        {.Name = "High"},
    };
    return levels;
}

QualityLevel& QualitySettings::Current() {
    return Levels()[currentLevel];
}

int QualitySettings::Level() {
    return currentLevel;
}

QualityLevel& QualitySettings::At(int level) {
    if (level < 0 || level >= std::ssize(Levels())) throw Failure("there is no quality level {}", level);
    return Levels()[level];
}

void QualitySettings::SetLevel(int level) {
    // Called only for its range check, which throws before the current level changes.
    At(level);
    currentLevel = level;
}

}  // namespace qel
