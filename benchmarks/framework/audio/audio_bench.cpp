/*
 * Counts the allocations of playing a sound that is already loaded, by path and by clip, and of a
 * frame in which sounds fade. The loan held throughout keeps the clip in use between plays.
 */
#include "framework/audio/audio_manager.h"
#include "framework/resources/res_manager.h"
#include "support/benchmark.h"
#include "support/ears.h"

namespace qel::bench {
namespace {

QEL_BENCHMARK(PlayLoadedSound) {
    constexpr int Plays = 1000;
    const std::string path = "sounds/battle/sword-on-shield.wav";
    test::TestClient client({.Files = {{"assets/" + path, test::Wav(400, 1)}}});
    AudioManager& audio = AudioManager::Instance();
    const ClipLoan loaded(path);

    // All but the first 30 plays take a channel from another sound.
    const auto repeated = [](auto action) -> Work {
        return [=] {
            for (int i = 0; i < Plays; ++i) action();
        };
    };
    const Work byPath = repeated([&] { audio.PlaySFX(path, {.FadeInTime = 0.5f, .Position = Vector3(1)}); });
    const Work byClip = repeated([&] { AudioManager::PlayWidgetSFX(loaded.Clip(), 1); });
    // Makes the same loan without playing, so that its allocations can be subtracted from those of
    // the plays by path.
    const Work loadAlone = repeated([&] {
        if (ResManager::IsLocalAsset(path)) ClipLoan{path};
    });
    // The first plays read the settings.
    byPath();
    byClip();
    ReportAmount("allocations of 1,000 plays by path, beyond their loads",
                 static_cast<double>(Allocations(byPath)) - static_cast<double>(Allocations(loadAlone)), 0);
    ReportAmount("allocations of 1,000 plays of a clip", Allocations(byClip), 0);

    // The plays by clip have taken over the channels, so this fills them with fading sounds again.
    byPath();
    client.Step(2);
    ReportAmount("allocations of a frame with 30 fading sounds", Allocations([&] { client.Step(); }), 0);
}

}  // namespace
}  // namespace qel::bench
