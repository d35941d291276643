/*
 * Imports pictures into the data directory and exports files to the user's pictures folder, with a
 * scripted dialog in place of the desktop's. Successful work is answered two steps later through
 * the general listener, which collects into the Lua table answers. Failures raise an error at
 * once, leave no file and send no answer.
 */
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "support/test_client.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace qel::test {
namespace {

using namespace testing;

struct Pictures : Test {
    TempDirectory Home;
    // The quotes and spaces in this path must be escaped when it is put into the JSON answer. Home
    // comes first because this member needs its path.
    TestClient Client{{.DataDirectory = Home / "a \"quoted\" place"}};
    const std::string Png = Files::Read(SourcePath("tests/data/pictures/three_by_two.png"));

    Pictures() {
        setenv("XDG_PICTURES_DIR", (Home / "Album").c_str(), true);
        // Leaves one folder to search for programs, so zenity is missing until InstallDialog
        // writes it there. The script therefore gets by with what the shell has built in.
        setenv("PATH", (Home / "bin").c_str(), true);
        Client.Run("answers = {}; QelSDK.Instance:AddSdkCallBack(function(a) answers[#answers + 1] = a end)");
    }

    std::vector<std::string> Imported() const { return Files::ListTree(Client.DataPath("Pictures")); }

    /// A stand-in for the dialog, which notes its arguments.
    void InstallDialog(const std::string& answer) const {
        // Writes one argument per line beside the script, then runs the given shell text, which
        // decides the output and the exit status.
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.arguments\"\n" + answer;
        chmod(Home.Write("bin/zenity", script).c_str(), 0700);
    }
};

TEST_F(Pictures, TwoImportsKeepBothCopiesAndTheSecondIsAnsweredTwoFramesLater) {
    const std::string import = "QelUtils.PutImageInPrsistent([[" + Home.Write("in.png", Png) + "]]) ";
    Client.Run(import + import);
    // Two files are expected although both imports read the same picture, so the copies need
    // different names.
    ASSERT_THAT(Imported(), ElementsAre(StartsWith("upload_"), EndsWith(".png")));
    Client.Step();
    EXPECT_EQ(Client.Eval("#answers"), "0");
    Client.Step();
    const std::string copy = Client.DataPath("Pictures/" + Imported().back());
    // One answer arrives for the two imports, and it names the copy listed last.
    EXPECT_EQ(Client.Eval("unpack(answers)"),
              R"({"opCode":100002, "height":2, "width":3, "path":)" + Json(copy).ToString() + "}");
    EXPECT_EQ(Files::Read(copy), Png);
}

TEST_F(Pictures, WhatFailsLeavesNoCopyAndSendsNoAnswer) {
    // Fifty bytes are enough to look like a picture file but not to decode.
    Home.Write("cut.png", Png.substr(0, 50));
    Client.Run("home = [[" + Home.Path() + "]]; FileUtils.WriteFile('shot', QelDef.PicturePath)");
    // Paths are refused for climbing out with either kind of slash, and for a zero byte hidden
    // between two dots.
    const std::pair<std::string, std::string> cases[] = {
        {"PutImageInPrsistent(home .. '/cut.png')", "cut.png': the picture does not decode"},
        {"PutImageInPrsistent(home .. '/missing.png')", "cannot open"},
        {"DownloadPCFile('missing', 'name')", "cannot open"},
        {"DownloadPCFile('shot', '../name')", "must hold no separator"},
        {"DownloadPCFile('../cut.png', 'name')", "leaves the data directory"},
        {"DownloadPCFile([[..\\cut.png]], 'name')", "leaves the data directory"},
        {"DownloadPCFile('.\\0./cut.png', 'name')", "QelUtils.DownloadPCFile: the path"},
    };
    for (const auto& [call, reason] : cases)
        EXPECT_THAT(Client.ErrorOf("QelUtils." + call), HasSubstr(reason));
    // One step more than an answer takes, so a late one would be noticed.
    Client.Step(3);
    EXPECT_THAT(Imported(), IsEmpty());
    EXPECT_FALSE(Files::IsDirectory(Home / "Album"));
    EXPECT_EQ(Client.Eval("#answers"), "0");
}

TEST_F(Pictures, AnExportLandsInThePicturesFolder) {
    // The export copies bytes without decoding them, and adds .png to the name.
    Client.Run(
        "FileUtils.WriteFile('shots/keep', 'bytes'); QelUtils.DownloadPCFile('shots/keep', 'My keep')");
    EXPECT_EQ(Files::Read(Home / "Album/My keep.png"), "bytes");
    Client.Step(2);
    EXPECT_EQ(Client.Eval("unpack(answers)"), R"({"opCode":103, "status":1})");
}

TEST_F(Pictures, TheDialogImportsItsChoiceUnlessCancelledOrMissing) {
    Client.Run("QelUtils.OpenFileWin()");
    EXPECT_THAT(Client.TakeLog(), Contains(HasSubstr("counts as cancelled: cannot run 'zenity'")));
    // The name holds a space and a shell substitution; it must come through as plain text.
    const std::string choose = "echo '" + Home.Write("my $(keep).png", Png) + "'\n";
    // The script prints a choice but exits with 1, which counts as cancelled, so the printed path
    // must be ignored.
    InstallDialog(choose + "exit 1");
    Client.Run("QelUtils.OpenFileWin()");
    Client.Step(3);
    EXPECT_EQ(Client.Eval("#answers"), "0");

    InstallDialog(choose);
    Client.Run("QelUtils.OpenFileWin()");
    Client.Step(2);
    EXPECT_THAT(Client.Eval("unpack(answers)"), HasSubstr(R"("height":2, "width":3)"));
    EXPECT_THAT(Files::Read(Home / "bin/zenity.arguments"),
                AllOf(HasSubstr("\n--title=Open Project\n"),
                      EndsWith("\n--file-filter=(*.jpg*.png) | *.jpg *.png\n")));
}

}  // namespace
}  // namespace qel::test
