/*
 * Starts the sample's server on a temporary tree and asks it for files with curl, to check which
 * paths and addresses it answers and how it exits.
 */
#include "support/process.h"

#include <gmock/gmock.h>

#include <csignal>

namespace qel::test {
namespace {

TEST(SampleServer, ServesItsTreeOnLoopbackAndNothingBesideIt) {
    const TempDirectory directory;
    directory.Write("cdn/res/maps/winter map.bytes.0123", "snow");
    directory.Write("secret", "mine");
    Process server({BuildPath("siege-server"), directory / "cdn"});
    ASSERT_TRUE(server.WaitForOutput("ready"));
    const std::string output = server.Output();
    ASSERT_THAT(output, testing::StartsWith("web http://127.0.0.1:"));
    // Takes the digits after the last colon of the first line; stoi stops at whatever follows
    // them.
    const std::string port =
        std::to_string(std::stoi(output.substr(output.rfind(':', output.find('\n')) + 1)));

    const auto get = [&](const std::string& host, const std::string& path) {
        // Without --path-as-is curl would resolve /../ itself and the server would never see it.
        Process curl({"curl", "--noproxy", "*", "--fail", "--path-as-is", host + ":" + port + path});
        return curl.Wait() == 0 ? curl.Output() : "refused";
    };
    const std::string bundle = "/res/maps/winter%20map.bytes.0123";
    EXPECT_EQ(get("127.0.0.1", bundle), "snow");
    // This address is loopback too, so a server listening on all of them would answer here.
    EXPECT_EQ(get("127.0.0.2", bundle), "refused");
    EXPECT_EQ(get("127.0.0.1", "/../secret"), "refused");
    EXPECT_EQ(get("127.0.0.1", "/%2e%2e/secret"), "refused");

    EXPECT_EQ(Process({BuildPath("siege-server"), directory / "cdn", "--web-port", port}).Wait(), 2);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace qel::test
