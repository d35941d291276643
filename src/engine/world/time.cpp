#include "engine/world/time.h"

#include "engine/base/failure.h"

#include <algorithm>
#include <chrono>

namespace qel::Time {
namespace {

const auto processStart = std::chrono::steady_clock::now();

double now = 0, unscaledTime = 0, fixedTime = 0;
float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3;
int32_t frameCount = 0, captureFrameRate = 0;
bool inFixedStep = false;

template <class T>
T InRange(T value, T lowest, T highest) {
    if (value >= lowest && value <= highest) return value;
    throw Failure("the value must be from {} to {}, got {}", lowest, highest, value);
}

}  // namespace

double Now() {
    return inFixedStep ? fixedTime : now;
}

float DeltaTime() {
    return inFixedStep ? fixedDeltaTime : deltaTime;
}

double UnscaledTime() {
    return unscaledTime;
}

float UnscaledDeltaTime() {
    return unscaledDeltaTime;
}

float SmoothDeltaTime() {
    return smoothDeltaTime;
}

double FixedTime() {
    return fixedTime;
}

double RealTime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

int32_t FrameCount() {
    return frameCount;
}

float TimeScale() {
    return timeScale;
}

void SetTimeScale(float scale) {
    timeScale = InRange(scale, 0.0f, 100.0f);
}

float FixedDeltaTime() {
    return fixedDeltaTime;
}

void SetFixedDeltaTime(float seconds) {
    fixedDeltaTime = InRange(seconds, 0.0001f, 10.0f);
}

float MaximumDeltaTime() {
    return maximumDeltaTime;
}

void SetMaximumDeltaTime(float seconds) {
    maximumDeltaTime = InRange(seconds, 0.0001f, 10.0f);
}

int32_t CaptureFrameRate() {
    return captureFrameRate;
}

void SetCaptureFrameRate(int32_t rate) {
    captureFrameRate = InRange(rate, 0, 10000);
}

void BeginFrame(double elapsed) {
    const double counted =
        captureFrameRate > 0 ? 1.0 / captureFrameRate : std::min<double>(elapsed, maximumDeltaTime);
    ++frameCount;
    unscaledTime += elapsed;
    now += counted * timeScale;
    unscaledDeltaTime = static_cast<float>(elapsed);
    deltaTime = static_cast<float>(counted * timeScale);
    smoothDeltaTime = frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
}

bool BeginFixedStep() {
    inFixedStep = fixedTime + fixedDeltaTime <= now + 1e-6;
    if (inFixedStep) fixedTime += fixedDeltaTime;
    return inFixedStep;
}

}  // namespace qel::Time
