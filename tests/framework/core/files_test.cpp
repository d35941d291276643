/*
 * Checks the paths scripts get and what FileUtils does with files in the package, the update
 * directory and the data directory. Reads prefer an update over the packaged file of the same
 * name. Most calls run as scripts, and their results are compared as printed text, where a missing
 * file and an empty one look different. DiskFault makes the disk fail at a chosen operation while
 * it is in scope, so the tests can look at what a failed call leaves behind.
 */
#include "engine/base/files.h"
#include "support/disk_faults.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Layout, IsThatOfAndroid) {
    TestClient client;
    const std::string package = client.Directory() / "out/game.pak", data = client.DataPath();
    EXPECT_EQ(client.Eval("QelDef.AppResPath"), "jar:file://" + package + "!/assets/Bundles/Android/");
    EXPECT_EQ(client.Eval("QelDef.AppRawPath"), package + "!/assets/");
    EXPECT_EQ(client.Eval("FileUtils.GetDataResPath('a')"), "file://" + data + "/Bundles/Android/a");
    EXPECT_EQ(client.Eval("FileUtils.GetResRootPath()"), data + "/Bundles/Android");

    // Reading DatabasePath creates the directory, which fails while a plain file has its name. The
    // failure must not stick: once the file is gone, the next read succeeds.
    client.Run("FileUtils.WriteFile('Databases', 'in the way')");
    EXPECT_THAT(client.ErrorOf("return QelDef.DatabasePath"), HasSubstr("cannot create the directory"));
    client.Run("FileUtils.DeleteFile('Databases')");
    EXPECT_TRUE(Files::IsDirectory(client.Eval("QelDef.DatabasePath")));
}

TEST(FileAccess, PrefersTheUpdateAndTellsMissingFromEmpty) {
    TestClient client({.Files = {{"config.json", "{ }"}}});
    // The three escapes are a UTF-8 byte order mark. Reading as a string drops it, while reading
    // as bytes keeps it: 3 + 6 = 9.
    client.Run(R"(F = FileUtils; F.WriteRes('config.json', '\239\187\191update'))");
    EXPECT_EQ(client.Eval("F.ReadResString('config.json'), #F.ReadResBytes('config.json')"), "update, 9");
    // The first call deletes the update and the second finds none. The read then falls back to the
    // packaged text.
    EXPECT_EQ(
        client.Eval("F.DeleteRes('config.json'), F.DeleteRes('config.json'), F.ReadResString('config.json')"),
        "true, false, { }");
    // Each call has its own answer for a missing file, and scripts can tell them apart: nil for
    // bytes, an empty string for text. The zero byte in the last name must not cut it down to
    // app.json.
    EXPECT_EQ(
        client.Eval(
            "F.ReadResBytes('no'), F.ReadResString('no'), F.GetFileSizeByPath('/no'), F.ListFiles('no'),"
            "F.GetResTopDirPaths('/no'), F.CopyFile('no', 'b'), F.IsFileInApp('app.json\\0')"),
        "nil, , 0, [], nil, false, false");
}

TEST(FileAccess, CopiesAndListsTrees) {
    TestClient client;
    client.Run(R"(F = FileUtils; F.WriteFile('a/"q"', '1'); F.WriteFile('a/b/c', '2'))");
    // The list holds the files directly in the directory, so b/c is absent, and the quotes in the
    // name are escaped.
    EXPECT_EQ(client.Eval("F.CopyFile2ResDirectory('a', 'x'), F.ReadResString('x/b/c'), F.ListFiles('a')"),
              R"(true, 2, ["\"q\""])");
    EXPECT_EQ(client.Eval("#F.GetResFullFilePaths(), unpack(F.GetResTopDirPaths(''))"),
              "2, " + client.DataPath("Bundles/Android/x"));
    // Once resolved, the target is a/b/inner, inside the source, where a copy would go on copying
    // itself. The target ab below merely begins with the same letter and is allowed.
    EXPECT_THAT(client.ErrorOf("F.CopyFileDirectory('a', 'z/../a/b/inner')"), HasSubstr("into itself"));
    EXPECT_EQ(
        client.Eval("F.CopyFileDirectory('a', 'ab'), F.DeleteFileDirectory('a'), F.IsFileInData('a/b/c')"),
        "true, true, false");
}

TEST(FileAccess, LosesNothingAndReportsWhatFailed) {
    TestClient client;
    client.Run(
        "F = FileUtils; F.WriteFile('save', 'old'); F.WriteRes('new', 'new'); save = F.GetDataPath('save')");
    // Source and target are one file, also when spelled differently. Clearing the target before
    // reading, or deleting the source after a move, would lose the save.
    EXPECT_EQ(client.Eval("F.CopyFile('save', './save'), F.MoveRootFile2Root(save, save)"), "true, true");
    // On a full disk each of these calls returns false and logs one error with the path. The reads
    // at the end show that both files survived.
    for (const char* call : {"F.DeleteFile('save')", "F.CopyRes2File('new', 'save')",
                             "F.MoveRes2File('new', 'save')", "F.DeleteResDirectory('')"}) {
        const DiskFault fault(DiskFault::Kind::Full, 1);
        EXPECT_EQ(client.Eval(call), "false");
        EXPECT_THAT(client.TakeErrors(),
                    ElementsAre(HasSubstr("[FileUtils]: [ERROR]path:" + client.DataPath())));
    }
    {
        // WriteFile raises its failure as a script error instead of returning false. The old text
        // must stay whole, and no save.writing may be left.
        const DiskFault fault(DiskFault::Kind::FailOnce, 1);
        EXPECT_THAT(client.ErrorOf("F.WriteFile('save', 'half of this')"), HasSubstr("No space left"));
    }
    EXPECT_EQ(
        client.Eval("F.ReadFileStringInData('save'), F.ReadResString('new'), F.IsFileInData('save.writing')"),
        "old, new, false");

    // Here the source has the very name that a write of 'save' uses for its unfinished file, so
    // the copy must not overwrite it before it is read.
    client.Run("F.WriteFile('save.writing', 'rescued'); F.CopyFile('save.writing', 'save')");
    EXPECT_EQ(client.Eval("F.ReadFileStringInData('save'), F.ReadFileStringInData('save.writing')"),
              "rescued, rescued");
}

}  // namespace
}  // namespace qel::test
