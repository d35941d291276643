#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

/// Space is left-handed: x right, y up, z forward. Angles are degrees. All of these start as zero or the
/// identity.
namespace qel {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  ///< Its constructor takes w first.
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

/// A colour of a byte a channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

/// Clamps, and gives `otherwise` for what is not a number.
inline float ClampOr(float value, float lowest, float highest, float otherwise) {
    return std::isnan(value) ? otherwise : glm::clamp(value, lowest, highest);
}

/// Turns about z, then x, then y.
Quaternion FromEulerAngles(Vector3 degrees);

/// Each angle lies in [0, 360).
Vector3 ToEulerAngles(Quaternion rotation);

/// The identity for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);

/// Turns z to `forward`, with y as near to `up` as it can be. The identity for a zero `forward`.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

/// Scales, then rotates, then translates.
Matrix4x4 ComposeMatrix(Vector3 translation, Quaternion rotation, Vector3 scale);

/// One step of a critically damped spring that reaches `target` in about `smoothTime` and never passes it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);

}  // namespace qel
