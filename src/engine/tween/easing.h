#pragma once

namespace qel {

/// How a tween's progress maps to its value. Every curve passes through (0, 0) and (1, 1).
enum class Ease {
    Linear,
    EaseIn,     ///< Starts slowly (a sine quarter).
    EaseOut,    ///< Ends slowly.
    EaseInOut,  ///< Starts and ends slowly.
    BounceIn,   ///< Bounces off the start before it leaves.
    BounceOut,  ///< Bounces against the end before it settles.
};

/// The eased value of a progress in [0, 1]; a progress outside is clamped first.
float Eased(Ease ease, float progress);

}  // namespace qel
