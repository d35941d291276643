/*
 * Keeps a log of calls and a table of prepared answers, both behind one mutex because calls may
 * come from any thread. Call appends to the log and looks up the answer, while the Take methods
 * remove what they return, so each call is reported once. Describe turns the arguments into text
 * that shows their types.
 */
#include "support/recording_activity.h"

#include "engine/base/main_thread.h"

#include <fmt/format.h>

namespace qel::test {
namespace {

struct Describe {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(int64_t value) const { return fmt::format("{}L", value); }
    std::string operator()(float value) const { return fmt::format("{}f", value); }
    std::string operator()(const std::string& text) const { return '"' + text + '"'; }
    // Takes the types without an overload of their own, so an int prints as 3 where an int64_t
    // prints as 3L.
    std::string operator()(const auto& value) const { return fmt::format("{}", value); }

    template <class T>
    std::string operator()(const std::vector<T>& values) const {
        std::vector<std::string> texts;
        // Each element goes through the overloads again: the int64_t values 1 and 2 give [1L, 2L].
        for (const T value : values) texts.push_back((*this)(value));
        return fmt::format("[{}]", fmt::join(texts, ", "));
    }
};

}  // namespace

std::string RecordingActivity::Record::ToString() const {
    std::vector<std::string> texts;
    for (const Value& value : Values) texts.push_back(std::visit(Describe(), value));
    return fmt::format("{}({})", Method, fmt::join(texts, ", "));
}

Activity::Value RecordingActivity::Call(std::string_view method, const Arguments& arguments) {
    std::lock_guard lock(_mutex);
    // The thread has to be noted here, since the records may be read on another one.
    _records.push_back({std::string(method), arguments, MainThread::IsCurrent()});
    const auto answer = _answers.find(method);
    // A method without an answer gets a default Value. The answer is copied and stays for further
    // calls.
    return answer == _answers.end() ? Value() : answer->second;
}

void RecordingActivity::Answer(const std::string& method, Value result) {
    std::lock_guard lock(_mutex);
    _answers[method] = std::move(result);
}

std::vector<RecordingActivity::Record> RecordingActivity::TakeRecords(std::string_view method) {
    std::lock_guard lock(_mutex);
    std::vector<Record> taken, kept;
    // Both lists keep the order of the calls. After a, b, a, taking "a" returns two records and
    // leaves b for a later take.
    for (Record& record : _records)
        (method.empty() || record.Method == method ? taken : kept).push_back(std::move(record));
    _records = std::move(kept);
    return taken;
}

std::vector<std::string> RecordingActivity::TakeCalls(std::string_view method) {
    std::vector<std::string> calls;
    // TakeRecords has released the lock by now, so the formatting does not hold up callers.
    for (const Record& record : TakeRecords(method)) calls.push_back(record.ToString());
    return calls;
}

}  // namespace qel::test
