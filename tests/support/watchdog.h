#pragma once

#include "support/test_client.h"

#include <string>

namespace qel::test {

/// Runs the Lua `steps` with the main-thread watchdog's breadcrumbs on, then lets the watchdog find the main
/// thread stuck and report. Gives the breadcrumbs of the report, as " Kind:1,2 Other:1", and then ", true"
/// when the report holds `mark` word for word, ", false" when not.
std::string WatchdogTrail(TestClient& client, const std::string& steps, const std::string& mark);

}  // namespace qel::test
