/*
 * Makes the services that change with each frame reachable by name: clocks, key codes, input, the
 * application and the profiler. DeclareFrameClasses runs one declaring function per subject, and
 * each fills the same Classes table with enums, value types and static classes. Most entries point
 * straight at an engine function or variable, so nothing is stored here and a read goes to the
 * engine's own state. Small adapters stand in where the engine's form does not suit a caller: they
 * pick one member out of the input state, turn a mouse button or a button name into a key, or
 * check an index first.
 */
#include "engine/reflect/classes.h"
#include "engine/world/application.h"
#include "engine/world/input.h"
#include "engine/world/profiler.h"
#include "engine/world/time.h"
#include "engine/world/world_classes.h"

namespace qel {
namespace {

// The readings come with a getter alone, so they can't be assigned. The four settings at the end
// pair a getter with a setter, so a new value passes through Time's own function and not straight
// into a variable.
void DeclareTime(Classes& classes) {
    classes.Static("Time")
        .Property<&Time::Now>("Now")
        .Property<&Time::UnscaledTime>("UnscaledTime")
        .Property<&Time::FixedTime>("FixedTime")
        .Property<&Time::RealTime>("RealTime")
        .Property<&Time::DeltaTime>("DeltaTime")
        .Property<&Time::UnscaledDeltaTime>("UnscaledDeltaTime")
        .Property<&Time::SmoothDeltaTime>("SmoothDeltaTime")
        .Property<&Time::FrameCount>("FrameCount")
        .Field<&Time::FixedDeltaTime, &Time::SetFixedDeltaTime>("FixedDeltaTime")
        .Field<&Time::MaximumDeltaTime, &Time::SetMaximumDeltaTime>("MaximumDeltaTime")
        .Field<&Time::TimeScale, &Time::SetTimeScale>("TimeScale")
        .Field<&Time::CaptureFrameRate, &Time::SetCaptureFrameRate>("CaptureFrameRate");
}

// Builds the whole list of names and values first and hands it over in one call. Keys without a
// simple numeric run are written out one by one; letters, digits and function keys are computed
// from the first key of their run.
void DeclareKeyCodes(Classes& classes) {
    using enum KeyCode;
    // The list must stay a growable local, because the three loops below append to it before it is
    // declared.
    Classes::Values<KeyCode> keys = {{"None", None},
                                     {"Backspace", Backspace},
                                     {"Tab", Tab},
                                     {"Return", Return},
                                     {"Escape", Escape},
                                     {"Space", Space},
                                     {"Quote", Quote},
                                     {"Comma", Comma},
                                     {"Minus", Minus},
                                     {"Period", Period},
                                     {"Slash", Slash},
                                     {"Semicolon", Semicolon},
                                     {"Equals", Equals},
                                     {"LeftBracket", LeftBracket},
                                     {"Backslash", Backslash},
                                     {"RightBracket", RightBracket},
                                     {"BackQuote", BackQuote},
                                     {"Delete", Delete},
                                     {"Up", Up},
                                     {"Down", Down},
                                     {"Left", Left},
                                     {"Right", Right},
                                     {"Insert", Insert},
                                     {"Home", Home},
                                     {"End", End},
                                     {"PageUp", PageUp},
                                     {"PageDown", PageDown},
                                     {"LeftShift", LeftShift},
                                     {"RightShift", RightShift},
                                     {"LeftControl", LeftControl},
                                     {"RightControl", RightControl},
                                     {"LeftAlt", LeftAlt},
                                     {"RightAlt", RightAlt},
                                     {"MouseLeft", MouseLeft},
                                     {"MouseRight", MouseRight},
                                     {"MouseMiddle", MouseMiddle}};
    // Counts up from A, so the enum has to keep its letters consecutive and in alphabetical order.
    // For i = 3 the name is "D" and the value is A + 3.
    for (int i = 0; i < 26; ++i) keys.emplace_back(std::string(1, char('A' + i)), KeyCode(int(A) + i));
    // Here the number in the name equals the offset: i = 7 gives "Digit7" with the value Digit0 +
    // 7.
    for (int i = 0; i < 10; ++i) keys.emplace_back(fmt::format("Digit{}", i), KeyCode(int(Digit0) + i));
    // The name runs one ahead of the offset, since these keys count from 1: i = 0 gives "F1" with
    // F1 itself, and i = 11 gives "F12" with F1 + 11.
    for (int i = 0; i < 12; ++i) keys.emplace_back(fmt::format("F{}", i + 1), KeyCode(int(F1) + i));
    // Comes after the loops, so that the computed keys are in the list that is passed on.
    classes.Enum<KeyCode>("KeyCode", keys);
}

// Turns a pointer to a member of the input state into a plain getter, so that one template serves
// every member that is declared below as it stands.
template <auto Member>
const auto& InputField() {
    // Refers to the live state and not to a snapshot. Input::BeginFrame rewrites that state, so
    // C++ code that keeps the reference sees the values of later frames.
    return Input::Current().*Member;
}

// Adapts a key test to a button number. The test is a template argument, so each of the three
// declared functions is an instance of its own and needs no captured data.
template <bool (*Test)(KeyCode)>
bool OfMouseButton(int32_t button) {
    // The number is checked before the test runs: 1 becomes MouseLeft + 1, while 3 or -1 throws in
    // MouseButton.
    return Test(Input::MouseButton(button));
}

// The same for a named button: "Jump" becomes the space key, which is then tested. ButtonKey
// compares names exactly, so "jump" throws.
template <bool (*Test)(KeyCode)>
bool OfButton(std::string_view name) {
    return Test(Input::ButtonKey(name));
}

// The index is a place in this frame's list and not a finger id. Places shift when BeginFrame
// erases touches that are over, so follow a finger by its FingerId. The result is a copy, which
// outlives such changes.
Touch GetTouch(int32_t index) {
    const std::vector<Touch>& touches = Input::Current().Touches;
    // std::ssize is signed, so the index is compared as it is, without a conversion to unsigned.
    // With two touches 0 and 1 pass, while 2 throws.
    if (index < 0 || index >= std::ssize(touches))
        throw Failure("there is no touch {} among {}", index, touches.size());
    return touches[index];
}

// Declares the enums and small structs that Input's members hand out. Both enums are opened in one
// scope, so a name that they shared could not be used here unqualified.
void DeclareInputValues(Classes& classes) {
    using enum TouchPhase;
    using enum DeviceOrientation;
    classes.Enum<TouchPhase>("TouchPhase", {{"Began", Began},
                                            {"Moved", Moved},
                                            {"Stationary", Stationary},
                                            {"Ended", Ended},
                                            {"Canceled", Canceled}});
    classes.Enum<DeviceOrientation>("DeviceOrientation", {{"Unknown", Unknown},
                                                          {"Portrait", Portrait},
                                                          {"PortraitUpsideDown", PortraitUpsideDown},
                                                          {"LandscapeLeft", LandscapeLeft},
                                                          {"LandscapeRight", LandscapeRight},
                                                          {"FaceUp", FaceUp},
                                                          {"FaceDown", FaceDown}});
    classes.Add<Touch>("Touch")
        .Field<&Touch::FingerId>("FingerId")
        .Field<&Touch::Phase>("Phase")
        .Field<&Touch::Position>("Position")
        .Field<&Touch::DeltaPosition>("DeltaPosition");
    // Several of these can arrive within a frame. Input's Acceleration is the one that was applied
    // last, while AccelerationEvents keeps all those of the frame.
    classes.Add<AccelerationEvent>("AccelerationEvent")
        .Field<&AccelerationEvent::Acceleration>("Acceleration")
        .Field<&AccelerationEvent::DeltaTime>("DeltaTime");
}

// Members of the input state are declared with getters alone, as they change only through reports.
// The two switches are bound as variables, so they can be set from outside. TouchCount includes
// touches that ended in this frame, because they stay listed until the next one.
void DeclareInput(Classes& classes) {
    using namespace Input;
    classes.Static("Input")
        .Property<[] { return Current().Touches.size(); }>("TouchCount")
        .Property<&InputField<&State::Touches>>("Touches")
        .Property<&InputField<&State::MousePosition>>("MousePosition")
        .Property<&InputField<&State::MouseScrollDelta>>("MouseScrollDelta")
        .Property<&InputField<&State::Text>>("Text")
        .Property<&InputField<&State::Composition>>("Composition")
        .Property<&InputField<&State::Acceleration>>("Acceleration")
        .Property<&InputField<&State::AccelerationEvents>>("AccelerationEvents")
        .Property<&InputField<&State::GyroAttitude>>("GyroAttitude")
        .Property<&InputField<&State::GyroRotationRate>>("GyroRotationRate")
        .Property<&InputField<&State::CompassHeading>>("CompassHeading")
        .Property<&InputField<&State::Orientation>>("Orientation")
        .Field<&MultiTouchEnabled>("MultiTouchEnabled")
        .Field<&BackButtonLeavesApp>("BackButtonLeavesApp")
        .Function<&GetTouch>("GetTouch", "index")
        .Function<&GetAxis>("GetAxis", "name")
        .Function<&IsKeyHeld>("IsKeyHeld", "key")
        .Function<&WasKeyPressed>("WasKeyPressed", "key")
        .Function<&WasKeyReleased>("WasKeyReleased", "key")
        .Function<&OfMouseButton<IsKeyHeld>>("IsMouseButtonHeld", "button")
        .Function<&OfMouseButton<WasKeyPressed>>("WasMouseButtonPressed", "button")
        .Function<&OfMouseButton<WasKeyReleased>>("WasMouseButtonReleased", "button")
        .Function<&OfButton<IsKeyHeld>>("IsButtonHeld", "name")
        .Function<&OfButton<WasKeyPressed>>("WasButtonPressed", "name")
        .Function<&OfButton<WasKeyReleased>>("WasButtonReleased", "name");
}

// Members of Info are wrapped in lambdas because a template argument can name a function or a
// whole variable, but not read a member at run time. The lambdas return by value, so callers get
// copies of the strings. IsPlaying is the reverse of IsQuitting, and IsMobilePlatform compares the
// platform's name exactly, including case.
void DeclareApplication(Classes& classes) {
    using namespace Application;
    using enum LoadingPriority;
    classes.Enum<LoadingPriority>("LoadingPriority", {{"Low", Low}, {"Normal", Normal}, {"High", High}});
    classes.Static("Application")
        .Function<&Quit>("Quit")
        .Property<&IsFocused>("IsFocused")
        .Property<[] { return !IsQuitting(); }>("IsPlaying")
        .Property<[] { return Info.Identifier; }>("Identifier")
        .Property<[] { return Info.Version; }>("Version")
        .Property<[] { return Info.ProductName; }>("ProductName")
        .Property<[] { return Info.CompanyName; }>("CompanyName")
        .Property<[] { return Info.PackagePath; }>("PackagePath")
        .Property<&StreamingAssetsPath>("StreamingAssetsPath")
        .Property<[] { return Info.PersistentDataPath; }>("PersistentDataPath")
        .Property<[] { return Info.TemporaryCachePath; }>("TemporaryCachePath")
        .Property<[] { return Info.Platform; }>("Platform")
        .Property<[] { return Info.Platform == "Android" || Info.Platform == "iOS"; }>("IsMobilePlatform")
        .Field<&TargetFrameRate>("TargetFrameRate")
        .Field<&BackgroundLoadingPriority>("BackgroundLoadingPriority")
        .Field<&UploadTimeSlice>("UploadTimeSlice")
        .Field<&RunInBackground>("RunInBackground")
        .Event<&LowMemory>("LowMemory")
        .Event<&FocusChanged>("FocusChanged")
        .Event<&Quitting>("Quitting");
}

// BeginSample and EndSample are separate calls, so a caller has to pair them itself. The frame
// loop closes the profiler's frame after rendering and the end-of-frame routines.
void DeclareProfiler(Classes& classes) {
    using namespace Profiler;
    classes.Add<Sample>("ProfilerSample")
        .Field<&Sample::Name>("Name")
        .Field<&Sample::Depth>("Depth")
        .Field<&Sample::Calls>("Calls")
        .Field<&Sample::Seconds>("Seconds");
    classes.Static("Profiler")
        .Function<&BeginSample>("BeginSample", "name")
        .Function<&EndSample>("EndSample")
        .Property<&LastFrame>("LastFrame")
        .Property<&AllocatedMemory>("AllocatedMemory")
        .Property<&ReservedMemory>("ReservedMemory");
}

}  // namespace

// Enums and value types go in ahead of the static class whose members use them, as with KeyCode
// and Touch before Input. Keep that order when adding a subject.
void DeclareFrameClasses(Classes& classes) {
    DeclareTime(classes);
    DeclareKeyCodes(classes);
    DeclareInputValues(classes);
    DeclareInput(classes);
    DeclareApplication(classes);
    DeclareProfiler(classes);
}

}  // namespace qel
