#pragma once

#include "engine/world/component.h"

#include <atomic>

namespace qel {

/// Starts the crash-reporting client.
class QelCrashReport final : public Component {
private:
    void Start() override;
};

/// From any thread. The calls do nothing until the client is ready.
namespace QelUtils {

inline std::atomic<bool> CrashReportInited = false;

void SetCrashReportPlayerID(const std::string& playerID);
void SetCrashReportCustomKey(const std::string& key, const std::string& value);
void SetCrashReportLog(const std::string& message);
void SetCrashReportLogException(const std::string& error);

}  // namespace QelUtils
}  // namespace qel
