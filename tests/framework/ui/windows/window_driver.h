#pragma once

#include "framework/ui/windows/ui_base.h"
#include "framework/ui/windows/ui_manager.h"
#include "support/test_client.h"

#include <stdexcept>

namespace qel::test {

/// Defines the Lua functions `window(name)`, the open framework window of that name or nil, and
/// `at(window, path, class)`, the transform at `path` below the window or its component of that class. Scripts
/// meet a window's parts only through its objects.
inline constexpr const char* FindWindow = R"(
    function window(name)
        local root = SceneObject.Find("LoadingUIRoot")
        for i = 0, root and root.Transform.ChildCount - 1 or -1 do
            local object = root.Transform:GetChild(i).SceneObject
            if object.Name == name or (name == "ui_loading" and object.Name == "ui_pc_loading") then
                for _, component in ipairs(object:GetComponents(Component)) do
                    local class = getmetatable(component)
                    if type(class) == "string" and class:find("^UI") then return component end
                end
            end
        end
    end
    function at(window, path, class)
        local found = window.Transform:Find(path)
        return class and found:GetComponent(class) or found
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

    /// The open window of that name, which the test reads in C++.
    template <class Window>
    Window& Open(const std::string& name) {
        auto* window = dynamic_cast<Window*>(UIManager::GetUIComponent(name));
        if (!window) throw std::runtime_error(name + " is not open");
        return *window;
    }
};

}  // namespace qel::test
