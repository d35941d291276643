/*
 * Starts a client with Lua helpers that note callbacks, and turns a path to a UI object into a
 * press and a lift at its place on the screen. The constructor steps until ui_loading is open and
 * the splash is gone, so tests begin with the loading root in place, which Tap needs to find its
 * camera.
 */
#include "window_driver.h"

#include "engine/gfx/camera.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "framework/ui/windows/ui_manager.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

// select("#", ...) also counts nil arguments, so a callback given nil notes "tag nil". The extra
// parentheses cut select down to a single value.
constexpr const char* Script = R"(
    said = {}
    function say(tag)
        return function(...)
            local parts = {tag}
            for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
            said[#said + 1] = table.concat(parts, " ")
        end
    end
    function heard()
        local text = table.concat(said, "; ")
        said = {}
        return text
    end
    function __(key) return "<" .. key .. ">" end
    function main() end
)";

TestClient::Setup WithScript(TestClient::Setup setup) {
    // try_emplace keeps a src/main.lua that the test brings itself; such a script must define
    // heard() for Heard() to work.
    setup.Files.try_emplace("src/main.lua", std::string(Script) + FindWindow);
    setup.ShowWindows = true;
    return setup;
}

}  // namespace

WindowClient::WindowClient(Setup setup) : TestClient(WithScript(std::move(setup))) {
    // The splash closes in the first frame after it opened; in Korean the notice stays for 90 more.
    StepUntil([] { return UIManager::IsOpen("ui_loading") && !UIManager::IsOpen("ui_splash"); });
}

void WindowClient::Tap(const std::string& path) {
    Step();  // for its anchors to place it
    SceneObject* object = SceneObject::Find(path);
    ASSERT_TRUE(object) << path << " is not shown";
    Camera* camera = WidgetTools::FindCamera(*UIManager::LoadingUIRoot());
    const Vector3 point = camera->WorldToScreenPoint(object->GetTransform().Position());
    Input::Report::Finger(1, TouchPhase::Began, {point.x, point.y});
    // Press and lift are reported in separate frames, and the last Step lets the lift take effect
    // before Tap returns.
    Step();
    Input::Report::Finger(1, TouchPhase::Ended, {point.x, point.y});
    Step();
}

}  // namespace qel::test
