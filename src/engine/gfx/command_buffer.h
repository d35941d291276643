#pragma once

#include "engine/reflect/object.h"

#include <functional>

namespace qel {

/// Drawing that is put together once and done later, any number of times. A command reads the materials and
/// textures as they are when it runs, and is skipped when one of them was destroyed.
class CommandBuffer final : public Shared {
public:
    std::string Name;

    void Add(std::function<void()> command) { _commands.push_back(std::move(command)); }
    void Clear() { _commands.clear(); }
    int Count() const { return static_cast<int>(_commands.size()); }

    /// Starts on the current target, and puts that back afterwards.
    void Execute() const;

private:
    std::vector<std::function<void()>> _commands;
};

}  // namespace qel
