/*
 * Registers the video types under text names: the clip with its asset type, the player, the enums
 * and the call that plays a video over the full screen. Both asset steps go through
 * VideoClip::Contents::Read, so a damaged file throws in either of them. The registered names are
 * separate strings, so renaming a C++ member does not change them.
 */
#include "engine/video/video_classes.h"

#include "engine/assets/asset_type.h"
#include "engine/reflect/classes.h"
#include "engine/video/full_screen_video.h"
#include "engine/video/video_player.h"

namespace qel {
namespace {

void ImportClip(AssetImport& import) {
    // The result is dropped: this read is only a check, and it throws before the class is provided
    // when the video or its sound is damaged.
    VideoClip::Contents::Read(import.Bytes);
    import.Provides(ClassOf<VideoClip>());
}

AssetType::Finish DecodeClip(std::string bytes) {
    // The bytes are read in the capture, when DecodeClip itself is called, and not when the
    // returned function runs. That function only creates the clip around the finished contents,
    // which it shares rather than copies. An error in the bytes therefore comes out of DecodeClip,
    // before there is a function to run.
    return [contents = VideoClip::Contents::Read(std::move(bytes))](AssetBuild& build) {
        build.Create<VideoClip>(contents);
    };
}

}  // namespace

void DeclareVideoClasses(Classes& classes) {
    // Each property has a getter alone, as a clip's contents do not change once read.
    classes.Add<VideoClip, Object>("VideoClip")
        .Property<&VideoClip::Width>("Width")
        .Property<&VideoClip::Height>("Height")
        .Property<&VideoClip::FrameRate>("FrameRate")
        .Property<&VideoClip::FrameCount>("FrameCount")
        .Property<&VideoClip::Length>("Length")
        .Property<&VideoClip::AudioTrackCount>("AudioTrackCount");
    // Ties the .ogv extension to the two functions above: the first checks a file on import, the
    // second turns its bytes into a clip.
    AssetTypes::Add({{".ogv"}, ImportClip, DecodeClip});

    classes.Enum<VideoSource>("VideoSource",
                              {{"VideoClip", VideoSource::VideoClip}, {"Url", VideoSource::Url}});
    classes.Enum<VideoRenderMode>("VideoRenderMode",
                                  {{"APIOnly", VideoRenderMode::APIOnly},
                                   {"CameraNearPlane", VideoRenderMode::CameraNearPlane},
                                   {"RenderTexture", VideoRenderMode::RenderTexture},
                                   {"MaterialOverride", VideoRenderMode::MaterialOverride}});
    using P = VideoPlayer;
    // Where two members are given, the second takes the writes: Clip, PlaybackSpeed, Time and
    // Frame are set through their Set methods, so a new entry with such a method must name it too.
    // The events name one member twice, which makes them writable as well as readable. The texts
    // after a method's name are its parameters' names, in the order of its arguments.
    classes.Add<P, Component>("VideoPlayer")
        .Field<&P::Source>("Source")
        .Field<&P::Url>("Url")
        .Field<&P::Clip, &P::SetClip>("Clip")
        .Field<&P::IsLooping>("IsLooping")
        .Field<&P::RenderMode>("RenderMode")
        .Field<&P::TargetCamera>("TargetCamera")
        .Field<&P::TargetTexture>("TargetTexture")
        .Field<&P::TargetMaterialRenderer>("TargetMaterialRenderer")
        .Field<&P::TargetMaterialProperty>("TargetMaterialProperty")
        .Field<&P::PlaybackSpeed, &P::SetPlaybackSpeed>("PlaybackSpeed")
        .Property<&P::Prepared, &P::Prepared>("Prepared")
        .Property<&P::Started, &P::Started>("Started")
        .Property<&P::LoopPointReached, &P::LoopPointReached>("LoopPointReached")
        .Property<&P::FrameReady, &P::FrameReady>("FrameReady")
        .Property<&P::ErrorReceived, &P::ErrorReceived>("ErrorReceived")
        .Property<&P::IsPrepared>("IsPrepared")
        .Property<&P::IsPlaying>("IsPlaying")
        .Property<&P::IsPaused>("IsPaused")
        .Property<&P::Time, &P::SetTime>("Time")
        .Property<&P::Frame, &P::SetFrame>("Frame")
        .Property<&P::FrameCount>("FrameCount")
        .Property<&P::FrameRate>("FrameRate")
        .Property<&P::Length>("Length")
        .Property<&P::Texture>("Texture")
        .Property<&P::AudioTrackCount>("AudioTrackCount")
        .Method<&P::Prepare>("Prepare")
        .Method<&P::Play>("Play")
        .Method<&P::Pause>("Pause")
        .Method<&P::Stop>("Stop")
        .Method<&P::StepForward>("StepForward")
        .Method<&P::GetDirectAudioVolume>("GetDirectAudioVolume", "track")
        .Method<&P::SetDirectAudioVolume>("SetDirectAudioVolume", "track", "volume")
        .Method<&P::GetDirectAudioMute>("GetDirectAudioMute", "track")
        .Method<&P::SetDirectAudioMute>("SetDirectAudioMute", "track", "mute");

    using Controls = FullScreenVideoControlMode;
    using Scaling = FullScreenVideoScalingMode;
    // This enum and the next serve PlayFullScreenVideo below, for its controlMode and scalingMode
    // arguments and their defaults.
    classes.Enum<Controls>("FullScreenVideoControlMode", {{"Full", Controls::Full},
                                                          {"Minimal", Controls::Minimal},
                                                          {"CancelOnInput", Controls::CancelOnInput},
                                                          {"Hidden", Controls::Hidden}});
    classes.Enum<Scaling>("FullScreenVideoScalingMode", {{"None", Scaling::None},
                                                         {"AspectFit", Scaling::AspectFit},
                                                         {"AspectFill", Scaling::AspectFill},
                                                         {"Fill", Scaling::Fill}});
    // The device's other calls are declared with the host, below the video player.
    classes.Static("Device")
        .Function<[](const std::string& url, std::optional<Color> background, Controls controls,
                     Scaling scaling, Delegate<std::string> done) {
            // A call with the url alone plays over opaque black, with full controls, fitted whole,
            // and with nobody told of the end. The colour is optional so that leaving it out
            // differs from passing one. A video that fails at once throws from here, through to
            // the caller.
            FullScreenVideo::Play(url, background.value_or(Color{0, 0, 0, 1}), controls, scaling,
                                  std::move(done));
        }>("PlayFullScreenVideo", "url", Arg("backgroundColor", nullptr), Arg("controlMode", Controls::Full),
           Arg("scalingMode", Scaling::AspectFit), Arg("done", nullptr));
}

}  // namespace qel
