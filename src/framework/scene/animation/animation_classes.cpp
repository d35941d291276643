/*
 * Declares the types for animation baked into bone textures and for crowd animation, then ties
 * both to the running framework. The baked types are kept without a global name, while the crowd
 * types are declared without that restriction. Two event handlers complete the set-up: one
 * destroys the baked sheet meshes when the resource module resets, and the other steps the bone
 * texture players just before culling is evaluated. Both look up what they act on when the event
 * fires, not when it is declared.
 */
#include "framework/scene/animation/animation_classes.h"

#include "engine/reflect/classes.h"
#include "engine/world/time.h"
#include "framework/resources/res_module.h"
#include "framework/scene/animation/bone_tex_bake.h"
#include "framework/scene/animation/bone_tex_player.h"
#include "framework/scene/animation/crowd_animation.h"

namespace qel {
namespace {

// Each declaration here ends up without a global, the two enums included; a type added to this
// group needs the same call to stay in line. The registered text is written apart from the member
// pointer, so renaming a C++ member alone leaves the registered name as it was.
void DeclareBoneTex(Classes& classes) {
    // The players of baked textures are for C++ only.
    classes
        .Enum<BoneTexWrapMode>("BoneTexWrapMode",
                               {{"Once", BoneTexWrapMode::Once}, {"Loop", BoneTexWrapMode::Loop}})
        .WithoutGlobal();
    // Enumerators are listed by hand, so a new culling mode has no registered name until it gets a
    // pair here.
    classes
        .Enum<BoneTexCullingMode>("BoneTexCullingMode",
                                  {{"AlwaysAnimate", BoneTexCullingMode::AlwaysAnimate},
                                   {"CullUpdateTransforms", BoneTexCullingMode::CullUpdateTransforms},
                                   {"CullCompletely", BoneTexCullingMode::CullCompletely}})
        .WithoutGlobal();
    classes.Add<BoneTexAnimEvent>("BoneTexAnimEvent")
        .WithoutGlobal()
        .Stored<&BoneTexAnimEvent::frameIndex>("frameIndex")
        .Stored<&BoneTexAnimEvent::eventId>("eventId");
    classes.Add<BoneTexBakeSettings>("BoneTexBakeSettings")
        .WithoutGlobal()
        .Stored<&BoneTexBakeSettings::Model>("Model")
        .Stored<&BoneTexBakeSettings::FramesPerSecond>("FramesPerSecond")
        .Stored<&BoneTexBakeSettings::Loop>("Loop")
        .Stored<&BoneTexBakeSettings::ExposedBones>("ExposedBones")
        .Stored<&BoneTexBakeSettings::LodDistances>("LodDistances")
        .Stored<&BoneTexBakeSettings::LodMeshes>("LodMeshes")
        .Stored<&BoneTexBakeSettings::RootMotion>("RootMotion")
        .Stored<&BoneTexBakeSettings::RootBone>("RootBone")
        .Stored<&BoneTexBakeSettings::SphereRadius>("SphereRadius")
        .Stored<&BoneTexBakeSettings::LowQuality>("LowQuality")
        .Stored<&BoneTexBakeSettings::Tint>("Tint")
        .Stored<&BoneTexBakeSettings::Events>("Events");
    // Declared with Object as its base, unlike the two player classes below, which are components,
    // and without a factory.
    classes.Add<BoneTexAnimation, Object>("BoneTexAnimation").WithoutGlobal().WithoutFactory();
    classes.Add<BoneTexPlayerJoint, Component>("BoneTexPlayerJoint")
        .WithoutGlobal()
        .Stored<&BoneTexPlayerJoint::boneIndex>("boneIndex")
        .Stored<&BoneTexPlayerJoint::boneGUID>("boneGUID");
    classes.Add<BoneTexPlayerComponent, Component>("BoneTexPlayerComponent")
        .WithoutGlobal()
        .Stored<&BoneTexPlayerComponent::anim>("anim")
        .Stored<&BoneTexPlayerComponent::mesh>("mesh")
        .Stored<&BoneTexPlayerComponent::mtrl>("mtrl")
        .Stored<&BoneTexPlayerComponent::texture>("texture")
        .Stored<&BoneTexPlayerComponent::defaultPlayingClipIndex>("defaultPlayingClipIndex")
        .Stored<&BoneTexPlayerComponent::rootMotionEnabled>("rootMotionEnabled")
        .Stored<&BoneTexPlayerComponent::lodEnabled>("lodEnabled")
        .Stored<&BoneTexPlayerComponent::cullingMode>("cullingMode");
    // Takes no registry, unlike the other declaring calls, and runs once the types above have been
    // declared.
    DeclareBoneTexAssets();
}

void DeclareCrowds(Classes& classes) {
    // ALL is registered as a value beside the five single animations, so code that walks the names
    // meets it too.
    classes.Enum<ESheetMeshAnim>("ESheetMeshAnim", {{"MOVING", ESheetMeshAnim::MOVING},
                                                    {"IDLE", ESheetMeshAnim::IDLE},
                                                    {"ATTACK", ESheetMeshAnim::ATTACK},
                                                    {"DIE", ESheetMeshAnim::DIE},
                                                    {"VICTORY", ESheetMeshAnim::VICTORY},
                                                    {"ALL", ESheetMeshAnim::ALL}});
    classes.Enum<ESAWrapMode>(
        "ESAWrapMode",
        {{"LOOP", ESAWrapMode::LOOP}, {"ONCE", ESAWrapMode::ONCE}, {"DEFAULT", ESAWrapMode::DEFAULT}});
    // The two aliases spell out the PlayAnim overloads, because the bare member name would be
    // ambiguous. Both are bound under one script name: three arguments reach the plain form and
    // four the form with crossFade, which sits second, before the mode.
    classes.DelegateType("SkinningAnimation.AnimNotifyStr");
    using PlayPlain = void (SkinningAnimation::*)(const std::string&, ESAWrapMode, bool);
    using PlayFaded = void (SkinningAnimation::*)(const std::string&, bool, ESAWrapMode, bool);
    // Speed and pause can each be set in two ways, by property or by method, and both ways run the
    // same setter. A change to SetSpeed or SetPause therefore affects both kinds of script code.
    classes.Add<SkinningAnimation, Component>("SkinningAnimation")
        .Field<&SkinningAnimation::animNotifyStr>("animNotifyStr")
        .Field<&SkinningAnimation::UniqueKey>("UniqueKey")
        .Field<&SkinningAnimation::CameraName>("CameraName")
        .Property<&SkinningAnimation::IsPlaying>("isPlaying")
        .Property<&SkinningAnimation::Speed, &SkinningAnimation::SetSpeed>("speed")
        .Property<&SkinningAnimation::Paused, &SkinningAnimation::SetPause>("pause")
        .Method<&SkinningAnimation::Init>("Init", "uniqueKey", "cameraName")
        .Method<static_cast<PlayFaded>(&SkinningAnimation::PlayAnim)>("PlayAnim", "animName", "crossFade",
                                                                      "mode", "random")
        .Method<static_cast<PlayPlain>(&SkinningAnimation::PlayAnim)>("PlayAnim", "animName", "mode",
                                                                      "random")
        .Method<&SkinningAnimation::SetSpeed>("SetSpeed", "speed")
        .Method<&SkinningAnimation::SetPause>("SetPause", "pause");
    classes.Add<SyncAnimation, Component>("SyncAnimation")
        .Property<&SyncAnimation::Anim>("anim")
        .Property<[](SyncAnimation& self) {
            // Called for its effect, with the result dropped, before Anim and Key are read; the
            // order matters if that call changes either of them. The state is then fetched from
            // the animation by key, and is null while there is no animation.
            self.State();
            return self.Anim() ? self.Anim()->GetState(self.Key()) : nullptr;
        }>("state")
        .Property<&SyncAnimation::Key>("key")
        .Property<&SyncAnimation::AnimationDict>("AnimationDict")
        .Function<&SyncAnimation::AddToList>("AddToList", "key", "member")
        .Function<&SyncAnimation::RemoveFromList>("RemoveFromList", "key", "member")
        .Function<[](const std::string& key) { return SyncAnimation::GetList(key); }>("GetList", "key");
}

}  // namespace

// Meant to run once: the handlers are added to the events, so a second call would add them again
// and step the players twice for one evaluation. The frame time is read inside the handler, which
// gives each step the current value and not the one at declaration.
void DeclareSceneAnimationClasses(Classes& classes) {
    DeclareBoneTex(classes);
    DeclareCrowds(classes);
    // The reset gives every loader reference back; the bakes and the materials they hold go first.
    ResModule::Resetting += [] { SheetAnimInfo::Instance().DestroyAllMeshes(); };
    // After the engine's players, and before the culling groups see where the spheres have gone.
    CullingGroup::BeforeEvaluateAll +=
        [] { BoneTexPlayerComponent::PlayerManager().StepAll(Time::DeltaTime()); };
}

}  // namespace qel
