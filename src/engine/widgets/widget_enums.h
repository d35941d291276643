#pragma once

namespace qel {

/// Where a widget's own point lies within its rectangle.
enum class WidgetPivot {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

enum class SpriteType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, Advanced = 4 };
enum class SpriteFlip { Nothing = 0, Horizontally = 1, Vertically = 2, Both = 3 };
enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// When a rectangle's anchors move it.
enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2 };

/// Which side follows the other when a widget keeps its aspect ratio.
enum class AspectRatioSource { Free = 0, BasedOnWidth = 1, BasedOnHeight = 2 };

/// How a panel cuts what lies outside its region.
enum class PanelClipping { None = 0, TextureMask = 1, SoftClip = 3, ConstrainButDontClip = 4 };

/// How a panel's draw calls get their render queues.
enum class RenderQueueMode { Automatic = 0, StartAt = 1, Explicit = 2 };

/// How a root scales its children to the screen.
enum class RootScaling { Flexible = 0, Constrained = 1, ConstrainedOnMobiles = 2 };

}  // namespace qel
