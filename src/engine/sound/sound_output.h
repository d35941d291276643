#pragma once

#include "engine/base/delegate.h"

#include <span>

/// Where the sound goes: to the device, or, without one, into memory, mixed in step with the unscaled frame
/// clock. Either way it stands still while the application is paused. Main thread only.
namespace qel::SoundOutput {

/// Of the mix in memory.
constexpr int32_t SampleRate = 48'000;

/// Without a device: gets everything that would be heard, left and right samples in turns.
extern Delegate<std::span<const float>> Mixed;

/// Joins the frame loop; call it before other threads run. When the device is not wanted, is missing or is
/// lost later, the mix goes into memory, and costs nothing until something plays.
void Open(bool useDevice);
void Close();

bool HasDevice();

/// Called as a voice begins. Without a device, the mix into memory begins to be made, on a thread of its own,
/// so that the frame that first mixes does not wait for all of it.
void VoiceBegan();

/// The sound clock: the seconds that were mixed so far. The thread that feeds the voices reads it too.
double Now();

}  // namespace qel::SoundOutput
