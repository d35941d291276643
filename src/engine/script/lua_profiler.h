#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The list of profiler sample names that scripts use, so that a sample begins from a number instead of a
/// text. Samples go to the engine's profiler. Main thread only.
namespace qel::LuaProfiler {

/// The name's number, 1 for the first name listed; a new name is added to the list.
int32_t GetId(const std::string& name);

/// Begins a sample of the listed name. Throws for a number that the list does not have.
void BeginSample(int32_t id);

void EndSample();

/// Empties the list; numbers given before name nothing.
void Clear();

const std::vector<std::string>& Names();

}  // namespace qel::LuaProfiler
