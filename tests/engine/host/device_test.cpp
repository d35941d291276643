/*
 * Replaces PATH with a temporary directory, first empty and then holding a script that records its
 * arguments, to see how an address is opened.
 */
#include "engine/base/files.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qel::test {
namespace {

using testing::HasSubstr;

TEST(Device, OpensWebAddressesOnlyAndWithoutAShell) {
    const TempDirectory programs;
    setenv("PATH", programs.Path().c_str(), true);
    TestClient client;
    const std::string open = "Application.OpenUrl('http://127.0.0.1/a b;$(c)')";
    EXPECT_THAT(client.ErrorOf(open), HasSubstr("cannot run 'xdg-open'"));

    // The script writes its argument count and first argument. The expected 1 proves that blank,
    // semicolon and brackets arrived unsplit and unexpanded.
    const std::string opener = programs.Write("xdg-open", "#!/bin/sh\necho \"$# $1\" > \"$0.got\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    EXPECT_THAT(client.ErrorOf("Application.OpenUrl('file:///etc/passwd')"), HasSubstr("only http"));
    client.Run(open);
    // The redirection creates the file before echo fills it, so existence alone is not enough.
    client.StepUntil([&] { return Files::IsFile(opener + ".got") && Files::Size(opener + ".got") > 0; });
    EXPECT_EQ(Files::Read(opener + ".got"), "1 http://127.0.0.1/a b;$(c)\n");
}

}  // namespace
}  // namespace qel::test
