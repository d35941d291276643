#pragma once

#include "engine/base/delegate.h"
#include "engine/gfx/texture.h"
#include "engine/widgets/widget_rect.h"

#include <vector>

namespace qel {

class Widget;
class WidgetDrawCall;

/// Draws the widgets below it (up to the next panel), batched into draw calls. Panels are drawn in the
/// order of their depth; each may cut what lies outside its clip region, softly, hard, or by the alpha of a
/// texture. A panel whose widgets did not change rebuilds nothing.
class WidgetPanel : public WidgetRect {
public:
    PanelClipping clipping = PanelClipping::None;
    Vector2 clipSoftness{4, 4};  ///< In pixels, at each side; 0 cuts hard.
    Ref<Texture> clipTexture;    ///< For TextureMask: its alpha is what shows.
    RenderQueueMode renderQueue = RenderQueueMode::Automatic;
    int startingRenderQueue = 3000;
    int sortingOrder = 0;
    std::string sortingLayerName;

    /// Never skip the late update of the frame in which it was enabled.
    bool ignoreSkipLateUpdate = false;
    int mSkipLateUpdateFrame = -1;

    /// Cull widgets that lie wholly outside the clip region, even without clipping.
    bool cullWhileDragging = true;

    float GetAlpha() const override { return _alpha; }
    void SetAlpha(float alpha) override;
    float CalculateFinalAlpha(int frame) override;

    int GetDepth() const { return _depth; }
    void SetDepth(int depth);

    /// Centre and size, in its own space; a size of 0 means the screen.
    Vector4 GetBaseClipRegion() const { return _clipRegion; }
    void SetBaseClipRegion(Vector4 region);
    Vector2 GetClipOffset() const { return _clipOffset; }
    void SetClipOffset(Vector2 offset);
    /// Told whenever the clip offset changes, as a scroll view moves; one handler (recycling lists replace it).
    Delegate<WidgetPanel*> onClipMove;

    /// The clip region with its offset: centre and size.
    Vector4 FinalClipRegion() const;
    bool HasClipping() const {
        return clipping == PanelClipping::SoftClip || clipping == PanelClipping::TextureMask;
    }

    /// The number of clipping panels from this one up, at most 3.
    int ClipCount() const;

    Corners LocalCorners() const override;

    /// Whether the world point, or the widget, lies inside this panel's clip region and those above.
    bool IsVisible(Vector3 worldPoint) const;
    bool IsVisible(const Widget& widget) const;

    /// The panel above it, or null.
    WidgetPanel* ParentPanel() const;

    const std::vector<Widget*>& Widgets() const { return _widgets; }
    const std::vector<Ref<WidgetDrawCall>>& DrawCalls() const { return _drawCalls; }

    void AddWidget(Widget& widget);
    void RemoveWidget(Widget& widget);

    /// The next update builds its draw calls anew.
    void Rebuild() { _rebuild = true; }

    /// Sorts its widgets again, after a depth changed.
    void SortWidgets() { _sort = true, _rebuild = true; }

    /// The draw calls' render queues go from `start`; gives the next free one.
    int AssignRenderQueues(int start);

    /// The panels that are enabled, in the order of their depth.
    static const std::vector<WidgetPanel*>& List();

    /// Brings every panel up to date now; panels do it themselves in their late update.
    static void UpdateAll();

    /// How many draw calls were filled and how many widgets filled their geometry since the count was reset.
    struct Counts {
        int drawCallsFilled = 0, widgetsFilled = 0, drawCallsBuilt = 0;
    };
    static Counts& Statistics();

    /// The nearest panel at or above the transform.
    static WidgetPanel* Find(Transform& transform);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnAnchor(const Vector4& sides) override;

private:
    friend class Widget;
    void UpdateSelf(int frame);
    void FillAllDrawCalls();
    void FillDrawCall(WidgetDrawCall& drawCall);
    void UpdateDrawCallState(WidgetDrawCall& drawCall);
    WidgetDrawCall& TakeDrawCall(size_t index);
    void DestroyDrawCalls(size_t from);
    bool SkipsThisFrame(int frame);

    int _depth = 0;
    float _alpha = 1;
    Vector4 _clipRegion{0, 0, 0, 0};
    Vector2 _clipOffset{0, 0};
    std::vector<Widget*> _widgets;
    std::vector<Ref<WidgetDrawCall>> _drawCalls;
    bool _rebuild = true, _sort = true;
    int _updateFrame = -1;
};

}  // namespace qel
