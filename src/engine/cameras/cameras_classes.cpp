/*
 * Registers the camera types with the reflection system, under the names by which scripts and
 * scene content reach them. DeclareCameraClasses runs four steps, from blends and lens to virtual
 * cameras and the brain, so that a type comes before those that have it as a field. The strings
 * are independent of the C++ names: renaming a member leaves them alone, while changing a string
 * changes the name seen from outside. Entries bind to members directly, or to small lambdas where
 * the access needs shaping.
 */
#include "engine/cameras/cameras_classes.h"

#include "engine/cameras/camera_brain.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"
#include "engine/world/transform.h"

namespace qel {
namespace {

void DeclareBlends(Classes& classes) {
    // A new style needs a row here and a case in BlendDefinition::Amount, which otherwise treats
    // it as linear.
    classes.Enum<BlendStyle>("CameraBlendStyle", {{"Cut", BlendStyle::Cut},
                                                  {"EaseInOut", BlendStyle::EaseInOut},
                                                  {"EaseIn", BlendStyle::EaseIn},
                                                  {"EaseOut", BlendStyle::EaseOut},
                                                  {"HardIn", BlendStyle::HardIn},
                                                  {"HardOut", BlendStyle::HardOut},
                                                  {"Linear", BlendStyle::Linear}});
    using D = BlendDefinition;
    // IsCut has a getter only, since it follows from Style and Time: a Linear blend with Time 0
    // reads as a cut.
    classes.Add<D>("CameraBlendDefinition")
        .Field<&D::Style>("Style")
        .Field<&D::Time>("Time")
        .Property<[](const D& d) { return d.IsCut(); }>("IsCut")
        .Method<&D::Amount>("Amount", "elapsed");
    classes.Add<CustomBlend>("CameraCustomBlend")
        .Field<&CustomBlend::From>("From")
        .Field<&CustomBlend::To>("To")
        .Field<&CustomBlend::Blend>("Blend");
    using S = CameraBlendSettings;
    // A new settings object has no custom blends, so Find gives back the fallback until some are
    // added.
    classes.Add<S, Object>("CameraBlendSettings")
        .Function<&ScriptAssets::Create<S>>("New")
        .Field<&S::CustomBlends>("CustomBlends")
        .Method<[](const S& s, const std::string& from, const std::string& to, const D& fallback) {
            // Find takes string views; the lambda's strings live through the call, and the blend
            // is returned by value.
            return s.Find(from, to, fallback);
        }>("Find", "from", "to", "fallback");
}

void DeclareLens(Classes& classes) {
    using L = LensSettings;
    // SensorSize has an effect on the output only while IsPhysicalCamera is set and both its sides
    // are above 0.
    classes.Add<L>("LensSettings")
        .Field<&L::FieldOfView>("FieldOfView")
        .Field<&L::OrthographicSize>("OrthographicSize")
        .Field<&L::NearClipPlane>("NearClipPlane")
        .Field<&L::FarClipPlane>("FarClipPlane")
        .Field<&L::Dutch>("Dutch")
        .Field<&L::LensShift>("LensShift")
        .Field<&L::IsPhysicalCamera>("IsPhysicalCamera")
        .Field<&L::SensorSize>("SensorSize");
}

void DeclareVirtualCameras(Classes& classes) {
    classes.DelegateType("CameraLiveDelegate");
    using T = CameraTransitions;
    // OnCameraLive is reached as a property of VirtualCamera instead.
    classes.Add<T>("CameraTransitions").Field<&T::InheritPosition>("InheritPosition");
    using V = VirtualCamera;
    // InheritPosition sits inside Transitions, which is not registered as a field, so lambdas
    // carry it up to the camera, once as a Property and once as Stored. Setting OnCameraLive
    // replaces the whole delegate. Live takes no object: it asks VirtualCamera::Best, so it can
    // differ from a brain's ActiveVirtualCamera until that brain's next update, or for as long as
    // an override is held.
    classes.Add<V, Component>("VirtualCamera")
        .Field<&V::Priority>("Priority")
        .Field<&V::Follow>("Follow")
        .Field<&V::LookAt>("LookAt")
        .Field<&V::FollowOffset>("FollowOffset")
        .Field<&V::FollowDamping>("FollowDamping")
        .Field<&V::Lens>("Lens")
        .Property<[](const V& v) { return v.Transitions.InheritPosition; },
                  [](V& v, bool inherit) { v.Transitions.InheritPosition = inherit; }>("InheritPosition")
        .Stored<[](const V& v) { return v.Transitions.InheritPosition; },
                [](V& v, bool inherit) { v.Transitions.InheritPosition = inherit; }>("InheritPosition")
        .Property<[](const V& v) { return v.Transitions.OnCameraLive; },
                  [](V& v, Delegate<VirtualCamera*, VirtualCamera*> d) { v.Transitions.OnCameraLive = d; }>(
            "OnCameraLive")
        .Method<&V::ForceCameraPosition>("ForceCameraPosition", "position", "rotation")
        .Method<&V::OnTargetObjectWarped>("OnTargetObjectWarped", "target", "positionDelta")
        .Method<&V::PipelineComponents>("GetPipelineComponents")
        .Method<&V::Prioritize>("Prioritize")
        .Property<[] { return VirtualCamera::Best(); }>("Live");
    // PipelineComponents finds stages with a dynamic_cast to this base, so a derived stage is run
    // without being named here.
    classes.Add<CameraPipelineStage, Component>("CameraPipelineStage").WithoutFactory();
}

void DeclareBrain(Classes& classes) {
    // In LateUpdate mode a call of the method ManualUpdate adds a second step with the same frame
    // time; in ManualUpdate mode such calls are the only steps.
    classes.Enum<BrainUpdateMethod>("BrainUpdateMethod", {{"LateUpdate", BrainUpdateMethod::LateUpdate},
                                                          {"ManualUpdate", BrainUpdateMethod::ManualUpdate}});
    classes.DelegateType("CameraBrainDelegate");
    using B = VirtualCameraBrain;
    // The delegates are for scripts only: a copy of the brain must not call the listeners of the original. The
    // wired calls are content, and a copy calls the components of the copy.
    classes.Add<B, Component>("VirtualCameraBrain")
        .Field<&B::DefaultBlend>("DefaultBlend")
        .Field<&B::CustomBlends>("CustomBlends")
        .Field<&B::UpdateMethod>("UpdateMethod")
        .Property<&B::OutputCamera>("OutputCamera")
        .Property<&B::ActiveVirtualCamera>("ActiveVirtualCamera")
        .Property<&B::IsBlending>("IsBlending")
        .Property<&B::CameraCutEvent, &B::CameraCutEvent>("CameraCutEvent")
        .Property<&B::CameraActivatedEvent, &B::CameraActivatedEvent>("CameraActivatedEvent")
        .Property<&B::CameraUpdatedEvent, &B::CameraUpdatedEvent>("CameraUpdatedEvent")
        .Field<&B::CameraCutCalls>("CameraCutCalls")
        .Field<&B::CameraActivatedCalls>("CameraActivatedCalls")
        .Field<&B::CameraUpdatedCalls>("CameraUpdatedCalls")
        .Method<&B::BlendBetween>("BlendBetween", "from", "to")
        .Method<&B::SetCameraOverride>("SetCameraOverride", "overrideId", "camA", "camB", "weightB")
        .Method<&B::ReleaseCameraOverride>("ReleaseCameraOverride", "overrideId")
        .Method<&B::ManualUpdate>("ManualUpdate");
}

}  // namespace

void DeclareCameraClasses(Classes& classes) {
    DeclareBlends(classes);
    DeclareLens(classes);
    DeclareVirtualCameras(classes);
    DeclareBrain(classes);
}

}  // namespace qel
