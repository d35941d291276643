#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/reflect/object.h"

#include <functional>
#include <vector>

namespace qel {

class Camera;
class Transform;

struct BoundingSphere {
    Vector3 position{0};
    float radius = 0;
};

/// A change that a culling group saw in one of its spheres.
struct CullingGroupEvent {
    int32_t index = 0;
    bool isVisible = false, wasVisible = false;
    int32_t currentDistance = 0, previousDistance = 0;  ///< Distance bands.
};

/// Tells which of many spheres a camera sees, and in which band of distance from a reference point each
/// lies, so that crowds can skip the work of what is out of sight. Without a camera every sphere counts as
/// seen. Groups are evaluated once a frame after the animation step; a change calls `onStateChanged`.
class CullingGroup final : public Shared {
public:
    CullingGroup();
    ~CullingGroup() override;

    Ref<Camera> targetCamera;
    std::function<void(const CullingGroupEvent&)> onStateChanged;

    /// The group reads the spheres from this list, which its owner keeps, up to the count.
    void SetBoundingSpheres(const std::vector<BoundingSphere>* spheres) { _spheres = spheres; }
    void SetBoundingSphereCount(int32_t count);
    /// For an owner that removes a sphere by moving its last one into the place: what the group knows of the
    /// last sphere moves with it, and the count shrinks by one.
    void MoveLastSphereTo(int32_t index);
    /// Rising distances; band i lies below distance i, and the last band beyond them all.
    void SetBoundingDistances(std::vector<float> distances) { _distances = std::move(distances); }
    void SetDistanceReferencePoint(Transform* point) { _reference = point; }

    bool IsVisible(int32_t index) const;

    /// Stops evaluating and calling.
    void Dispose();

    void Evaluate();
    static void EvaluateAll();

    /// Runs in the animation step just before the groups are evaluated, for players of other folders that move
    /// their spheres as they step.
    static Delegate<> BeforeEvaluateAll;

private:
    struct State {
        bool Visible = false;
        int32_t Band = 0;
    };

    const std::vector<BoundingSphere>* _spheres = nullptr;
    int32_t _count = 0;
    std::vector<float> _distances;
    Ref<Transform> _reference;
    std::vector<State> _states;
    bool _disposed = false;
};

}  // namespace qel
