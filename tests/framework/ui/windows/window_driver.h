#pragma once

#include "support/test_client.h"

namespace qel::test {

/// Defines the Lua function `window(name)`: the open framework window of that name, or nil.
inline constexpr const char* FindWindow = R"(
    function window(name)
        local root = SceneObject.Find("LoadingUIRoot")
        for i = 0, root and root.Transform.ChildCount - 1 or -1 do
            local found = root.Transform:GetChild(i):GetComponent(UIBase)
            if found and found.UIName == name then return found end
        end
    end
)";

/// A client whose scripts can note what the windows answer: `say(tag)` gives a callback that adds
/// "tag arguments" to `said`, and `heard()` gives what was said since it was last asked, joined with "; "; `window(name)` is above.
class WindowClient : public TestClient {
public:
    explicit WindowClient(Setup setup = {});

    /// Presses and lifts a finger on the object at `path` (from a window's name), as a player does.
    void Tap(const std::string& path);

    std::string Heard() { return Eval("heard()"); }
};

}  // namespace qel::test
