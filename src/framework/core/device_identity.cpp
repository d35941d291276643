#include "framework/core/device_identity.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/md5.h"
#include "engine/host/screen.h"
#include "engine/host/system_info.h"
#include "engine/world/application.h"
#include "framework/core/core_hooks.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_random.h"
#include "framework/core/stream_prefs.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

Md5::Digest DeviceDigest() {
    return Md5::Of(CoreHooks::GetDeviceID());
}

uint32_t BigEndian(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth) {
    return first << 24 | second << 16 | third << 8 | fourth;
}

Json DeviceSummary() {
    Json summary;
    for (const char* key : {"operatingSystem", "processorCount", "processorFrequency", "processorType",
                            "systemMemorySize", "graphicsDeviceName", "graphicsDeviceVersion",
                            "graphicsMemorySize", "maxTextureSize", "graphicsShaderLevel"}) {
        summary.Set(key, SystemInfo::Get(key));
    }
    summary.Set("supportsComputeShaders", SystemInfo::Get("supportsComputeShaders").AsBool() == true ? 1 : 0);
    summary.Set("platform", Application::Info.Platform);
    summary.Set("dpi", Screen::Dpi());
    return summary;
}

std::string WithDeviceSummary(const std::string& desc) {
    static Json summary = DeviceSummary();
    summary.Set("stageDesc", desc);
    return summary.ToString();
}

bool SupportsAll(std::initializer_list<std::string_view> formats) {
    return std::ranges::all_of(formats, SystemInfo::SupportsCompressedFormat);
}

}  // namespace

std::string QelUtils::DeviceInfo;

int32_t QelUtils::GetDeviceID2Int() {
    if (QelCore::DeviceID2Int == 0) {
        const auto digest = DeviceDigest();
        QelCore::DeviceID2Int = static_cast<int32_t>(BigEndian(digest[3], digest[2], digest[1], digest[0]));
    }
    return QelCore::DeviceID2Int;
}

int64_t QelUtils::GetDeviceID2Long() {
    if (QelCore::DeviceID2Long == 0) {
        const auto digest = DeviceDigest();
        QelCore::DeviceID2Long = BigEndian(digest[0], digest[1], digest[2], digest[3]);
    }
    return QelCore::DeviceID2Long;
}

int32_t QelUtils::GetABRandomNumber(int32_t index) {
    // The generator has fewer states than this, and every number that is drawn is kept.
    constexpr int32_t Most = 1'000'000;
    if (index < 1 || index > Most) throw Failure("the index must be 1 to {}, got {}", Most, index);
    static QelRandom rand(GetDeviceID2Int());
    static std::vector<int32_t> randomNums;
    while (std::ssize(randomNums) < index) randomNums.push_back(rand.Next());
    return randomNums[index - 1];
}

bool QelUtils::IsInOpeningAB() {
    return QelConf::Num != 0 && GetDeviceID2Long() % QelConf::Num == 0 && QelConf::Tag == "e";
}

bool QelUtils::IsFirstStart() {
    static const bool first = StreamPrefs::GetString(QelCore::VersionKey, "", true).value_or("").empty();
    return first;
}

void QelUtils::LogGameLoginEvent(const std::string& desc, int32_t stageId, const std::string& appV,
                                 bool simple) {
    if (!IsFirstStart()) return;
    const std::string info = simple ? desc : WithDeviceSummary(desc);
    Log::Message(info);
    CoreHooks::LogGameLoginEvent(info, stageId, appV);
}

bool QelUtils::IsPad() {
    const int32_t squares = Screen::Width() * Screen::Width() + Screen::Height() * Screen::Height();
    return Screen::Dpi() == 0 || std::sqrt(static_cast<float>(squares)) / Screen::Dpi() >= 7.0f;
}

bool QelUtils::IsGooglePlayGamesOnPC() {
    static const bool onPc = CoreHooks::CallAndroidSDKResultFunc("isGooglePlayGamesOnPC", "") == "1";
    return onPc;
}

bool QelCore::IsSupportASTC() {
    return SupportsAll({"ASTC_4x4", "ASTC_5x5", "ASTC_6x6", "ASTC_8x8", "ASTC_10x10", "ASTC_12x12"});
}

void QelCore::RecordDeviceInfo() {
    const std::string banner = "=============================== DEVICE INFO ===============================";
    Log::Message(banner);
    Json record = SystemInfo::All();
    record.Set("supportsAstc", IsSupportASTC());
    record.Set("supportsPvrtc", SupportsAll({"PVRTC_RGB4", "PVRTC_RGBA4"}));
    record.Set("screenWidth", Screen::Width());
    record.Set("screenHeight", Screen::Height());
    record.Set("screenDpi", Screen::Dpi());
    QelUtils::DeviceInfo = record.ToString();
    Log::Message(QelUtils::DeviceInfo);
    Log::Message(banner);
}

}  // namespace qel
