#pragma once

namespace qel::test {

/// Lua that builds what the list and scroll view tests share: `root`, a UI on layer 5 over the whole
/// 720 by 1280 screen with its origin at the centre; `View(kind, width, height)`, a clipping panel of that
/// size at the origin with a scroll view of the kind (a class) that moves vertically, which gives the panel,
/// the scroll view and a child "content" to fill; and `Item(parent, name, width, height)`, a sprite that
/// takes drags for the scroll view above it.
inline const char* const ListScene = R"(
    root = WidgetTools.CreateUI(nil, 5, 10)
    function View(kind, width, height)
        local panel = WidgetTools.AddPanel(root.SceneObject, 1)
        panel.clipping = PanelClipping.SoftClip
        panel.baseClipRegion = Vector4.New(0, 0, width, height)
        panel.clipSoftness = Vector2.New(0, 0)
        local scroll = panel.SceneObject:AddComponent(kind)
        scroll.movement = WidgetScrollView.Movement.Vertical
        return panel, scroll, WidgetTools.AddChild(panel.SceneObject, "content")
    end
    function Item(parent, name, width, height)
        local item = WidgetTools.AddSprite(parent, nil, "", 2)
        item.SceneObject.Name = name
        item:SetDimensions(width, height)
        item.SceneObject:AddComponent(WidgetCollider)
        item.SceneObject:AddComponent(WidgetDragScrollView)
        return item
    end
)";

}  // namespace qel::test
