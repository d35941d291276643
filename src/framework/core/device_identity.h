#pragma once

#include <cstdint>
#include <string>

/// Who this device is, which experiments it is in, and what it tells of its first start. Main thread only.
namespace qel::QelUtils {

/// The position of each experiment's number among the device's A/B numbers.
enum class ABRandomIndex : int32_t {
    PC_HORIZONTAL = 1,
    SHADER_VARIANTS = 2,
    STREAMING_PREFS = 3,
    LOADING = 4
};

/// The first four bytes of the device id's MD5: little-endian and signed, and big-endian and unsigned.
/// Servers and running experiments know devices by both.
int32_t GetDeviceID2Int();
int64_t GetDeviceID2Long();

/// The `index`-th number of this device, from 1 on; the same at every start.
int32_t GetABRandomNumber(int32_t index);
bool IsInOpeningAB();

/// Whether no version was stored when this was first asked in the process.
bool IsFirstStart();

/// Sends a step of the login funnel, on a first start only. Unless it is `simple`, the description travels
/// inside a JSON summary of the device.
void LogGameLoginEvent(const std::string& desc, int32_t stageId, const std::string& appV,
                       bool simple = false);

constexpr bool Is32Bit() {
    return sizeof(void*) == 4;
}

constexpr bool Is64Bit() {
    return sizeof(void*) == 8;
}

/// Names ARM on any processor: scripts and the update check tell the two kinds of package apart by it.
constexpr const char* GetArch() {
    return Is32Bit() ? "arm" : "arm64";
}

/// Whether the screen has a top notch that the start-up windows move their top blocks 89 units down for. Only the
/// iPhone build can say yes; this client is the Android one, so the shift never happens here.
constexpr bool IsIPhoneX() {
    return false;
}

/// A screen of seven inches or more, or of unknown density.
bool IsPad();

/// Asks the native side once in the process.
bool IsGooglePlayGamesOnPC();

/// The capability record as JSON text; every run of the core builds it anew.
extern std::string DeviceInfo;

}  // namespace qel::QelUtils
