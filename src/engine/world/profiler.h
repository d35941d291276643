#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Named stretches of a frame's work, timed on the wall clock, and the process's memory figures. Scripts mark
/// the stretches; the frame loop closes each frame. Main thread only.
namespace qel::Profiler {

/// One name at one place in the nesting, with every call it had in a frame.
struct Sample {
    std::string Name;
    int32_t Depth = 0;  ///< 0 for a sample that no other one encloses.
    int32_t Calls = 0;
    double Seconds = 0;  ///< All calls together.
};

/// A sample that begins again under the same enclosing one adds to the same entry.
void BeginSample(std::string name);

/// Ends the innermost open sample. Throws when none is open.
void EndSample();

/// The samples of the last whole frame, each followed by those that it encloses, in the order they began.
const std::vector<Sample>& LastFrame();

/// For the frame loop: ends what is still open, with a warning, and keeps the frame's samples.
void EndFrame();

/// The bytes that the heap has handed out and not got back.
int64_t AllocatedMemory();

/// The bytes of memory that the process holds: its resident set.
int64_t ReservedMemory();

}  // namespace qel::Profiler
