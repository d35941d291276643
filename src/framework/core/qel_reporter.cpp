/*
 * Errors are handed to global Lua functions, with a flag that keeps an error raised during a
 * report from entering the hook again. Errors from other threads are first posted to the main
 * thread.
 */
#include "framework/core/qel_reporter.h"

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/base/text.h"
#include "framework/core/lua_manager.h"

namespace qel::QelReporter {
namespace {

/// While a report is under way, further errors are only logged.
bool reporting = false;

template <class Action>
void Report(Action action) {
    // A nested report gets an empty function in place of the hook. Restoring the earlier value,
    // not false, keeps the flag set until the outermost report ends.
    const bool nested = std::exchange(reporting, true);
    Log::Guard([&] { action(nested ? LuaFunction() : LuaFunction::Global("__G__TRACKBACK_ERROR__")); });
    reporting = nested;
}

}  // namespace

void LuaError(const std::string& message, const std::string& stackTrace) {
    Report([&](const LuaFunction& hook) {
        constexpr const char* Prefix = "LUA ERROR: ";
        if (!Lua::Call(hook, Prefix, message, stackTrace))
            Log::Write(LogType::Error, Prefix + message, stackTrace);
    });
}

void ERROR(const std::string& msg, const std::string& stackTrace) {
    if (Text::Contains(msg, BundleAlreadyLoaded)) return;
    // The lambda copies both strings, because the caller's may be gone when it runs.
    if (!MainThread::IsCurrent()) return MainThread::Post([=] { ERROR(msg, stackTrace); });
    Report([&](const LuaFunction& hook) { Lua::Call(hook, "QEL ERROR: ", msg, stackTrace); });
}

void CRASH(const std::string& path) {
    LuaState* state = LuaManager::Instance() ? LuaManager::Instance()->GetLuaState() : nullptr;
    if (state) Lua::Call(LuaFunction::Global("__G__TRACKBACK_CRASH__"), path, state->GetCrashStackTrace());
}

}  // namespace qel::QelReporter
