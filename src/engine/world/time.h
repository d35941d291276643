#pragma once

#include <cstdint>

/// The frame clock, in seconds. Main thread only, but for RealTime.
namespace qel::Time {

/// Game time, which TimeScale slows and stops. In a fixed step these two give that step's time and length.
double Now();
float DeltaTime();

double UnscaledTime();
float UnscaledDeltaTime();
float SmoothDeltaTime();
double FixedTime();

/// The wall clock since the process started. Unlike the others, it moves within a frame.
double RealTime();

/// 1 in the first frame.
int32_t FrameCount();

/// The setters throw for a value outside their range.
float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);

/// The most game time that one frame may stand for, before scaling.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);

/// Above 0, every frame stands for 1/rate seconds, however long it took.
int32_t CaptureFrameRate();
void SetCaptureFrameRate(int32_t rate);

/// For the frame loop.
void BeginFrame(double elapsed);
bool BeginFixedStep();

}  // namespace qel::Time
