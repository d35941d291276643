#include "framework/core/qel_def.h"

#include "engine/base/files.h"
#include "engine/world/application.h"
#include "framework/core/language.h"

#include <fmt/core.h>

#include <filesystem>
#include <map>

namespace qel::QelDef {
namespace {

/// For a static's initialiser, which is tried again after it has thrown.
std::string CreateWorkingDirectory(std::string_view name) {
    std::string path = fmt::format("{0}/{1}/", DataPath(), name);
    Files::CreateDirectories(path);
    return path;
}

void SetPackagePaths(const std::string& assetRoot, const std::string& bundles, std::string_view scheme = "") {
    AppRawPath = assetRoot + '/';
    AppResPathNoFileProtocol = fmt::format("{0}/{1}/", bundles, GetBuildPlatformName());
    AppResPath = fmt::format("{0}{1}{2}", scheme, GetFileProtocol(), AppResPathNoFileProtocol);
}

}  // namespace

Platform CurrentPlatform() {
    using enum Platform;
    static const std::map<std::string, Platform> byName = {
        {"Android", Android},       {"iOS", IosPlayer},       {"OSX", OsxPlayer},
        {"Windows", WindowsPlayer}, {"OSXEditor", OsxEditor}, {"WindowsEditor", WindowsEditor}};
    const auto found = byName.find(Application::Info.Platform);
    return found == byName.end() ? Other : found->second;
}

std::string GetBuildPlatformName() {
    switch (CurrentPlatform()) {
    case Platform::OsxPlayer: return "OSX";
    case Platform::IosPlayer: return "iOS";
    case Platform::Android: return "Android";
    default: return "Windows";
    }
}

std::string GetFileProtocol() {
    const Platform platform = CurrentPlatform();
    return platform == Platform::WindowsPlayer || platform == Platform::WindowsEditor ? "file:///"
                                                                                      : "file://";
}

std::string PkgName() {
    return Application::Info.Identifier;
}

std::string AppPath() {
    return Application::Info.PackagePath;
}

std::string StrPath() {
    return Application::StreamingAssetsPath();
}

std::string DataPath() {
    return Application::Info.PersistentDataPath;
}

std::string EditorProductFullPath() {
    return std::filesystem::absolute(ProductDir);
}

std::string EditorRawFullPath() {
    return EditorProductFullPath();
}

std::string EditorResFullPath() {
    return std::filesystem::absolute(ResBuildDir);
}

const std::string& DataResPathNoFileProtocol() {
    static const std::string path = fmt::format("{0}/{1}/{2}/", DataPath(), ResDir, GetBuildPlatformName());
    return path;
}

void InitResSetting() {
    RelativeResPath = fmt::format("{0}/{1}/", ResDir, GetBuildPlatformName());
    DataResPath = GetFileProtocol() + DataResPathNoFileProtocol();
    switch (CurrentPlatform()) {
    case Platform::Android:
        return SetPackagePaths(AppPath() + "!/assets", AppPath() + "!/assets/" + ResDir, "jar:");
    case Platform::IosPlayer:
    case Platform::OsxPlayer:
    case Platform::WindowsPlayer: return SetPackagePaths(StrPath(), StrPath() + '/' + ResDir);
    case Platform::OsxEditor:
    case Platform::WindowsEditor: return SetPackagePaths(EditorRawFullPath(), EditorResFullPath());
    case Platform::Other: return;
    }
}

const std::string& DatabasePath() {
    static const std::string path = CreateWorkingDirectory("Databases");
    return path;
}

const std::string& PicturePath() {
    static const std::string path = CreateWorkingDirectory("Pictures");
    return path;
}

const std::string& CrashPath() {
    static const std::string path = CreateWorkingDirectory("Crashes");
    return path;
}

const std::string& StreamPrefsPath() {
    static const std::string path = CreateWorkingDirectory("StreamPrefs");
    return path;
}

const std::string& LogPath() {
    static const std::string path = CreateWorkingDirectory("Logs");
    return path;
}

std::string GetDefaultLang() {
    return LangUS;
}

std::string GetSdkLang() {
    static const std::map<std::string, std::string> locales = {
        {"zh_tw", "zh_TW"}, {"zh_cn", "zh_TW"}, {"fr_fr", "fr_FR"}, {"de_de", "de_DE"},
        {"ja_jp", "ja_JP"}, {"ko_kr", "ko_KR"}, {"ru_ru", "ru_RU"}, {"es_es", "es_ES"},
        {"tr_tr", "tr_TR"}, {"it_it", "it_IT"}, {"pt_pt", "pt_BR"}, {"ar_ae", "ar_SA"}};
    const auto found = locales.find(QelUtils::GetGameLang());
    return found == locales.end() ? "en_EN" : found->second;
}

}  // namespace qel::QelDef
