#pragma once

#include "engine/gfx/sprite_renderer.h"
#include "engine/widgets/widget.h"

namespace qel {

/// Puts the scene renderers of an effect into a UI's draw order: every renderer at or below its object gets a
/// stand-in widget of `depth`, so that its panel sorts, queues and stencils the renderer like a widget. A
/// subtree with a layer of its own is left to that layer. Renderers added later wait for the next
/// `UpdateUISort`. The stand-ins stay when the layer goes.
class ParticleLayer final : public Component {
public:
    enum class RenderType { NONE = 0, FRONT = 1, BACK = 2 };

    // Kept for scripts; nothing here reads them.
    Ref<Widget> mTarget;
    RenderType mType = RenderType::NONE;
    bool useRenderQueue = true;
    bool useSharedMatrl = false;
    bool checkVisible = false;

    bool checkWidgetSize = false;  ///< Copied into each stand-in.
    std::vector<Ref<Widget>> bindWidgets;

    int32_t GetDepth() const { return mDepth; }
    /// Sets every stand-in's depth, even to the value it has.
    void SetDepth(int32_t depth);

    /// -1 leaves the material's own value. An equal value changes nothing.
    int32_t GetStencilRef() const { return mStencilRef; }
    void SetStencilRef(int32_t value);
    int32_t GetStencilComp() const { return mStencilComp; }
    void SetStencilComp(int32_t value);
    int32_t GetStencilOp() const { return mStencilOp; }
    void SetStencilOp(int32_t value);

    /// Binds again now; `force` is not consulted.
    void UpdateUISort(bool force = false);
    void RefreshBindWidgets();
    void TrySetChildWidgets(Transform& transform);

    void CheckRendererSortingOrder(Renderer*) {}
    std::string GetRenderTransformName(Renderer*) { return {}; }

private:
    void Start() override;
    template <class Set>
    void ChangeStencil(int32_t& field, int32_t value, Set set);

    int32_t mDepth = 0;
    bool mStarted = false, mRefreshedBeforeStarted = false;
    int32_t mStencilRef = -1, mStencilComp = -1, mStencilOp = -1;
};

/// Keeps the sprite renderer beside it hidden until a live UI panel stands above it, then shows it once and
/// leaves it alone.
class SPRenderModify final : public Component {
public:
    Ref<SpriteRenderer> sp;

private:
    void Start() override;
    void LateUpdate() override;

    bool _shown = false;  ///< Once the sprite shows, hiding it again is the game's business.
};

}  // namespace qel
