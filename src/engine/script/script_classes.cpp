/*
 * Gives Lua its logging, messages between components, delayed calls, waits and profiler samples.
 * DeclareScriptClasses runs the Declare functions, which register the native functions under
 * script names; from then on Lua is what calls them. Calls that outlast the script's own call,
 * such as waits and Invoke, become routines started on a component. Log entries come back the
 * other way: ForwardLog hears the log and passes entries to script listeners on the main thread,
 * once LogReceivedEvent has asked for them. The logger's switch and the listener delegate are
 * shared by the whole program, not kept per state.
 */
#include "engine/script/script_classes.h"

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/lua_binder.h"
#include "engine/script/lua_profiler.h"
#include "engine/script/lua_state.h"
#include "engine/script/messages.h"
#include "engine/world/scene_object.h"

#include <atomic>

namespace qel {
namespace {

using Reach = SceneObject::Reach;

/// A Lua routine's current wait.
struct PendingWait : Shared {
    // StartWait fills this in before the wait is handed out, and the script's IsRunning and Stop
    // act through it.
    RoutineHandle Handle;
};

// Both parameters are taken by value on purpose: a coroutine keeps its own copies of such
// parameters, while references could dangle by the time the wait ends.
Routine CallAfter(Wait wait, Delegate<> then) {
    co_await wait;
    then();
}

// Starts the wait as a routine of the owner and returns a handle to it. The seconds count only
// when the kind is neither "fixed" nor "end"; an unknown kind is therefore a wait in seconds too.
std::shared_ptr<PendingWait> StartWait(Component& owner, std::string_view kind, double seconds,
                                       Delegate<> then) {
    const Wait wait = kind == "fixed" ? Wait::FixedStep()
                      : kind == "end" ? Wait::EndOfFrame()
                                      : Wait::Seconds(seconds);
    auto pending = std::make_shared<PendingWait>();
    pending->Handle = owner.StartRoutine(CallAfter(wait, std::move(then)));
    return pending;
}

/// Calls a function with the further arguments, and reports its error.
int GuardedCall(lua_State* L) {
    // The function to call sits at the bottom of the stack with its arguments above it, so a stack
    // of 4 values means 3 arguments.
    const int arguments = lua_gettop(L) - 1;
    // While a state is being closed, its finalizers find the engine's objects gone; that is no fault.
    Lua::State() ? Lua::ProtectedCall(L, arguments, 0) : lua_pcall(L, arguments, 0, 0);
    return 0;
}

/// Takes an error and the coroutine that it ended.
int ReportError(lua_State* L) {
    // The traceback is taken from the coroutine in the second argument, not from L, since the
    // calls that led to the error are on the coroutine's own stack.
    Lua::ErrorRaised(ToErrorText(LuaValue(L, 1)), Lua::ErrorTraceback(L, 1, lua_tothread(L, 2), 0));
    return 0;
}

void DeclareSupport(Classes& classes) {
    classes.Add<PendingWait>("PendingWait")
        .WithoutGlobal()
        .Method<[](PendingWait& self) { return self.Handle.IsRunning(); }>("IsRunning")
        .Method<[](PendingWait& self) { self.Handle.Stop(); }>("Stop");
    classes.Add<ScriptSupport>("ScriptSupport")
        .WithoutGlobal()
        .Method<[](ScriptSupport& self, std::string_view name) { return self.Files.ReadFile(name); }>(
            "ReadFile")
        .Method<[](ScriptSupport& self, std::string_view name) { return self.Files.FindFileError(name); }>(
            "FindFileError")
        .Function<&Log::Print>("Print")
        .RawFunction("GuardedCall", GuardedCall)
        .RawFunction("ReportError", ReportError)
        .Function<&StartWait>("StartWait");
}

// Calls the named method on the components within reach and, if asked to, fails when none had it.
// The failure comes after the loop, so it can only mean that nothing was called.
template <Reach Where>
void Send(SceneObject& object, const std::string& method, const LuaValue& value, bool requireReceiver) {
    bool received = false;
    for (Component* component : object.GetComponents<Component>(Where)) {
        // Ending components and those on inactive objects are passed over and do not count as
        // receivers, so a message to an inactive object can throw although the method exists.
        if (component->IsEnding() || !component->GetSceneObject().IsActiveInHierarchy()) continue;
        const LuaFunction function = MethodOf(*component, method);
        // Counted before the call, so a receiver is one that has the method, whatever the call
        // then does.
        received |= static_cast<bool>(function);
        // An empty value is left out altogether instead of being passed on as an argument.
        value ? Lua::Call(function, component, value) : Lua::Call(function, component);
    }
    if (requireReceiver && !received)
        throw Failure("no component of '{}' has a method '{}'", object.Name(), method);
}

template <Reach Where>
void SendFrom(Component& component, const std::string& method, const LuaValue& value, bool requireReceiver) {
    Send<Where>(component.GetSceneObject(), method, value, requireReceiver);
}

// Puts the same message on scene objects and on components, where SendFrom passes it to the
// component's object. A script may thus leave out the last argument, and a receiver is then
// required.
template <Reach Where>
void DeclareMessage(Classes& classes, const char* name) {
    const Arg required("requireReceiver", true);
    classes.Extend<SceneObject>().Method<&Send<Where>>(name, "method", "value", required);
    classes.Extend<Component>().Method<&SendFrom<Where>>(name, "method", "value", required);
}

// The function is held by value so that it lives as long as the routine. With a delay of 2 and an
// interval of 0.5 the calls come after about 2, 2.5 and 3 seconds, and so on; without an interval
// there is one call.
Routine InvokeLater(Component* component, LuaFunction function, double delay,
                    std::optional<double> interval) {
    co_await Wait::Seconds(delay);
    while (function) {
        Lua::Call(function, component);
        if (!interval) break;
        co_await Wait::Seconds(*interval);
    }
}

// The method is looked up now, not when the delay is over, so a wrong name fails at the caller.
// The routine is labelled with the method's name, which is what CancelInvoke and IsInvoking go by.
void Invoke(Component& self, const std::string& method, double delay, std::optional<double> interval) {
    const LuaFunction function = MethodOf(self, method);
    if (!function) throw Failure("{} has no method '{}'", self.Class().Name, method);
    self.StartRoutine(InvokeLater(&self, function, delay, interval), method);
}

// The routine is run by the Lua side: the global Routine.StartOn must be defined before a script
// calls this, and its result is returned as it is.
LuaValue StartLuaRoutine(Component& self, const LuaFunction& body) {
    return Lua::Invoke<LuaValue>(LuaFunction::Global("Routine.StartOn"), self, body);
}

void DeclareComponentScripting(Classes& classes) {
    DeclareMessage<Reach::Self>(classes, "SendMessage");
    DeclareMessage<Reach::Parents>(classes, "SendMessageUpward");
    DeclareMessage<Reach::Children>(classes, "SendMessageDownward");
    classes.Extend<Component>()
        .Method<&Invoke>("Invoke", "method", "delay", "interval")
        .Method<&Component::StopLabelledRoutines>("CancelInvoke", Arg("method", ""))
        .Method<&Component::HasLabelledRoutine>("IsInvoking", Arg("method", ""))
        .Method<&StartLuaRoutine>("StartRoutine", "body")
        .Method<&Component::StopAllRoutines>("StopAllRoutines");
}

template <LogType Type>
int WriteLog(lua_State* L) {
    Log::Write(Type, ToErrorText(LuaValue(L, 1)), Lua::Traceback(L));
    return 0;
}

// Follows Lua's truth: only nil, false or a missing condition fails, while 0 passes. A failure is
// logged and the script goes on, unlike with Lua's own assert.
int Assert(lua_State* L) {
    if (lua_toboolean(L, 1)) return 0;
    const std::string message = lua_isnoneornil(L, 2) ? "Assertion failed" : ToErrorText(LuaValue(L, 2));
    Log::Write(LogType::Assertion, message, Lua::Traceback(L));
    return 0;
}

Delegate<const std::string&, const std::string&, LogType> logReceived;
// Atomic because ForwardLog reads it on whichever thread wrote the log. It is set at the first
// access to the event and not reset here, so until then log entries cost no posting to the main
// thread.
std::atomic<bool> logIsWanted = false;

// Passes a log entry to the script listeners. Off the main thread it posts itself with copies of
// the texts, and so starts again from the top over there.
void ForwardLog(const std::string& message, const std::string& trace, LogType type) {
    // A plain bool is enough, as it is touched only past the main thread check below.
    static bool forwarding = false;
    if (!logIsWanted) return;
    if (!MainThread::IsCurrent()) return MainThread::Post([=] { ForwardLog(message, trace, type); });
    // What a listener logs does not come back to it.
    if (std::exchange(forwarding, true)) return;
    Log::Guard([&] { logReceived(message, trace, type); });
    // Must be reached after each delivery; were the flag left set, later entries would be dropped
    // at the exchange above.
    forwarding = false;
}

// This is the getter of Application.LogReceived, so merely reading the property turns forwarding
// on.
std::shared_ptr<EventHandle> LogReceivedEvent() {
    logIsWanted = true;
    return detail::EventHandleOf<&logReceived>::Make();
}

void DeclareDebug(Classes& classes) {
    using enum LogType;
    Log::AddListener(&ForwardLog);
    classes.Enum<LogType>("LogType", {{"Message", Message},
                                      {"Warning", Warning},
                                      {"Error", Error},
                                      {"Exception", Exception},
                                      {"Assertion", Assertion}});
    classes.Static("Debug")
        .RawFunction("Log", WriteLog<Message>)
        .RawFunction("LogWarning", WriteLog<Warning>)
        .RawFunction("LogError", WriteLog<Error>)
        .RawFunction("LogException", WriteLog<Exception>)
        .RawFunction("Assert", Assert)
        .Property<[] { return false; }>("IsDevelopmentBuild");
    classes.Static("Application")
        .Function<&Log::HasStackTrace>("HasStackTrace", "type")
        .Function<&Log::SetStackTrace>("SetStackTrace", "type", "on")
        .Property<&LogReceivedEvent, &detail::EventHandleOf<&logReceived>::Reassign>("LogReceived");
}

// Scripts set this as Logger.Enabled. The functions of Debug do not look at it.
bool loggerIsOn = true;

/// The message, or, with further values, the text that string.format makes of them all.
std::string LoggerText(lua_State* L) {
    // A single value is not used as a format, so a percent sign in a plain message stays as it is.
    if (lua_gettop(L) <= 1) return ToErrorText(LuaValue(L, 1));
    const LuaFunction format = LuaFunction::Global("string.format");
    if (!format) throw Failure("string.format is gone");
    format.Push(L);
    // Moves the function beneath the values already on the stack, as lua_call expects. For "%d of
    // %d", 3 and 5 the stack then holds 4 entries, the call takes 3 arguments, and the text is "3
    // of 5".
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return ToErrorText(LuaValue(L, -1));
}

/// Errors and exceptions are written whatever the switch says: a fault that goes unseen is not made good.
template <LogType Type>
int WriteThroughLogger(lua_State* L) {
    // Returns before LoggerText, so a muted message is not even formatted.
    if (!loggerIsOn && Type != LogType::Error && Type != LogType::Exception) return 0;
    Log::Write(Type, LoggerText(L), Lua::Traceback(L));
    return 0;
}

void DeclareLogger(Classes& classes) {
    using enum LogType;
    classes.Static("Logger")
        .RawFunction("Log", WriteThroughLogger<Message>)
        .RawFunction("LogWarning", WriteThroughLogger<Warning>)
        .RawFunction("LogError", WriteThroughLogger<Error>)
        .RawFunction("LogException", WriteThroughLogger<Exception>)
        .Field<&loggerIsOn>("Enabled");
}

void DeclareLuaProfiler(Classes& classes) {
    classes.Static("LuaProfiler")
        .Function<&LuaProfiler::GetId>("GetId", "name")
        .Function<&LuaProfiler::BeginSample>("BeginSample", "id")
        .Function<&LuaProfiler::EndSample>("EndSample")
        .Function<&LuaProfiler::Clear>("Clear")
        .Property<&LuaProfiler::Names>("Names");
}

}  // namespace

// Goes through Lua's tostring, so an error that is a table with a __tostring metamethod gives its
// own text.
std::string ToErrorText(const LuaValue& error) {
    return Lua::Invoke<std::string>(LuaFunction::Global("tostring"), error);
}

void DeclareScriptClasses(Classes& classes) {
    classes.Add<WiredCall>("WiredCall")
        .Field<&WiredCall::Target>("Target")
        .Field<&WiredCall::Method>("Method");
    DeclareSupport(classes);
    DeclareComponentScripting(classes);
    DeclareDebug(classes);
    DeclareLogger(classes);
    DeclareLuaProfiler(classes);
    DeclareReflectionClasses(classes);
    DeclareScriptTextClasses(classes);
    DeclareBaseTypeClasses(classes);
}

}  // namespace qel
