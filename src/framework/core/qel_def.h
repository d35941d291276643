#pragma once

#include <string>

/// The framework's fixed names and its directory layout. Main thread only.
namespace qel::QelDef {

inline constexpr char HotResDir[] = "HotRes";
inline constexpr char ProductDir[] = "Product";
inline constexpr char ResBuildDir[] = "Product/Bundles";
inline constexpr char ResDir[] = "Bundles";
inline constexpr char ABExt[] = ".bytes";
inline constexpr char LazyWebDownloadPrefix[] = "__lazy_web_download__";
inline constexpr char LazyLz4DownloadPrefix[] = "__lazy_lz4_download__";
inline constexpr char LazyLuaDownloadPrefix[] = "__lazy_lua_download__";
inline constexpr char AssetRootDirectory[] = "Assets/HotRes/";
inline constexpr int FrameRate = 30;
inline constexpr char LuaExt[] = ".lua";
inline constexpr char LangFormat[] = "{0}.lang";
inline constexpr char PrefLangKey[] = "Drovia.Lang";
inline constexpr char LangUS[] = "en_us";
inline constexpr char LangTW[] = "zh_tw";
inline constexpr char LangKR[] = "ko_kr";
inline constexpr char RootPath[] = "";

enum class Platform { Android, IosPlayer, OsxPlayer, WindowsPlayer, OsxEditor, WindowsEditor, Other };

/// What the application runs on.
Platform CurrentPlatform();

std::string GetBuildPlatformName();
std::string GetFileProtocol();

std::string PkgName();
std::string AppPath();
std::string StrPath();
std::string DataPath();
std::string EditorProductFullPath();
std::string EditorRawFullPath();
std::string EditorResFullPath();

/// The hot-update directory, ending in "/".
const std::string& DataResPathNoFileProtocol();

/// Sets the five paths below. On an unknown platform the last three stay empty.
void InitResSetting();
inline std::string RelativeResPath, DataResPath, AppRawPath, AppResPath, AppResPathNoFileProtocol;

/// The working directories, ending in "/". Each is created on first use, and throws when it cannot be.
const std::string& DatabasePath();
const std::string& PicturePath();
const std::string& CrashPath();
const std::string& StreamPrefsPath();
const std::string& LogPath();  ///< From any thread.

std::string GetDefaultLang();

/// The native SDK's locale for the game language.
std::string GetSdkLang();

}  // namespace qel::QelDef
