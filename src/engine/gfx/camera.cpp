/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The conversions build on each other: the target's size and `Viewport` give the pixel area, that
 * gives the aspect, and the aspect shapes the projection. An override that is set cuts this chain
 * at its own step. `Render` hands the camera to the active pipeline, or merely clears the target
 * when there is none.
 */
#include "engine/gfx/camera.h"

#include "engine/gfx/graphics.h"
#include "engine/gfx/settings.h"

#include <algorithm>

namespace qel {
namespace {

std::vector<Ref<Camera>> cameras;

}  // namespace

void Camera::OnEnable() {
    cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase(cameras, this);
}

// Sorts the shared list on each call, because `Depth` can change at any time; the id settles equal
// depths. The reference is to that list itself, so copy it before enabling or disabling cameras in
// a loop over it.
const std::vector<Ref<Camera>>& Camera::All() {
    std::ranges::sort(cameras, {},
                      [](const Camera* camera) { return std::pair(camera->Depth, camera->Id()); });
    return cameras;
}

Camera* Camera::Main() {
    for (Camera* camera : All()) {
        if (camera->GetSceneObject().Tag == "MainCamera") return camera;
    }
    return nullptr;
}

RenderTexture& Camera::Target() const {
    return TargetTexture ? *TargetTexture : Graphics::Screen();
}

PixelRect Camera::PixelArea() const {
    const int width = Target().Width(), height = Target().Height();
    const Vector2 size(width, height), corner(Viewport.x, Viewport.y);
    // Rounds the edges, not the sizes, so that viewports side by side meet without a gap. Three
    // thirds of 100 pixels get edges at 33, 67 and 100, thus widths 33, 34 and 33; rounded widths
    // would add up to 99.
    const Vector2 low = glm::round(corner * size),
                  high = glm::round((corner + Vector2(Viewport.width, Viewport.height)) * size);
    return PixelRect::Inside({low.x, low.y, high.x - low.x, high.y - low.y}, width, height);
}

// Stores fractions of the target's present size, so the area scales along if the target is resized
// later.
void Camera::SetPixelArea(const Rect& pixels) {
    const float width = float(Target().Width()), height = float(Target().Height());
    Viewport = {pixels.x / width, pixels.y / height, pixels.width / width, pixels.height / height};
}

float Camera::Aspect() const {
    if (AspectOverride) return *AspectOverride;
    const PixelRect area = PixelArea();
    return area.IsEmpty() ? 1 : float(area.width) / float(area.height);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return ViewOverride ? *ViewOverride
                        : ViewMatrix(GetTransform().Position(), glm::normalize(GetTransform().Rotation()));
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (ProjectionOverride) return *ProjectionOverride;
    // A perspective projection divides by the near distance, so it must stay above zero; an
    // orthographic one may start at or behind the camera. Keeping `far` beyond `near` avoids an
    // empty depth range.
    const float near = Orthographic ? NearClip : std::max(NearClip, 1e-4f),
                far = std::max(FarClip, near + 1e-3f);
    if (!Orthographic) return PerspectiveMatrix(std::clamp(FieldOfView, 0.001f, 179.f), Aspect(), near, far);
    // `OrthographicSize` is half the height: 5 at an aspect of 1.6 gives a half width of 8, a view
    // of 16 by 10.
    const float width = OrthographicSize * Aspect();
    return OrthographicMatrix(-width, width, -OrthographicSize, OrthographicSize, near, far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 inView = WorldToCameraMatrix() * Vector4(point, 1);
    const Vector4 clip = ProjectionMatrix() * Vector4(inView, 1);
    // Maps clip coordinates from -1..1 to 0..1. View space looks along negative z, hence the sign
    // that makes the distance positive.
    return {clip.w != 0 ? Vector2(clip) / clip.w * 0.5f + 0.5f : Vector2(), -inView.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const Matrix4x4 unproject = glm::inverse(ProjectionMatrix());
    const Vector2 clip = Vector2(point) * 2.f - 1.f;
    // Two depths under the same viewport point give a line in view space, which is then followed
    // to the wanted distance. This serves both kinds of projection: with view depths of -0.3 and
    // -0.6, a distance of 3 gives a factor of 9.
    const Vector3 near = Project(unproject, {clip, -1}), further = Project(unproject, {clip, 0});
    const Vector3 inView = near + (further - near) * ((-point.z - near.z) / (further.z - near.z));
    return glm::inverse(WorldToCameraMatrix()) * Vector4(inView, 1);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const PixelRect area = PixelArea();
    // An empty area would otherwise divide by zero.
    return {(point.x - area.x) / std::max(area.width, 1), (point.y - area.y) / std::max(area.height, 1),
            point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const PixelRect area = PixelArea();
    return {area.x + point.x * area.width, area.y + point.y * area.height, point.z};
}

Ray Camera::ViewportPointToRay(Vector3 point) const {
    const Vector3 origin = ViewportToWorldPoint({point.x, point.y, NearClip});
    return {origin, glm::normalize(ViewportToWorldPoint({point.x, point.y, NearClip + 100}) - origin)};
}

void Camera::Render() {
    const Graphics::TargetScope scope;
    if (RenderPipeline* pipeline = RenderPipeline::Active()) return pipeline->RenderCamera(*this);
    Graphics::SetTarget(&Target(), PixelArea());
    // Relies on the order of `ClearFlags`: `Skybox` and `SolidColor` pass the background colour,
    // `Depth` passes no colour but true, and `Nothing` passes neither.
    Graphics::Clear(Clearing <= ClearFlags::SolidColor ? std::optional(BackgroundColor) : std::nullopt,
                    Clearing != ClearFlags::Nothing);
}

}  // namespace qel
