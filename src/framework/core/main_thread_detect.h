#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace qel {

/// What the main thread was doing when it left a breadcrumb.
enum class ThreadDetectRecordFuncType : int32_t {
    RescacheAddSceneObject = 0,
    AssetLoaderOnFinish = 1,
    BundleLoaderLoad = 2,
    LoadFromFile = 3,
    AssetLoaderLoad = 4,
    OnAnimationEvent = 5,
    AnimationEventSetCallback = 6,
    AnimationEventDestroy = 7,
};

/// The stall watchdog. A thread of its own samples the frame number that Lua reports. Each check that finds
/// it unchanged logs the newest breadcrumbs; when the limit of such checks in a row is reached, it logs them
/// as an error and stops. All of it is called on the main thread, and a restart leaves it alone.
namespace MainThreadDetect {

inline constexpr std::pair<const char*, ThreadDetectRecordFuncType> KindNames[] = {
    {"RescacheAddSceneObject", ThreadDetectRecordFuncType::RescacheAddSceneObject},
    {"AssetLoaderOnFinish", ThreadDetectRecordFuncType::AssetLoaderOnFinish},
    {"BundleLoaderLoad", ThreadDetectRecordFuncType::BundleLoaderLoad},
    {"LoadFromFile", ThreadDetectRecordFuncType::LoadFromFile},
    {"AssetLoaderLoad", ThreadDetectRecordFuncType::AssetLoaderLoad},
    {"OnAnimationEvent", ThreadDetectRecordFuncType::OnAnimationEvent},
    {"AnimationEventSetCallback", ThreadDetectRecordFuncType::AnimationEventSetCallback},
    {"AnimationEventDestroy", ThreadDetectRecordFuncType::AnimationEventDestroy},
};

void Start();

/// Ends the thread at once, also in the middle of its wait.
void Stop();
bool IsRunning();

/// In milliseconds; 1000 at first.
void SetCheckInterval(int32_t interval);

/// 5 at first.
void SetFreezeTimesLimit(int32_t num);
void SetFrameCount(int32_t frameCount);

/// Leaves a breadcrumb: step `index` of an operation on `url`. Does nothing while the watchdog is stopped.
void SetLastFuncName(ThreadDetectRecordFuncType funcType, int32_t index, std::string_view url);

/// Stop without its log line, for quitting.
void EndThread();

}  // namespace MainThreadDetect
}  // namespace qel
