#pragma once

#include "engine/base/math.h"

#include <array>
#include <span>

namespace qel {

/// A box along the axes.
struct Bounds {
    Vector3 center, extents;

    static Bounds Around(std::span<const Vector3> points);

    /// The box around this one after a move, turn and scale.
    Bounds Transformed(const Matrix4x4& matrix) const {
        return {Vector3(matrix * Vector4(center, 1)), glm::abs(Vector3(matrix[0])) * extents.x +
                                                          glm::abs(Vector3(matrix[1])) * extents.y +
                                                          glm::abs(Vector3(matrix[2])) * extents.z};
    }

    /// 0 for a point inside.
    float Distance(Vector3 point) const {
        return glm::length(glm::max(glm::abs(point - center) - extents, 0.f));
    }
};

/// What a view and a projection see.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection);

    /// May also be true for a box that lies just outside a corner.
    bool Intersects(const Bounds& bounds) const {
        for (const Vector4& plane : _planes) {
            const Vector3 normal(plane);
            if (glm::dot(normal, bounds.center) + glm::dot(glm::abs(normal), bounds.extents) + plane.w < 0)
                return false;
        }
        return true;
    }

private:
    std::array<Vector4, 6> _planes;
};

/// A whole number of pixels, from the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;

    /// The part of `rect`, cut to whole pixels, that lies inside a picture of the given size.
    static PixelRect Inside(const Rect& rect, int width, int height);
};

/// View space has x right, y up and looks down its negative z; clip space runs from -1 to 1 on every axis.
Matrix4x4 ViewMatrix(Vector3 position, Quaternion rotation);
Matrix4x4 PerspectiveMatrix(float verticalDegrees, float aspect, float near, float far);
Matrix4x4 OrthographicMatrix(float left, float right, float bottom, float top, float near, float far);

/// With the division by w.
inline Vector3 Project(const Matrix4x4& matrix, Vector3 point) {
    const Vector4 product = matrix * Vector4(point, 1);
    return Vector3(product) / product.w;
}

inline Vector4 ToVector(Color color) {
    return {color.r, color.g, color.b, color.a};
}

inline Color ToColor(Vector4 vector) {
    return {vector.x, vector.y, vector.z, vector.w};
}

}  // namespace qel
