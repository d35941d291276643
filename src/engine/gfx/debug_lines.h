#pragma once

#include "engine/base/math.h"

/// Lines in the world for looking into a game, which its scene cameras draw over their picture.
namespace qel::DebugLines {

/// It is shown in this frame, and for `seconds` of game time.
void Add(Vector3 from, Vector3 to, Color color, float seconds = 0, bool depthTest = true);
bool Any();

/// Into the current target, with the current view.
void Draw();

/// After the frame's cameras.
void DropExpired();

}  // namespace qel::DebugLines
