/*
 * Sets a clipboard text with characters beyond ASCII, restarts the client and expects the same
 * text back.
 */
#include "support/test_client.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

TEST(Clipboard, KeepsItsTextAcrossARestart) {
    TestClient client;
    client.Run("Clipboard.SetText('城堡 42')");
    client.Restart();
    EXPECT_EQ(client.Eval("Clipboard.GetText()"), "城堡 42");
}

}  // namespace
}  // namespace qel::test
