#pragma once

#include "engine/widgets/widget_enums.h"
#include "engine/world/component.h"
#include "engine/world/transform.h"

#include <array>

namespace qel {

class WidgetRect;

/// One side of a rectangle tied to a side of a target: at `relative` across the target (0 its left or
/// bottom, 0.5 its centre, 1 its right or top) plus `absolute` pixels.
struct WidgetAnchor {
    Ref<Transform> target;
    float relative = 0;
    int absolute = 0;

    bool IsSet() const { return target.Get() != nullptr; }
    void Set(Transform* to, float relativeOffset, int absoluteOffset) {
        target = to, relative = relativeOffset, absolute = absoluteOffset;
    }
};

/// A rectangle of the toolkit: the base of widgets and panels. It carries an alpha, which its children
/// inherit, and anchors that tie its sides to other rectangles. Corners run bottom-left, top-left, top-right,
/// bottom-right.
class WidgetRect : public Component {
public:
    using Corners = std::array<Vector3, 4>;

    WidgetAnchor leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

    /// Mirror this rectangle horizontally in right-to-left mode; applied once, at its start.
    bool isArabicFlip = false;
    bool isArabicInitDone = false;

    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;

    /// Its alpha times that of the rectangles above it, worked out once a frame.
    virtual float CalculateFinalAlpha(int frame) = 0;

    /// Of the rectangle, in its own space and in the world.
    virtual Corners LocalCorners() const = 0;
    virtual Corners WorldCorners() const;

    /// Relative to another transform, for anchoring.
    Corners GetSides(const Transform* relativeTo) const;

    /// The nearest rectangle above it.
    WidgetRect* ParentRect() const;

    bool IsAnchored() const {
        return leftAnchor.IsSet() || rightAnchor.IsSet() || bottomAnchor.IsSet() || topAnchor.IsSet();
    }
    bool IsAnchoredHorizontally() const { return leftAnchor.IsSet() || rightAnchor.IsSet(); }
    bool IsAnchoredVertically() const { return bottomAnchor.IsSet() || topAnchor.IsSet(); }

    /// Ties all four sides to `target` with pixel offsets.
    void SetAnchor(Transform* target, int left, int bottom, int right, int top);
    void SetAnchorRelative(Transform* target, float left, int leftPixels, float bottom, int bottomPixels,
                           float right, int rightPixels, float top, int topPixels);
    void ClearAnchors();

    /// Moves it to its anchors now.
    void UpdateAnchors();

    /// Marks what it draws, and what its children draw, for an update.
    virtual void Invalidate(bool includeChildren);

    /// The mirroring step; the label adds its own.
    virtual void StartArabicInit();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// Takes the anchored sides, in its parent's space: left, bottom, right, top.
    virtual void OnAnchor(const Vector4& sides) = 0;

    int _finalAlphaFrame = -1;
    float _finalAlpha = 1;
    int _anchorFrame = -1;
};

}  // namespace qel
