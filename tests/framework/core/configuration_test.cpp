/*
 * Checks how settings and resource versions reach the client and what survives when the input is
 * incomplete or malformed. The configuration is read from the package at the first start and from
 * a hot-update file after a restart, and QelConf and the Lua functions of QelUtils show the
 * result. The version tests fill the list of resources from Lua and ask which must be downloaded,
 * a decision that rests on version, type, MD5 and the presence of the file.
 */
#include "framework/core/qel_conf.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

// Carries the awkward values on purpose: a null URL falls back to its default, list entries that
// are null, empty or repeated are dropped, and the language "yue" is mapped to "zh_tw", which
// selects the account text.
constexpr const char* Config = R"({
    "test": true, "cdn_url": "https://127.0.0.1/cdn/", "vc_url": null, "num": 4, "tag": "e",
    "ab_dirs": ["UI", "ui", "UI"], "preload_abs": ["b", null, "", "a"], "shader_dirs": [null],
    "cursor": {"x": 3}, "support_langs": ["en_us", "zh_tw"], "special_langs": {"yue": "zh_tw", "de": null},
    "account_desc": {"en_us": "Your account", "zh_tw": "帳號"}})";

TEST(Configuration, IsReadFromThePackageAndThenFromAHotUpdate) {
    TestClient client({.Files = {{"config.json", Config}}, .Answers = {{"getLang", std::string("yue")}}});
    // A copy is needed, because SetCdnUrl changes the domain later on.
    const std::string res = QelConf::ResDomain;
    EXPECT_EQ(client.Eval("QelUtils.IsTest(), QelUtils.CdnUrl(), QelUtils.AvatarUrl()"),
              "true, https://127.0.0.1/cdn/, " + res + "avatars/");
    EXPECT_EQ(client.Eval("QelUtils.VersionCheckUrl(), QelUtils.ChatResUrl(), QelUtils.UploadUrl()"),
              QelConf::BackDomain + "api/v1, " + res + "chat_res/, " + QelConf::UploadDomain);
    // Repeats are found by exact spelling, so "UI" and "ui" both stay.
    EXPECT_THAT(QelConf::ABDirs, ElementsAre("UI", "ui"));
    EXPECT_THAT(QelConf::PreloadABs, ElementsAre("b", "a"));
    EXPECT_THAT(QelConf::ShaderDirs, IsEmpty());
    EXPECT_EQ(QelConf::CursorX, 3);
    EXPECT_EQ(QelConf::AccountDesc, "帳號");

    // Without it, the restart would make the hot-update directory match the package.
    client.Run("StreamPrefs.SetString('__version__', Application.Version)");

    // URLs return to their defaults; other values stay unless the new file has them in the right form.
    client.Run(R"(FileUtils.WriteRes("config.json", '{"ab_dirs": "Maps", "num": [], "tag": "f"}'))");
    client.Restart();
    EXPECT_EQ(client.Eval("QelUtils.IsTest(), QelUtils.CdnUrl()"), "true, " + res + "res/");
    EXPECT_EQ(std::tuple(QelConf::ABDirs.size(), QelConf::Num, QelConf::Tag), std::tuple(2u, 4, "f"));
    // The account text does not stay like the other values: a file without it brings back
    // "Account".
    EXPECT_EQ(QelConf::AccountDesc, "Account");

    // The closing brace is missing, so the whole file is ignored and the tag stays "f". The URL
    // and domain set by the script are still reset by the restart.
    client.Run(R"(QelUtils.SetCdnUrl("u", "d"); FileUtils.WriteRes("config.json", '{"tag": "g"'))");
    client.Restart();
    EXPECT_THAT(client.TakeLog(), Contains(HasSubstr("config.json is ignored")));
    EXPECT_EQ(std::tuple(QelConf::CdnUrl, QelConf::ResDomain, QelConf::Tag),
              std::tuple(res + "res/", res, "f"));
}

TEST(Configuration, ScriptsSetTheCdnUrlAndItsDomainApart) {
    TestClient client;
    const std::string domain = QelConf::ResDomain;
    // A domain that is left out or nil keeps the old one, and below an empty URL keeps "url/". The
    // avatar address does not follow a changed domain.
    client.Run("QelUtils.SetCdnUrl('first/'); QelUtils.SetCdnUrl('url/', nil)");
    EXPECT_EQ(QelConf::ResDomain, domain);
    client.Run("QelUtils.SetCdnUrl('', 'domain/')");
    EXPECT_EQ(QelConf::ResDomain, "domain/");
    EXPECT_EQ(client.Eval("FileUtils.GetCdnResPath('a', '1'), QelUtils.AvatarUrl()"),
              "url/a.1, " + domain + "avatars/");
    EXPECT_NE(client.ErrorOf("QelUtils.SetCdnUrl()"), "");
    EXPECT_NE(client.ErrorOf("QelUtils.SetCdnUrl('a', 'b', 'c')"), "");
}

TEST(ResourceVersions, DecideWhatToDownload) {
    TestClient client({.Files = {{"app.json", R"({"version": "1.2"})"}}});
    client.Run(R"(
        U = QelUtils
        function needs(listVersion, includeInPackage)
            U.SetCurrentVersion(listVersion)
            local types = ""
            for type = 0, 4 do
                U.AddVersionInfo("p" .. type, "AB", "r", type, 9)
                if U.CheckResNeedDownload("p" .. type, nil, includeInPackage) then types = types .. type end
            end
            return types
        end)");
    // The result lists the types that need a download. The last two calls differ only in the
    // list's version: "1.2.0" counts as newer than the app's "1.2", which adds types 1 and 3.
    EXPECT_EQ(client.Eval("needs('1.3', false), needs('1.2', true), needs('1.2.0', true)"), "04, 024, 01234");

    // A second entry for the same path does not replace the first, so the MD5 stays "AB". It
    // matches the local "ab" despite the case, but the file must also exist before the download is
    // spared.
    client.Run("U.AddVersionInfo('p0', 'second', 'r', 1, 1); U.AddLocalResMd5('p0', 'ab')");
    EXPECT_EQ(client.Run("local need, info = U.CheckResNeedDownload('p0', nil) return need, info.md5"),
              "true, AB");
    client.Run("FileUtils.WriteRes('p0', 'here')");
    EXPECT_EQ(client.Eval("U.CheckResNeedDownload('p0')"), "false");
    client.Run("U.GetVersionInfo('p0').md5 = 'cd'");
    EXPECT_EQ(client.Eval("U.CheckResNeedDownload('p0')"), "true");
    // A new list version empties the list, and an unknown path needs no download.
    client.Run("U.SetCurrentVersion('2')");
    EXPECT_EQ(client.Eval("U.GetVersionInfo('p0'), U.CheckResNeedDownload('p0', nil)"), "nil, false, nil");
    // Parts are compared as numbers, so 10 is above 9. A version with fewer parts is the lower
    // one, and "a" counts the same as 0.
    EXPECT_EQ(client.Eval("U.CompVersion('1.2.10', '1.2.9'), U.CompVersion('1.2', '1.2.0'), "
                          "U.CompVersion('1.a', '1.0')"),
              "1, -1, 0");
}

TEST(ResourceVersions, Md5OfFilesAndBytes) {
    TestClient client;
    client.Run("FileUtils.WriteFile('million', ('a'):rep(1e6))");
    EXPECT_EQ(client.Eval("QelUtils.CalcMD5(FileUtils.GetDataPath('million')), QelUtils.CalcMD5('missing')"),
              "7707d6ae4e027c70eea2a935c2296f21, ");
    // The bytes 97, 98 and 99 spell "abc"; the second value is the MD5 of empty input. A missing
    // file, by contrast, gives an empty string.
    EXPECT_EQ(client.Eval("QelUtils.CalcMD5({97, 98, 99}), QelUtils.CalcDataMD5('')"),
              "900150983cd24fb0d6963f7d28e17f72, d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(client.Eval("QelUtils.CalcMD5(nil)"), "");
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("[QelUtils]")));
}

}  // namespace
}  // namespace qel::test
