#include "framework/core/core_classes.h"

#include "engine/reflect/classes.h"
#include "engine/script/script_classes.h"
#include "framework/core/crash_report.h"
#include "framework/core/language.h"
#include "framework/core/lua_manager.h"
#include "framework/core/qel_co.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_def.h"

namespace qel {
namespace {

void DeclareComponents(Classes& classes) {
    classes.Add<QelCore, Component>("QelCore").WithoutFactory().WithoutGlobal();
    classes.Add<QelScheduler, Component>("QelScheduler").WithoutFactory().WithoutGlobal();
    classes.Add<QelCrashReport, Component>("QelCrashReport").WithoutFactory().WithoutGlobal();
    classes.Add<LuaManager, Component>("LuaManager")
        .WithoutFactory()
        .Property<&LuaManager::Instance>("Instance")
        .Method<&LuaManager::LuaGC>("LuaGC")
        .Method<&LuaManager::RefreshDelegateMap>("RefreshDelegateMap");
}

void DeclareQelDef(Classes& classes) {
    using namespace QelDef;
    classes.Static("QelDef")
        .Function<&GetBuildPlatformName>("GetBuildPlatformName")
        .Function<&GetDefaultLang>("GetDefaultLang")
        .Function<&GetSdkLang>("GetSdkLang")
        .Property<&ABExt>("ABExt")
        .Property<&LazyWebDownloadPrefix>("LazyWebDownloadPrefix")
        .Property<&LazyLz4DownloadPrefix>("LazyLz4DownloadPrefix")
        .Property<&LazyLuaDownloadPrefix>("LazyLuaDownloadPrefix")
        .Property<&LuaExt>("LuaExt")
        .Property<&LangFormat>("LangFormat")
        .Property<&PrefLangKey>("PrefLangKey")
        .Property<&LangUS>("LangUS")
        .Property<&LangTW>("LangTW")
        .Property<&LangKR>("LangKR")
        .Property<&PkgName>("PkgName")
        .Property<&AppPath>("AppPath")
        .Property<&StrPath>("StrPath")
        .Property<&RootPath>("RootPath")
        .Property<&DataPath>("DataPath")
        .Property<&DatabasePath>("DatabasePath")
        .Property<&PicturePath>("PicturePath")
        .Property<&CrashPath>("CrashPath")
        .Property<&LogPath>("LogPath")
        .Property<&StreamPrefsPath>("StreamPrefsPath")
        .Property<&RelativeResPath>("RelativeResPath")
        .Property<&DataResPathNoFileProtocol>("DataResPathNoFileProtocol")
        .Property<&DataResPath>("DataResPath")
        .Property<&AppResPathNoFileProtocol>("AppResPathNoFileProtocol")
        .Property<&AppRawPath>("AppRawPath")
        .Property<&AppResPath>("AppResPath")
        .Property<[] { return std::optional<std::string>(); }>("IsArabic");  // It is never given a value.
}

void DeclareQelCo(Classes& classes) {
    using namespace QelCo;
    const Arg name("name", "");
    classes.Static("QelCo")
        .Function<&WaitForTime>("WaitForTime", "waitTime", "action", name)
        .Function<&WaitForFrame>("WaitForFrame", "frameCount", "action", name)
        .Function<&WaitForEndOfFrame>("WaitForEndOfFrame", "action", name)
        .Function<&WaitForFixedUpdate>("WaitForFixedUpdate", "action", name)
        .Function<&StopWait>("StopWait", name)
        .Function<&IsWaitRoutine>("IsWaitRoutine", name);
}

void DeclareQelUtils(Classes& classes) {
    using namespace QelUtils;
    classes.Static("QelUtils")
        .Function<&GetGameLang>("GetGameLang")
        .Function<&IsSupportLang>("IsSupportLang", "lang")
        .Function<&IsSupportDeviceLang>("IsSupportDeviceLang")
        .Function<&IsArabicLang>("IsArabicLang")
        .Function<&IsKo>("IsKo")
        .Function<&GetSetLang>("GetSetLang")
        .Function<&GetGameLangCode>("GetGameLangCode")
        .Function<&GetTransLangCode>("GetTransLangCode")
        .Function<&SetCrashReportPlayerID>("SetCrashReportPlayerID", "playerID")
        .Function<&SetCrashReportCustomKey>("SetCrashReportCustomKey", "key", "value")
        .Function<&SetCrashReportLog>("SetCrashReportLog", "message")
        .Function<[](const LuaValue& error) { SetCrashReportLogException(ToErrorText(error)); }>(
            "SetCrashReportLogException", "error")
        .Field<[] { return CrashReportInited.load(); }, &CrashReportInited>("CrashReportInited");
}

}  // namespace

void DeclareCoreClasses(Classes& classes) {
    DeclareComponents(classes);
    DeclareQelDef(classes);
    DeclareQelCo(classes);
    DeclareQelUtils(classes);
}

}  // namespace qel
