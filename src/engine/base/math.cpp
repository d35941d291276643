#include "engine/base/math.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

float ToWrappedDegrees(double radians) {
    const double degrees = glm::degrees(radians);
    // Rounding noise just below zero is 0, not 360.
    return static_cast<float>(degrees < -1e-4 ? degrees + 360 : std::max(0.0, degrees));
}

template <class T>
T Damp(T current, T target, T& velocity, float smoothTime, float deltaTime) {
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * deltaTime);
    const T offset = current - target;
    const T drift = (velocity + stiffness * offset) * deltaTime;
    const T remaining = (offset + drift) * decay;
    if (glm::dot(offset, remaining) < 0) {
        velocity = T(0);
        return target;
    }
    velocity = (velocity - stiffness * drift) * decay;
    return target + remaining;
}

}  // namespace

Quaternion FromEulerAngles(Vector3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
}

Vector3 ToEulerAngles(Quaternion rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double level = std::hypot(m[2].x, m[2].z);
    const float pitch = ToWrappedDegrees(std::atan2(-m[2].y, level));
    // Straight up or down, y and z turn about one axis; y takes all of it.
    if (level < 1e-5) return {pitch, ToWrappedDegrees(std::atan2(-m[0].z, m[0].x)), 0};
    return {pitch, ToWrappedDegrees(std::atan2(m[2].x, m[2].z)),
            ToWrappedDegrees(std::atan2(m[0].y, m[1].y))};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const float length = glm::length(axis);
    return length > 0 ? glm::angleAxis(glm::radians(degrees), axis / length) : Quaternion();
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < 1e-12f) return {};
    forward = glm::normalize(forward);
    Vector3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) right = glm::cross(Vector3(0, 1, 0), forward);
    right = glm::length(right) < 1e-6f ? Vector3(1, 0, 0) : glm::normalize(right);
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Matrix4x4 ComposeMatrix(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(translation, 1)};
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return Damp(current, target, velocity, smoothTime, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    return Damp(current, target, velocity, smoothTime, deltaTime);
}

}  // namespace qel
