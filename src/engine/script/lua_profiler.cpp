/*
 * Keeps one program-wide list of sample names. GetId hands out a name's one-based position,
 * BeginSample turns that number back into the name for the engine's profiler, and Clear makes the
 * numbering start again at 1.
 */
#include "engine/script/lua_profiler.h"

#include "engine/base/failure.h"
#include "engine/world/profiler.h"

#include <unordered_map>

namespace qel::LuaProfiler {
namespace {

struct List {
    std::vector<std::string> Names;
    std::unordered_map<std::string, int32_t> Ids;
};

List& Samples() {
    static List list;
    return list;
}

}  // namespace

int32_t GetId(const std::string& name) {
    List& list = Samples();
    // With two names listed, a new one gets 3; for a known name try_emplace changes nothing, so
    // its first number stands.
    const auto [at, added] = list.Ids.try_emplace(name, static_cast<int32_t>(list.Names.size() + 1));
    if (added) list.Names.push_back(name);
    return at->second;
}

void BeginSample(int32_t id) {
    const List& list = Samples();
    if (id < 1 || id > std::ssize(list.Names))
        throw Failure("the profiler's list has no sample {}: it holds {} names", id, list.Names.size());
    Profiler::BeginSample(list.Names[static_cast<size_t>(id - 1)]);
}

void EndSample() {
    Profiler::EndSample();
}

void Clear() {
    Samples() = {};
}

const std::vector<std::string>& Names() {
    return Samples().Names;
}

}  // namespace qel::LuaProfiler
