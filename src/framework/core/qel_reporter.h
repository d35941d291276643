#pragma once

#include <string>

/// Passes errors to the scripts' global function `__G__TRACKBACK_ERROR__`.
namespace qel::QelReporter {

/// An error raised inside Lua. When the hook is missing, or is itself what failed, it goes to the log
/// instead.
void LuaError(const std::string& message, const std::string& stackTrace);

/// An error of the engine's log, from any thread. Dropped when the hook is missing or running.
void ERROR(const std::string& msg, const std::string& stackTrace);

/// Calls `__G__TRACKBACK_CRASH__` with the path and the Lua stack.
void CRASH(const std::string& path);

/// An error that holds this text is harmless, and is not passed on.
inline constexpr char BundleAlreadyLoaded[] = "a bundle with the same files is already loaded";

}  // namespace qel::QelReporter
