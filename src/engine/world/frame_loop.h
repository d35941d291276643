#pragma once

#include "engine/base/delegate.h"

/// The order of a frame, and the places in it where the engine's other systems join.
namespace qel::FrameLoop {

/// In each fixed step, between the components' FixedUpdate and the routines that wait for the step.
extern Delegate<> Physics;

/// Between the routines and LateUpdate.
extern Delegate<> Animation;

/// After LateUpdate, in this order.
extern Delegate<> Sound;
extern Delegate<> Render;

/// Runs one frame that stands for `elapsed` seconds.
void Step(double elapsed);

/// Tells the world that the application quits, destroys every object and joins the pool's threads.
void Shutdown();

}  // namespace qel::FrameLoop
