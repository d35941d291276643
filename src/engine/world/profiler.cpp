/*
 * Times nested samples with one static Frame: a flat list of nodes linked by parent index, and a
 * stack of the samples still open. BeginSample finds or adds a node and pushes it, EndSample pops
 * it and adds the elapsed time. EndFrame flattens the nodes into the list that LastFrame returns,
 * then clears them for the next frame. The two memory figures are read from the system on each
 * call and share none of this state.
 */
#include "engine/world/profiler.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#ifdef __SANITIZE_ADDRESS__
// Of the sanitizer's runtime, which the compiler's headers do not declare.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qel::Profiler {
namespace {

using Clock = std::chrono::steady_clock;

// Parent is an index into Frame::Nodes, or -1 at the top. An index stays valid when the vector
// grows, where a pointer would not.
struct Node {
    Sample Taken;
    int Parent = -1;
};

struct Open {
    int Node;
    Clock::time_point Start;
};

struct Frame {
    std::vector<Node> Nodes;
    std::vector<Open> Stack;
    std::vector<Sample> Last;
};

Frame& Current() {
    static Frame frame;
    return frame;
}

/// Each node, then the nodes below it.
void Flatten(const std::vector<Node>& nodes, int parent, std::vector<Sample>& into) {
    // Siblings keep the order in which they first began. Nodes Update (parent -1), Physics (0),
    // Render (-1), AI (0) come out as Update, Physics, AI, Render.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].Parent != parent) continue;
        into.push_back(nodes[i].Taken);
        Flatten(nodes, static_cast<int>(i), into);
    }
}

}  // namespace

void BeginSample(std::string name) {
    Frame& frame = Current();
    const int parent = frame.Stack.empty() ? -1 : frame.Stack.back().Node;
    int found = -1;
    for (size_t i = 0; i < frame.Nodes.size() && found < 0; ++i) {
        if (frame.Nodes[i].Parent == parent && frame.Nodes[i].Taken.Name == name) found = static_cast<int>(i);
    }
    if (found < 0) {
        found = static_cast<int>(frame.Nodes.size());
        const int depth = static_cast<int>(frame.Stack.size());
        frame.Nodes.push_back({{std::move(name), depth}, parent});
    }
    // The clock is read after the lookup, so that the search counts towards the enclosing sample
    // and not this one.
    frame.Stack.push_back({found, Clock::now()});
}

void EndSample() {
    Frame& frame = Current();
    if (frame.Stack.empty()) throw Failure("no profiler sample is open");
    const Open open = frame.Stack.back();
    frame.Stack.pop_back();
    Sample& sample = frame.Nodes[open.Node].Taken;
    ++sample.Calls;
    sample.Seconds += std::chrono::duration<double>(Clock::now() - open.Start).count();
}

const std::vector<Sample>& LastFrame() {
    return Current().Last;
}

void EndFrame() {
    Frame& frame = Current();
    if (!frame.Stack.empty()) {
        std::vector<std::string> names;
        // The names are gathered before EndSample empties the stack.
        for (const Open& open : frame.Stack) names.push_back("'" + frame.Nodes[open.Node].Taken.Name + "'");
        Log::Warning(
            fmt::format("the profiler samples {} were still open at the end of the frame, and end there",
                        fmt::join(names, ", ")));
        while (!frame.Stack.empty()) EndSample();
    }
    frame.Last.clear();
    Flatten(frame.Nodes, -1, frame.Last);
    // The stack is empty by now, so no open entry still holds an index into the cleared nodes.
    frame.Nodes.clear();
}

int64_t AllocatedMemory() {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's allocator takes the place of the C library's.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks that are mapped on their own count in hblkhd and not in uordblks, hence the
    // sum.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

int64_t ReservedMemory() {
    // Its second figure is the resident set, in pages. The file has no size to read it by.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    // The -1 marks both a file that did not open and one that did not parse.
    long long total = 0, resident = -1;
    if (file) {
        if (std::fscanf(file, "%lld %lld", &total, &resident) != 2) resident = -1;
        std::fclose(file);
    }
    if (resident < 0) throw Failure("/proc/self/statm does not give the resident set");
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace qel::Profiler
