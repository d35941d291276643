#pragma once

#include "engine/host/activity.h"

namespace qel {

/// The activity of a Linux desktop. It answers what a desktop can, and logs the name of what it cannot do.
/// Where the caller waits for an answer, it sends a refusal:
/// {"opCode":0,"status":0,"method":...,"error":...}. Its external storage is the folder "External" of the
/// data directory.
class DesktopActivity final : public Activity {
public:
    struct Options {
        std::string Language;  ///< The system's when empty.
        std::string DeviceId;  ///< Derived from the machine's when empty.
        bool IsPc = false;
    };

    explicit DesktopActivity(Options options) : _options(std::move(options)) {}

    Value Call(std::string_view method, const Arguments& arguments) override;

private:
    const Options _options;
};

}  // namespace qel
