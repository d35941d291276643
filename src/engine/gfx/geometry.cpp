/*
 * Builds the boxes, planes, pixel rectangles and matrices that drawing and culling work with. It
 * keeps no state.
 */
#include "engine/gfx/geometry.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <cmath>

namespace qel {

Bounds Bounds::Around(std::span<const Vector3> points) {
    if (points.empty()) return {};
    Vector3 low = points[0], high = points[0];
    for (const Vector3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // No points give the default box; a single point gives extents of 0.
    return {(low + high) / 2.f, (high - low) / 2.f};
}

Frustum::Frustum(const Matrix4x4& viewProjection) {
    // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the last row
    // plus or minus another. The planes are not normalized: only the sign of a distance counts.
    const Matrix4x4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[axis * 2] = rows[3] + rows[axis];
        _planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
}

PixelRect PixelRect::Inside(const Rect& rect, int width, int height) {
    const auto cut = [](float value, int limit) {
        return int(std::fmin(std::fmax(value, 0.f), float(limit)));
    };
    const int x = cut(rect.x, width), y = cut(rect.y, height);
    // The far edge starts from the truncated corner: x 10.7 with width 5.5 ends at 15, so 5
    // pixels, not 6.
    return {x, y, cut(std::trunc(rect.x) + rect.width, width) - x,
            cut(std::trunc(rect.y) + rect.height, height) - y};
}

Matrix4x4 ViewMatrix(Vector3 position, Quaternion rotation) {
    // The conjugate undoes the rotation only if the quaternion has unit length.
    const Matrix4x4 toLocal = glm::translate(glm::mat4_cast(glm::conjugate(rotation)), -position);
    return glm::scale(Matrix4x4(1), {1, 1, -1}) * toLocal;
}

Matrix4x4 PerspectiveMatrix(float verticalDegrees, float aspect, float near, float far) {
    const float top = near * std::tan(glm::radians(verticalDegrees) / 2);
    return glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, near, far);
}

Matrix4x4 OrthographicMatrix(float left, float right, float bottom, float top, float near, float far) {
    return glm::orthoRH_NO(left, right, bottom, top, near, far);
}

}  // namespace qel
