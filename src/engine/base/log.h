#pragma once

#include "engine/base/delegate.h"

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace qel {

enum class LogType { Message, Warning, Error, Exception, Assertion };

/// The engine's log, usable from any thread. Messages go to standard error and to the listeners.
namespace Log {

using Place = std::source_location;

/// Gets the message, its stack trace and its type, on the thread that logged it.
using Callback = Delegate<const std::string&, const std::string&, LogType>;

void AddListener(const Callback& listener);
void RemoveListener(const Callback& listener);

void Write(LogType type, const std::string& message, const std::string& stackTrace);

/// Native code gives its place in the source as the stack trace.
void Message(const std::string& message, Place place = Place::current());
void Warning(const std::string& message, Place place = Place::current());
void Error(const std::string& message, Place place = Place::current());
void Exception(const std::exception& failure, Place place = Place::current());

/// A plain message that goes to standard output instead of standard error.
void Print(const std::string& line);

/// Whether messages of a type carry their stack trace. All do at first.
bool HasStackTrace(LogType type);
void SetStackTrace(LogType type, bool on);

/// "file:line\tfunction"
std::string Describe(Place place);

/// Runs `action` and logs what it throws. For the places where one failure must not end a loop or a thread.
template <class Action>
void Guard(Action&& action, Place place = Place::current()) {
    try {
        action();
    } catch (const std::exception& failure) {
        Exception(failure, place);
    }
}

}  // namespace Log
}  // namespace qel
