#pragma once

#include "engine/base/delegate.h"
#include "engine/base/failure.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qel {

/// The native side of the application, behind which the host's SDK lives.
class Activity {
public:
    /// An argument or a result. Bytes are a string; std::monostate is no result.
    using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<int32_t>, std::vector<int64_t>>;
    using Arguments = std::vector<Value>;

    virtual ~Activity() = default;

    /// From any thread. Throws for a method that the activity does not have.
    virtual Value Call(std::string_view method, const Arguments& arguments) = 0;

    /// Call, for a result of one type. No result counts as R().
    template <class R>
    R Ask(std::string_view method, const Arguments& arguments = {}) {
        Value result = Call(method, arguments);
        if (R* typed = std::get_if<R>(&result)) return std::move(*typed);
        if (std::holds_alternative<std::monostate>(result)) return R();
        throw Failure("the activity's method '{}' gave a result of the wrong type", method);
    }

    /// The host sets it before the world starts, and clears it when all threads have ended.
    static Activity& Current();
    static void SetCurrent(Activity* activity);

    /// How the native side speaks up, from any thread. MessageReceived is raised in the next frame.
    static void SendMessage(std::string entry, std::string text);
    static inline Delegate<const std::string& /*entry*/, const std::string& /*text*/> MessageReceived;
};

}  // namespace qel
