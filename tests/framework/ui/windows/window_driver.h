#pragma once

#include "support/test_client.h"

namespace qel::test {

/// A client whose scripts can note what the windows answer: `say(tag)` gives a callback that adds
/// "tag arguments" to `said`, and `heard()` gives what was said since it was last asked, joined with "; ".
class WindowClient : public TestClient {
public:
    explicit WindowClient(Setup setup = {});

    /// Presses and lifts a finger on the object at `path` (from a window's name), as a player does.
    void Tap(const std::string& path);

    std::string Heard() { return Eval("heard()"); }
};

}  // namespace qel::test
