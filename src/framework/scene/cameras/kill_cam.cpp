/*
 * Plays the kill-cam as a small state machine driven by frame time. Excute resets it and calls
 * Run, which checks the references, places the actors and enters the first section through
 * StartNextSection. From then on Update counts the section's time and moves on when it is up,
 * while LateUpdate flies the bullet. m_section counts the sections already started, so the one
 * playing is at index m_section - 1. After the fourth, EndKillCam gives the view back to the
 * player's camera.
 */
#include "framework/scene/cameras/kill_cam.h"

#include "engine/animation/animator.h"
#include "engine/base/failure.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

#include <utility>

namespace qel {
namespace {

// Turns an unset reference into a Failure that names the field. During a shot, Excute or Guarded
// catches it and adds the sequence's name.
template <class T>
T& Need(const Ref<T>& reference, const char* field) {
    T* object = reference.Get();
    if (!object) throw Failure("'{}' is not set", field);
    return *object;
}

Vector3 PositionOf(const Ref<SceneObject>& object, const char* field) {
    return Need(object, field).GetTransform().Position();
}

}  // namespace

void KillCamSection::SetCameraActive(bool isActive) {
    // An unset camera is skipped here, not reported, because a section may go without one.
    if (VirtualCamera* camera = SectionCamera.Get()) camera->GetSceneObject().SetActive(isActive);
}

void KillCamSection::ResetCameraPos() {
    if (VirtualCamera* camera = SectionCamera.Get()) camera->GetTransform().SetLocalPosition(CameraStartPos);
}

void KillCamSequence::Start() {
    Need(PlayerAnimator, "PlayerAnimator").SetFloat("equip_type", 3);
    Need(PlayerWeaponAnimator, "PlayerWeaponAnimator").SetFloat("equip_type", 3);
}

void KillCamSequence::Excute() {
    m_section = 0;
    m_excuting = true;
    try {
        Run();
    } catch (const std::exception& failure) {
        m_excuting = false;
        throw Failure("the kill-cam '{}' cannot play: {}", Name(), failure.what());
    }
}

void KillCamSequence::Run() {
    // A longer list is accepted, but only its first four sections are played.
    if (SectionList.size() < Sections) {
        throw Failure("it has {} sections and needs {}", SectionList.size(), Sections);
    }
    // Everything the shot touches is checked first, so that one that cannot start changes nothing in the scene.
    Need(PlayerAnimator, "PlayerAnimator");
    Need(NpcAnimator, "NpcAnimator");
    Need(PlayerCamera, "PlayerCamera");
    const std::pair<const Ref<SceneObject>*, const char*> objects[] = {
        {&StartPoint, "StartPoint"},       {&EndPoint, "EndPoint"}, {&MuzzlePoint, "MuzzlePoint"},
        {&FpsGameBullet, "FpsGameBullet"}, {&Bullet, "Bullet"},     {&MuzzleFire, "MuzzleFire"}};
    for (const auto& [object, field] : objects) Need(*object, field);
    for (int i = 0; i < Sections; ++i) {
        if (!SectionList[i].SectionNode.Get())
            throw Failure("the SectionNode of section {} is not set", i + 1);
    }
    Animator& npc = Need(NpcAnimator, "NpcAnimator");
    // Puts the target back to idle, as an earlier run may have left it in its death. The update by
    // zero seconds applies that without letting time pass.
    npc.Play("idle");
    npc.Update(0);
    Need(MuzzleFire, "MuzzleFire").SetActive(true);

    const Vector3 end = PositionOf(EndPoint, "EndPoint");
    Need(PlayerAnimator, "PlayerAnimator")
        .GetTransform()
        .SetRotation(LookRotation(end - PositionOf(StartPoint, "StartPoint")));
    const Vector3 muzzle = PositionOf(MuzzlePoint, "MuzzlePoint");
    m_direction = end - muzzle;
    // With muzzle and target at the same point there is no direction to look along, and
    // StartNextSection would divide by a zero length. The stand-by direction has length 1.
    if (glm::length(m_direction) < 1e-5f) m_direction = {0, 0, 1};
    Transform& aimed = Need(FpsGameBullet, "FpsGameBullet").GetTransform();
    aimed.SetRotation(LookRotation(m_direction));

    Need(PlayerCamera, "PlayerCamera").GetSceneObject().SetActive(false);
    aimed.SetPosition(muzzle);
    Need(Bullet, "Bullet").GetTransform().SetLocalPosition({0, 0, 0});

    // The second section covers what the first and third leave of the way. With 100 units to the
    // target and 5 for each of those, it gets 90, which at 1.5 seconds is a speed of 60.
    SectionList[1].SectionLength =
        glm::length(m_direction) - SectionList[0].SectionLength - SectionList[2].SectionLength;
    Need(SectionList[0].SectionNode, "SectionNode of section 1").GetTransform().SetPosition(muzzle);
    for (int i = 1; i < Sections; ++i) {
        Need(SectionList[i].SectionNode, "a SectionNode").GetTransform().SetPosition(end);
    }
    SectionList[1].IsResetBulletPos = true;
    StartNextSection();
}

void KillCamSequence::StartNextSection() {
    // Reached when the fourth section's time is up: m_section is then 4.
    if (m_section >= Sections) {
        EndKillCam();
        return;
    }
    if (m_section < 0 || m_section >= std::ssize(SectionList)) {
        throw Failure("the kill-cam '{}' has no section {}", Name(), m_section + 1);
    }
    Animator& npc = Need(NpcAnimator, "NpcAnimator");
    // Undoes the slow motion that the previous section may have left on the target's animator.
    npc.speed = 1;
    KillCamSection& section = SectionList[m_section];
    SceneObject& bullet = Need(Bullet, "Bullet");
    if (section.IsKillScetion) {
        m_bulletSpeed = 0;
        bullet.SetActive(false);
        npc.SetTrigger("is_dead");
        npc.SetFloat("dead_front", -1);
    } else {
        m_bulletSpeed = section.SectionSpeed();
        bullet.SetActive(true);
    }
    if (section.IsResetBulletPos) {
        const float length = glm::length(m_direction);
        // Dividing by the length normalises m_direction, so the bullet starts PredefineDistance
        // before the target. For a direction of (0, 0, 30) and a distance of 15 the factor is 0.5,
        // and the bullet is put 15 units short.
        bullet.GetTransform().SetPosition(PositionOf(EndPoint, "EndPoint") -
                                          m_direction * (PredefineDistance / length));
    }
    if (m_section >= 1) SectionList[m_section - 1].SetCameraActive(false);
    section.SetCameraActive(true);
    section.ResetCameraPos();
    m_sectionTotalTime = section.SectionTime;
    // Raised only after the section is set up, since the code above uses it as the index of the
    // section being entered.
    m_section += 1;
    m_sectionTime = 0;
}

void KillCamSequence::EndKillCam() {
    // Cleared first, so the shot is over even if one of the references below is gone and throws.
    m_excuting = false;
    Need(MuzzleFire, "MuzzleFire").SetActive(false);
    for (int i = 0; i < Sections && i < std::ssize(SectionList); ++i) SectionList[i].SetCameraActive(false);
    Need(PlayerCamera, "PlayerCamera").GetSceneObject().SetActive(true);
}

template <class Step>
void KillCamSequence::Guarded(Step step) {
    // A reference that goes away during the shot is reported once, and the shot stops where it is.
    try {
        step();
    } catch (const std::exception& failure) {
        m_excuting = false;
        throw Failure("the kill-cam '{}' stopped: {}", Name(), failure.what());
    }
}

void KillCamSequence::Update() {
    if (!m_excuting) return;
    Guarded([&] {
        m_sectionTime += Time::DeltaTime();
        const KillCamSection& playing = SectionList.at(m_section - 1);
        // Slows the target's animator only; the section's clock and the bullet keep their pace.
        // This comes before the section change, which sets the speed back to 1.
        if (playing.HaveSlowMotion && m_sectionTime >= playing.SlowMotionTime) {
            Need(NpcAnimator, "NpcAnimator").speed = playing.slowMotionTimeScale;
        }
        if (m_sectionTime >= m_sectionTotalTime) StartNextSection();
    });
}

void KillCamSequence::LateUpdate() {
    if (!m_excuting) return;
    Guarded([&] {
        Transform& bullet = Need(Bullet, "Bullet").GetTransform();
        // Flies along the bullet's own forward axis, not along m_direction. At SectionLength /
        // SectionTime units a second, it covers the section's length in the section's time.
        bullet.SetPosition(bullet.Position() + bullet.Forward() * (m_bulletSpeed * Time::DeltaTime()));
    });
}

}  // namespace qel
