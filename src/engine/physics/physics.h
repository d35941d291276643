#pragma once

#include "engine/base/math.h"

#include <limits>
#include <string>
#include <vector>

namespace qel {

class Collider;
class RigidBody;

/// Where a ray or a swept shape met a collider. `Collider` is null when nothing was met.
struct RayHit {
    Vector3 point{0}, normal{0};
    float distance = 0;
    int32_t triangleIndex = -1;  ///< Of a mesh collider's triangles; -1 for other shapes.
    Vector2 textureCoord{0};     ///< Of the mesh at the point, for a mesh collider whose mesh has them.
    Collider* collider = nullptr;
};

/// The 3D physics of the scene: bodies and colliders step together in the frame's fixed steps, and are
/// queried here. Main thread only. Layers that ignore each other neither touch nor trigger.
namespace Physics {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr int32_t AllLayers = -1;

Vector3 Gravity();
void SetGravity(Vector3 gravity);

/// When off, the fixed steps leave the bodies alone and only Simulate moves them.
bool AutoSimulation();
void SetAutoSimulation(bool on);

/// The distance at which shapes begin to touch, for colliders made from now on; at least 0.0001.
float DefaultContactOffset();
void SetDefaultContactOffset(float offset);

/// Rounds of the contact solver a step; from 1 to 255.
int32_t DefaultSolverIterations();
void SetDefaultSolverIterations(int32_t iterations);

/// Moves the world by `step` seconds (more than 0, at most 1), and reports the contacts that it made.
void Simulate(float step);

/// Hands transforms that scripts moved to the bodies and colliders before a query.
void SyncTransforms();

void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);

/// The first collider along the ray, in the layers of the mask. Triggers are met too.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, RayHit& hit);
/// Every collider along the ray, nearest first.
std::vector<RayHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask);
bool Linecast(Vector3 start, Vector3 end, int32_t layerMask, RayHit& hit);

/// A shape swept along a direction; what it touches at its start is not met.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int32_t layerMask,
                RayHit& hit);
std::vector<RayHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                  int32_t layerMask);
bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                 int32_t layerMask, RayHit& hit);
std::vector<RayHit> CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                   float maxDistance, int32_t layerMask);
bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
             float maxDistance, int32_t layerMask, RayHit& hit);
std::vector<RayHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                               float maxDistance, int32_t layerMask);

/// The colliders that a shape overlaps, and whether there are any.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int32_t layerMask);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int32_t layerMask);
std::vector<Collider*> OverlapCapsule(Vector3 point1, Vector3 point2, float radius, int32_t layerMask);
bool CheckSphere(Vector3 position, float radius, int32_t layerMask);
bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int32_t layerMask);
bool CheckCapsule(Vector3 point1, Vector3 point2, float radius, int32_t layerMask);

/// For the frame loop: opens the world and joins its step to the fixed steps; Close frees everything.
void Open();
void Close();

}  // namespace Physics

}  // namespace qel
