#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace qel {

/// The name of a shader property, keyword or pass tag, as a number that holds for the life of the process.
/// Making one from text is a table look-up, so code that runs every frame keeps it. Main thread only.
class ShaderId {
public:
    ShaderId() = default;  ///< The empty name.
    ShaderId(std::string_view name);
    ShaderId(const char* name) : ShaderId(std::string_view(name)) {}
    ShaderId(const std::string& name) : ShaderId(std::string_view(name)) {}

    /// Throws a Failure for a number that Number() never gave.
    static ShaderId FromNumber(int number);

    int Number() const { return _number; }
    const std::string& Name() const;

    explicit operator bool() const { return _number != 0; }
    auto operator<=>(const ShaderId&) const = default;

private:
    int _number = 0;
};

}  // namespace qel
