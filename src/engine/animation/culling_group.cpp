/*
 * Tracks the visibility and distance band of each sphere and reports only differences from the
 * last evaluation. Live groups register themselves in a list that EvaluateAll walks. Evaluate
 * first stores all new states and then calls the handler, so a handler that queries the group sees
 * the finished result. The sphere list is borrowed, and must outlive its use here or be cleared by
 * Dispose.
 */
#include "engine/animation/culling_group.h"

#include "engine/base/failure.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/geometry.h"
#include "engine/world/transform.h"

#include <algorithm>

namespace qel {
namespace {

std::vector<CullingGroup*> liveGroups;

}  // namespace

Delegate<> CullingGroup::BeforeEvaluateAll;

CullingGroup::CullingGroup() {
    liveGroups.push_back(this);
}

CullingGroup::~CullingGroup() {
    std::erase(liveGroups, this);
}

void CullingGroup::SetBoundingSphereCount(int32_t count) {
    if (count < 0) throw Failure("a culling group cannot hold {} spheres", count);
    _count = count;
    // Kept spheres retain their state; added ones start unseen in band 0, so one first found out
    // of sight in band 0 raises no event.
    _states.resize(size_t(count));
}

void CullingGroup::MoveLastSphereTo(int32_t index) {
    if (index < 0 || index >= _count)
        throw Failure("a culling group has no sphere {} among {}", index, _count);
    // With five spheres and index 1, state 4 lands in slot 1 and four remain; without this the
    // moved sphere would be compared with the removed one's state.
    _states[size_t(index)] = _states[size_t(_count - 1)];
    SetBoundingSphereCount(_count - 1);
}

bool CullingGroup::IsVisible(int32_t index) const {
    return index >= 0 && index < std::ssize(_states) && _states[index].Visible;
}

void CullingGroup::Dispose() {
    _disposed = true;
    onStateChanged = nullptr;
    _spheres = nullptr;
}

void CullingGroup::Evaluate() {
    if (_disposed || !_spheres) return;
    const Camera* camera = targetCamera;
    std::optional<Frustum> frustum;
    if (camera) frustum.emplace(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    const Transform* reference = _reference;
    const Vector3 origin = reference ? reference->Position() : Vector3(0);
    // The count may exceed the list's size, so the smaller bounds the reads.
    const int32_t count = std::min<int32_t>(_count, int32_t(_spheres->size()));
    std::vector<CullingGroupEvent> changes;
    for (int32_t i = 0; i < count; ++i) {
        const BoundingSphere& sphere = (*_spheres)[size_t(i)];
        const bool visible = !frustum || frustum->Intersects(Bounds{sphere.position, Vector3(sphere.radius)});
        int32_t band = 0;
        if (reference) {
            // Measured to the sphere's near surface, and 0 inside it. With distances 10 and 20, a
            // centre 13 away with radius 2 gives 11, hence band 1; exactly 10 is also band 1.
            const float distance = std::max(0.0f, glm::length(sphere.position - origin) - sphere.radius);
            while (band < std::ssize(_distances) && distance >= _distances[size_t(band)]) ++band;
        }
        State& state = _states[size_t(i)];
        if (state.Visible == visible && state.Band == band) continue;
        changes.push_back({i, visible, state.Visible, band, state.Band});
        state = {visible, band};
    }
    // The handler may change the group; it gets what was decided before it ran.
    const auto handler = onStateChanged;
    for (const CullingGroupEvent& change : changes) {
        if (_disposed || !handler) return;
        handler(change);
    }
}

void CullingGroup::EvaluateAll() {
    std::vector<std::shared_ptr<CullingGroup>> groups;
    for (CullingGroup* group : liveGroups) {
        // Holding a reference keeps each group alive while handlers run, and walking the copy lets
        // them create or destroy groups without upsetting the loop.
        if (auto held = group->weak_from_this().lock())
            groups.push_back(std::static_pointer_cast<CullingGroup>(held));
    }
    for (const auto& group : groups) group->Evaluate();
}

}  // namespace qel
