/*
 * Makes the sound types known to the engine by name and teaches the asset system to turn sound
 * files into clips. A file is checked when it is imported, and decoded into a recording that a
 * later step wraps in an AudioClip.
 */
#include "engine/sound/sound_classes.h"

#include "engine/assets/asset_type.h"
#include "engine/reflect/classes.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/sound_output.h"

namespace qel {
namespace {

// The recording is made only for its constructor, which throws on a damaged file, and is then
// discarded. Nothing is provided in that case.
void ImportClip(AssetImport& import) {
    const Recording checked(import.Bytes);
    import.Provides(ClassOf<AudioClip>());
}

// The decoding is done before this returns. The returned step holds the finished recording and
// only creates the clip, which shares it.
AssetType::Finish DecodeClip(std::string bytes) {
    return [recording = std::make_shared<const Recording>(std::move(bytes))](AssetBuild& build) {
        build.Create<AudioClip>(recording);
    };
}

void DeclareClip(Classes& classes) {
    classes.Add<AudioClip, Object>("AudioClip")
        .Property<&AudioClip::Length>("Length")
        .Property<&AudioClip::SampleRate>("SampleRate")
        .Property<&AudioClip::Channels>("Channels")
        .Property<&AudioClip::IsStreamed>("IsStreamed");
    // The endings only choose this importer; SoundFile tells the two formats apart by their first
    // bytes.
    AssetTypes::Add({{".ogg", ".wav"}, ImportClip, DecodeClip});
}

void DeclareSource(Classes& classes) {
    using enum DistanceRolloff;
    classes.Enum<DistanceRolloff>("DistanceRolloff", {{"Inverse", Inverse}, {"Linear", Linear}});
    // Clip and Volume go through their setters, so that a new clip stops the voice and the volume
    // stays in range. The optional arguments repeat the defaults of the C++ declarations, which a
    // pointer to a function does not carry; change both together.
    classes.Add<AudioSource, Component>("AudioSource")
        .Field<&AudioSource::Clip, &AudioSource::SetClip>("Clip")
        .Field<&AudioSource::Volume, &AudioSource::SetVolume>("Volume")
        .Field<&AudioSource::Pitch>("Pitch")
        .Field<&AudioSource::Loop>("Loop")
        .Field<&AudioSource::Mute>("Mute")
        .Field<&AudioSource::PlayOnEnable>("PlayOnEnable")
        .Field<&AudioSource::Priority>("Priority")
        .Field<&AudioSource::SpatialBlend>("SpatialBlend")
        .Field<&AudioSource::Spread>("Spread")
        .Field<&AudioSource::DopplerLevel>("DopplerLevel")
        .Field<&AudioSource::Rolloff>("Rolloff")
        .Field<&AudioSource::MinDistance>("MinDistance")
        .Field<&AudioSource::MaxDistance>("MaxDistance")
        .Property<&AudioSource::Time, &AudioSource::SetTime>("Time")
        .Property<&AudioSource::IsPlaying>("IsPlaying")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::PlayDelayed>("PlayDelayed", "seconds")
        .Method<&AudioSource::PlayScheduled>("PlayScheduled", "time")
        .Method<&AudioSource::PlayOneShot>("PlayOneShot", "clip", Arg("volumeScale", 1))
        .Method<&AudioSource::Stop>("Stop")
        .Method<&AudioSource::Pause>("Pause")
        .Method<&AudioSource::Resume>("Resume")
        .Function<&AudioSource::PlayClipAtPoint>("PlayClipAtPoint", "clip", "position", Arg("volume", 1));
}

}  // namespace

void DeclareSoundClasses(Classes& classes) {
    DeclareClip(classes);
    DeclareSource(classes);
    classes.Add<AudioListener, Component>("AudioListener");
    classes.Static("SoundOutput")
        .Property<&SoundOutput::Now>("Now")
        .Property<&SoundOutput::HasDevice>("HasDevice");
}

}  // namespace qel
