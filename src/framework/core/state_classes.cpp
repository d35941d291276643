/*
 * Makes the preference store, the configuration, the resource version helpers, the device queries
 * and the main thread watchdog callable from scripts. One entry function runs five declaring
 * functions, and each of them chains registrations onto the `Classes` object it is given. Three of
 * the five add to the same static class, `QelUtils`, so its members are spread over them. Native
 * functions are bound directly where their signature suits a script, and through a lambda or a
 * small helper where it does not. A name that is registered twice stands for two forms, told apart
 * by their arguments.
 */
#include "engine/reflect/classes.h"
#include "framework/core/core_classes.h"
#include "framework/core/device_identity.h"
#include "framework/core/main_thread_detect.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_log.h"
#include "framework/core/resource_versions.h"
#include "framework/core/stream_prefs.h"

namespace qel {
namespace {

/// Scripts may construct the store, although all its members are static.
struct StreamPrefsInstance : Shared {};

void DeclareStreamPrefs(Classes& classes) {
    using namespace StreamPrefs;
    // Shared by several entries below, so a changed default reaches all of them. The setters take
    // a key with a default: a script that gives none passes the empty key, which the table drops.
    const Arg path("path", ""), includeOld("includeOld", false), keyOrNil("key", ""), zero("defaultValue", 0);
    classes.Add<StreamPrefsInstance>("StreamPrefs")
        .Constructor()
        .Field<&Enabled>("Enabled")
        .Property<&Keys>("Keys")
        .Property<&DefaultPath>("DefaultPath")
        .Function<&HasStreamPrefsData>("HasStreamPrefsData", path)
        .Function<&Load>("Load", path, Arg("reload", false))
        .Function<&Save>("Save", includeOld)
        .Function<&HasKey>("HasKey", "key", includeOld)
        .Function<&GetInt>("GetInt", "key", zero)
        .Function<&GetFloat>("GetFloat", "key", zero)
        // Two forms, since a default that is left out is the empty text, and nil the absent one.
        .Function<[](std::string key) { return GetString(key); }>("GetString", "key")
        .Function<&GetString>("GetString", "key", "defaultValue", includeOld)
        .Function<&SetInt>("SetInt", keyOrNil, "value")
        .Function<&SetFloat>("SetFloat", keyOrNil, "value")
        .Function<&SetString>("SetString", keyOrNil, "value", includeOld)
        .Function<&DeleteKey>("DeleteKey", "key")
        .Function<&DeleteAll>("DeleteAll")
        .Function<&CheckOutVersionPrefs>("CheckOutVersionPrefs", "key", "res", "md5", "size");
}

// Both settings are written on each call. An absent URL is handed on as empty text, not skipped.
void SetCdnUrlAndDomain(const std::optional<std::string>& url, const std::string& domain) {
    QelConf::SetCdnUrl(url.value_or(""));
    QelConf::SetResDomain(domain);
}

void DeclareConfiguration(Classes& classes) {
    // The getters are lambdas so that the value is read at the call, not at the declaration. They
    // return a copy, through which a script cannot alter the setting.
    classes.Static("QelUtils")
        .Function<[] { return QelConf::IsTest; }>("IsTest")
        .Function<[] { return QelConf::VersionCheckUrl; }>("VersionCheckUrl")
        .Function<[] { return QelConf::CdnUrl; }>("CdnUrl")
        .Function<[] { return QelConf::AvatarUrl; }>("AvatarUrl")
        .Function<[] { return QelConf::ChatResUrl; }>("ChatResUrl")
        .Function<[] { return QelConf::UploadUrl; }>("UploadUrl")
        // Two forms, since either text may be nil but a call with neither is an error.
        .Function<[](std::string url, std::string domain) { SetCdnUrlAndDomain(url, domain); }>(
            "SetCdnUrl", "url", Arg("domain", ""))
        .Function<&SetCdnUrlAndDomain>("SetCdnUrl", "url", "domain");
}

// An empty array still counts as data and is hashed; an absent one is logged and answered with
// empty text.
std::string CalcArrayMD5(const std::optional<std::vector<uint8_t>>& data) {
    // The iterator pair keeps zero bytes: the bytes 65, 0, 66 make a string of three characters,
    // not of one.
    if (data) return QelUtils::CalcMD5(std::string(data->begin(), data->end()));
    QelLog::Error("QelUtils", "CalcMD5 was given neither bytes nor a path");
    return "";
}

void DeclareResourceVersions(Classes& classes) {
    using namespace QelUtils;
    classes.Add<VersionInfo>("QelUtils.VersionInfo")
        .Constructor()
        .Field<&VersionInfo::path>("path")
        .Field<&VersionInfo::md5>("md5")
        .Field<&VersionInfo::type>("type")
        .Field<&VersionInfo::res>("res")
        .Field<&VersionInfo::size>("size");
    classes.Static("QelUtils")
        .Function<&SetCurrentVersion>("SetCurrentVersion", "version")
        .Function<&AddVersionInfo>("AddVersionInfo", "path", "md5", "res", "type", "size")
        .Function<&GetVersionInfo>("GetVersionInfo", "path")
        .Function<&AddLocalResMd5>("AddLocalResMd5", "path", "md5")
        .Function<[](std::string path) { return CheckResNeedDownload(path); }>("CheckResNeedDownload", "path")
        .Function<[](std::string path, std::shared_ptr<VersionInfo>& versionInfo, bool includeInPackage) {
            // The record is looked up before the check, so the script gets it through
            // `versionInfo` whether or not a download is needed.
            versionInfo = GetVersionInfo(path);
            return CheckResNeedDownload(path, includeInPackage);
        }>("CheckResNeedDownload", "path", "versionInfo", Arg("includeInPackage", false))
        .Function<&CompVersion>("CompVersion", "versionA", "versionB")
        // A string is a path here. Bytes that are held in a string go to CalcDataMD5.
        .Function<&CalcFileMD5>("CalcMD5", "path")
        .Function<&CalcArrayMD5>("CalcMD5", "data")
        .Function<&CalcMD5>("CalcDataMD5", "data");
}

void DeclareDeviceIdentity(Classes& classes) {
    using namespace QelUtils;
    using enum ABRandomIndex;
    // Pairs each name with the enumerator itself, so the scripts follow when a native number
    // changes.
    classes.Enum<ABRandomIndex>("QelUtils.ABRandomIndex", {{"PC_HORIZONTAL", PC_HORIZONTAL},
                                                           {"SHADER_VARIANTS", SHADER_VARIANTS},
                                                           {"STREAMING_PREFS", STREAMING_PREFS},
                                                           {"LOADING", LOADING}});
    classes.Static("QelUtils")
        .Function<&GetDeviceID2Int>("GetDeviceID2Int")
        .Function<&GetDeviceID2Long>("GetDeviceID2Long")
        .Function<&GetABRandomNumber>("GetABRandomNumber", "index")
        .Function<&IsInOpeningAB>("IsInOpeningAB")
        .Function<&LogGameLoginEvent>("LogGameLoginEvent", "desc", "stageId", "appV", Arg("simple", false))
        .Function<&GetArch>("GetArch")
        .Function<&Is32Bit>("Is32Bit")
        .Function<&Is64Bit>("Is64Bit")
        .Function<&IsIPhoneX>("IsIPhoneX")
        .Function<&IsPad>("IsPad")
        .Function<&IsGooglePlayGamesOnPC>("IsGooglePlayGamesOnPC")
        .Function<[] {}>("SdkTest")
        .Property<&IsFirstStart>("IsFirstStart")
        .Field<&DeviceInfo>("DeviceInfo");
}

void DeclareWatchdog(Classes& classes) {
    using namespace MainThreadDetect;
    // Built from the whole of `KindNames`, so an entry added to that array reaches the scripts
    // without a change here.
    classes.Enum<ThreadDetectRecordFuncType>("ThreadDetectRecordFuncType",
                                             {std::begin(KindNames), std::end(KindNames)});
    classes.Static("MainThreadDetect")
        .Function<&Start>("Start")
        .Function<&Stop>("Stop")
        .Function<&SetCheckInterval>("SetCheckInterval", "interval")
        .Function<&SetFreezeTimesLimit>("SetFreezeTimesLimit", "num")
        .Function<&SetFrameCount>("SetFrameCount", "frameCount")
        .Function<&SetLastFuncName>("SetLastFuncName", "funcType", "index", Arg("url", ""));
}

}  // namespace

// The three calls in the middle all reopen `QelUtils`. Look through all three before naming a new
// function there, since a name used again is taken as a further form.
void DeclareStateClasses(Classes& classes) {
    DeclareStreamPrefs(classes);
    DeclareConfiguration(classes);
    DeclareResourceVersions(classes);
    DeclareDeviceIdentity(classes);
    DeclareWatchdog(classes);
}

}  // namespace qel
