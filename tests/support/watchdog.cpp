/*
 * Runs the steps under a check interval of 3,600,000, then restarts the watchdog with an interval
 * of 1 and a hook that keeps its message in `report`.
 */
#include "support/watchdog.h"

namespace qel::test {

std::string WatchdogTrail(TestClient& client, const std::string& steps, const std::string& mark) {
    client.Run("MainThreadDetect.SetCheckInterval(3600 * 1000)\nMainThreadDetect.Start()\n" + steps + R"(
        MainThreadDetect.Stop()
        function __G__TRACKBACK_ERROR__(_, message) report = message end
        MainThreadDetect.SetFrameCount(1)
        MainThreadDetect.SetCheckInterval(1)
        MainThreadDetect.Start())");
    client.StepUntil("report");
    // The provoked report may be logged as an error, which would fail the test.
    client.TakeErrors();
    // `mark` sits in a long bracket and is searched for as plain text, so it needs no escaping but
    // must not contain "]==]".
    return client.Run(R"lua(
        local trail, last = ""
        for kind, step in report:gmatch("(%a+)==[^\n]*==(%d+)") do
            trail, last = trail .. (kind ~= last and " " .. kind .. ":" or ",") .. step, kind
        end
        return trail, report:find([==[)lua" +
                      mark + "]==], 1, true) ~= nil");
}

}  // namespace qel::test
