#include "framework/scene/animation/animation_classes.h"

#include "engine/reflect/classes.h"
#include "framework/scene/animation/bone_tex_bake.h"
#include "framework/scene/animation/bone_tex_player.h"

namespace qel {
namespace {

void DeclareBoneTex(Classes& classes) {
    classes.Enum<BoneTexWrapMode>("BoneTexWrapMode",
                                  {{"Once", BoneTexWrapMode::Once}, {"Loop", BoneTexWrapMode::Loop}});
    classes.Enum<BoneTexCullingMode>("BoneTexCullingMode",
                                     {{"AlwaysAnimate", BoneTexCullingMode::AlwaysAnimate},
                                      {"CullUpdateTransforms", BoneTexCullingMode::CullUpdateTransforms},
                                      {"CullCompletely", BoneTexCullingMode::CullCompletely}});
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
        .Stored<&BoneTexBakeSettings::SphereRadius>("SphereRadius")
        .Stored<&BoneTexBakeSettings::LowQuality>("LowQuality")
        .Stored<&BoneTexBakeSettings::Tint>("Tint")
        .Stored<&BoneTexBakeSettings::Events>("Events");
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
    DeclareBoneTexAssets();
}

}  // namespace

void DeclareSceneAnimationClasses(Classes& classes) {
    DeclareBoneTex(classes);
}

}  // namespace qel
