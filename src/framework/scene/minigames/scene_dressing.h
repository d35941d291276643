#pragma once

#include "engine/world/component.h"

#include <vector>

namespace qel {

/// Puts its object at a random spot of the square of `range` around its parent, at height 0, when it starts.
class RandomPosition final : public Component {
public:
    float range = 0;

    void RestPosition();

private:
    void Start() override { RestPosition(); }
};

/// Turns its object, after the frame's updates, to look at the middle of its sources.
class LookAtConstraint final : public Component {
public:
    bool isActive = true;
    std::vector<Ref<Transform>> sources;

private:
    void LateUpdate() override;
};

enum class RotationAxis { All = 0, Y = 1, X = 2, Z = 3 };

/// Spins its object in its own space.
class Rotation final : public Component {
public:
    RotationAxis axis = RotationAxis::All;
    float speedRot = 10;  ///< Degrees a second.

private:
    void Update() override;
};

}  // namespace qel
