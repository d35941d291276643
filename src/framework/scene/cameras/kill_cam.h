#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"

#include <vector>

namespace qel {

class Animator;
class SceneObject;
class VirtualCamera;

/// One shot of the kill-cam: where it is anchored, how long it lasts, how far the bullet flies in it, and the
/// virtual camera that films it.
struct KillCamSection {
    Ref<SceneObject> SectionNode;
    float SectionTime = 1.5f;
    float SectionLength = 5;
    Ref<VirtualCamera> SectionCamera;  ///< May be unset.
    Vector3 CameraStartPos{0, 0, 0};
    bool IsKillScetion = false;
    bool HaveSlowMotion = false;
    float SlowMotionTime = 0.1f;
    float slowMotionTimeScale = 0.1f;
    bool IsResetBulletPos = false;

    float SectionSpeed() const { return SectionLength / SectionTime; }

    void SetCameraActive(bool isActive);
    void ResetCameraPos();
};

/// A bullet-time shot of the shooting game: the shooter turns to the target, the bullet flies from the muzzle
/// through four sections, each filmed by its own virtual camera, and the target dies in the kill section.
/// Scene content starts it with Excute; the virtual cameras switch by having their objects activated.
class KillCamSequence final : public Component {
public:
    static constexpr int32_t Sections = 4;

    Ref<SceneObject> FpsGameBullet, StartPoint, EndPoint, MuzzlePoint;
    Ref<Animator> PlayerAnimator, PlayerWeaponAnimator, NpcAnimator;
    Ref<VirtualCamera> PlayerCamera;
    Ref<SceneObject> Bullet, MuzzleFire;
    float PredefineDistance = 15;
    std::vector<KillCamSection> SectionList;

    bool m_excuting = false;
    int32_t m_section = 0;
    float m_sectionTime = 0, m_sectionTotalTime = 0;
    float m_bulletSpeed = 1;
    Vector3 m_direction{0, 0, 0};

    /// Starts the shot, or starts it again from its first section. A failure (a missing reference, fewer
    /// than four sections) is thrown with its reason before anything moves, and leaves the sequence idle; so
    /// does a reference that goes away while the shot plays.
    void Excute();
    void StartNextSection();
    void EndKillCam();

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Run();
    template <class Step>
    void Guarded(Step step);
};

}  // namespace qel
