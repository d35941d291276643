/*
 * Registers the battle camera, the war camera and the kill-cam with the class registry, pairing
 * C++ members with the names they go by outside C++. DeclareSceneCameraClasses is the only way in,
 * as both helpers it calls sit in the unnamed namespace. The battle and war cameras offer fields
 * and methods to scripts and take their common members from one shared template. The kill-cam
 * types get stored values from scene content instead and have no script global.
 */
#include "framework/scene/cameras/cameras_classes.h"

#include "engine/animation/animator.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/classes.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"
#include "framework/scene/cameras/battle_cameras.h"
#include "framework/scene/cameras/kill_cam.h"

namespace qel {
namespace {

// Works on member names alone: C needs no common base, but it must have every member listed here,
// or the instantiation does not compile. Adding a name therefore means adding the member to both
// cameras. The two getters go through lambdas on a const C&, which pick the const call and return
// their result by value.
template <class C>
void DeclareShared(ClassBuilder<C>& builder) {
    builder.template Field<&C::AngleXMin>("AngleXMin")
        .template Field<&C::AngleXMax>("AngleXMax")
        .template Field<&C::HeightMin>("HeightMin")
        .template Field<&C::HeightMax>("HeightMax")
        .template Field<&C::CameraAngleY1>("CameraAngleY1")
        .template Field<&C::CameraAngleY2>("CameraAngleY2")
        .template Field<&C::Margin>("Margin")
        .template Field<&C::layers>("layers")
        .template Field<&C::MoveSpeedMin>("MoveSpeedMin")
        .template Field<&C::MoveSpeedMax>("MoveSpeedMax")
        .template Field<&C::MoveMagnitudeMin>("MoveMagnitudeMin")
        .template Field<&C::MoveMagnitudeMax>("MoveMagnitudeMax")
        .template Field<&C::HeightMoveSpeed>("HeightMoveSpeed")
        .template Field<&C::FieldOfView>("FieldOfView")
        .template Field<&C::FarClipPlane>("FarClipPlane")
        .template Method<&C::CreateCamera>("CreateCamera")
        .template Method<[](const C& c) { return c.GetCamera(); }>("GetCamera")
        .template Method<[](const C& c) { return c.GetPosition(); }>("GetPosition");
}

void DeclareBattleCameras(Classes& classes) {
    using B = BattleCamera;
    // Kept in a named variable because DeclareShared takes a non-const reference, and the same
    // builder is used again for the camera's own methods.
    auto battle = classes.Add<B, Component>("BattleCamera");
    DeclareShared(battle);
    battle.Method<&B::InitCamera>("InitCamera", "centerPosition", "isWeSide")
        .Method<&B::ClearDatas>("ClearDatas")
        .Method<&B::AddData>("AddData", "transform", "radius", "height")
        .Method<&B::UpdateCamera>("UpdateCamera");
    using W = WarCamera;
    auto war = classes.Add<W, Component>("WarCamera");
    war.Field<&W::InitOffset>("InitOffset");
    DeclareShared(war);
    war.Method<&W::InitCamera>("InitCamera", "luaTable", "isWeSide")
        .Method<&W::UpdateCamera>("UpdateCamera", "luaTable")
        .Method<&W::Shake>("Shake", "value");
}

void DeclareKillCam(Classes& classes) {
    // Scene content sets these up and starts the shot; scripts do not reach them.
    using S = KillCamSection;
    // Added without Component, since a section is a plain struct held by value in the sequence's
    // SectionList. What content stores as SectionLength and IsResetBulletPos for the second
    // section is overwritten at each run.
    classes.Add<S>("KillCamSection")
        .WithoutGlobal()
        .Stored<&S::SectionNode>("SectionNode")
        .Stored<&S::SectionTime>("SectionTime")
        .Stored<&S::SectionLength>("SectionLength")
        .Stored<&S::SectionCamera>("SectionCamera")
        .Stored<&S::CameraStartPos>("CameraStartPos")
        .Stored<&S::IsKillScetion>("IsKillScetion")
        .Stored<&S::HaveSlowMotion>("HaveSlowMotion")
        .Stored<&S::SlowMotionTime>("SlowMotionTime")
        .Stored<&S::slowMotionTimeScale>("slowMotionTimeScale")
        .Stored<&S::IsResetBulletPos>("IsResetBulletPos");
    using K = KillCamSequence;
    // The m_ members are left out: they are the state of a running shot and are set anew by Excute
    // and the section changes.
    classes.Add<K, Component>("KillCamSequence")
        .WithoutGlobal()
        .Stored<&K::FpsGameBullet>("FpsGameBullet")
        .Stored<&K::StartPoint>("StartPoint")
        .Stored<&K::EndPoint>("EndPoint")
        .Stored<&K::MuzzlePoint>("MuzzlePoint")
        .Stored<&K::PlayerAnimator>("PlayerAnimator")
        .Stored<&K::PlayerWeaponAnimator>("PlayerWeaponAnimator")
        .Stored<&K::NpcAnimator>("NpcAnimator")
        .Stored<&K::PlayerCamera>("PlayerCamera")
        .Stored<&K::Bullet>("Bullet")
        .Stored<&K::MuzzleFire>("MuzzleFire")
        .Stored<&K::PredefineDistance>("PredefineDistance")
        .Stored<&K::SectionList>("SectionList")
        // Animation events and wired calls start the shot; scripts cannot.
        .ContentCall<&K::Excute>("Excute");
}

}  // namespace

void DeclareSceneCameraClasses(Classes& classes) {
    DeclareBattleCameras(classes);
    DeclareKillCam(classes);
}

}  // namespace qel
