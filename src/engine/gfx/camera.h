#pragma once

#include "engine/base/delegate.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shader.h"
#include "engine/world/scene_object.h"

namespace qel {

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraType { Game, Reflection, Preview };
enum class RenderingPath { Forward };

struct Ray {
    Vector3 origin, direction;
};

/// Looks along its transform's z axis, whatever the scale. Cameras are drawn each frame while they are active
/// and enabled, lowest depth first.
class Camera final : public Component {
public:
    float NearClip = 0.3f, FarClip = 1000;
    float FieldOfView = 60;  ///< Vertical.
    bool Orthographic = false;
    float OrthographicSize = 5;  ///< Half the height.
    float Depth = 0;
    int32_t CullingMask = -1;
    int32_t EventMask = -1;  ///< The layers that take pointer events through this camera.
    ClearFlags Clearing = ClearFlags::Skybox;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1};
    Ref<RenderTexture> TargetTexture;  ///< The screen when unset.
    Rect Viewport{0, 0, 1, 1};
    bool AllowHDR = true, AllowMSAA = true;
    CameraType Type = CameraType::Game;
    RenderingPath Path = RenderingPath::Forward;

    /// Draws everything with this shader instead of the material's. With a tag, each object takes the
    /// technique that has the same value for the tag as its material, and is left out when there is none.
    Ref<Shader> ReplacementShader;
    std::string ReplacementTag;

    /// While set, these take the place of what follows from the viewport, the transform and the lens.
    std::optional<float> AspectOverride;
    std::optional<Matrix4x4> ViewOverride, ProjectionOverride;

    /// Around the drawing of each camera. A listener of the first may render other cameras.
    static inline Delegate<Camera*> BeginRendering, EndRendering;

    /// The camera that is being drawn.
    static inline Ref<Camera> Current;

    /// The active and enabled ones, in the order in which they are drawn.
    static const std::vector<Ref<Camera>>& All();

    /// The first of them that is tagged "MainCamera".
    static Camera* Main();

    RenderTexture& Target() const;
    PixelRect PixelArea() const;
    void SetPixelArea(const Rect& pixels);
    float Aspect() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    /// The z of a screen or viewport point is its distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const {
        return ViewportToScreenPoint(WorldToViewportPoint(point));
    }
    Vector3 ScreenToWorldPoint(Vector3 point) const {
        return ViewportToWorldPoint(ScreenToViewportPoint(point));
    }

    /// From the near plane on.
    Ray ViewportPointToRay(Vector3 point) const;
    Ray ScreenPointToRay(Vector3 point) const { return ViewportPointToRay(ScreenToViewportPoint(point)); }

    /// Draws it now, also while it is disabled. Throws while it is being drawn.
    void Render();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qel
