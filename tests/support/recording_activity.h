#pragma once

#include "engine/host/activity.h"

#include <map>
#include <mutex>

namespace qel::test {

/// Stands in for the native side: it records every call, and answers what it was told to.
class RecordingActivity final : public Activity {
public:
    struct Record {
        std::string Method;
        Arguments Values;
        bool OnMainThread;

        /// Such as `share("text", 3, 4L, 0.5f, 0.25, true, [1, 2L])`.
        std::string ToString() const;
    };

    Value Call(std::string_view method, const Arguments& arguments) override;

    /// Other methods give no result.
    void Answer(const std::string& method, Value result);

    /// The calls of one method, or of all, since they were last taken.
    std::vector<Record> TakeRecords(std::string_view method = {});
    std::vector<std::string> TakeCalls(std::string_view method = {});

private:
    std::mutex _mutex;
    std::vector<Record> _records;
    std::map<std::string, Value, std::less<>> _answers;
};

}  // namespace qel::test
