#pragma once

#include <fmt/core.h>

#include <stdexcept>

namespace qel {

/// What an operation throws when it cannot do its job. The message names the thing and the reason, and
/// reaches a calling script as its Lua error.
class Failure : public std::runtime_error {
public:
    template <class... Args>
    explicit Failure(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::vformat(format, fmt::make_format_args(args...))) {}
};

}  // namespace qel
