#include "framework/core/crash_report.h"

#include "engine/base/log.h"
#include "engine/host/crash_client.h"
#include "framework/core/core_hooks.h"
#include "framework/core/qel_def.h"

namespace qel {

void QelCrashReport::Start() {
    CrashClient::CheckDependencies(QelDef::DataPath() + "/Crashes/", [](CrashClient::Status status) {
        if (status != CrashClient::Status::Available) {
            return Log::Error(std::string("The crash reporter's dependencies could not be resolved: ") +
                              ToString(status));
        }
        // The key comes first, so that no report goes out without it.
        CrashClient::SetCustomKey("device_id", CoreHooks::GetDeviceID());
        QelUtils::CrashReportInited = true;
    });
}

void QelUtils::SetCrashReportPlayerID(const std::string& playerID) {
    if (CrashReportInited) CrashClient::SetUserId(playerID);
}

void QelUtils::SetCrashReportCustomKey(const std::string& key, const std::string& value) {
    if (CrashReportInited) CrashClient::SetCustomKey(key, value);
}

void QelUtils::SetCrashReportLog(const std::string& message) {
    if (CrashReportInited) CrashClient::AddLog(message);
}

void QelUtils::SetCrashReportLogException(const std::string& error) {
    if (CrashReportInited) CrashClient::RecordException(error);
}

}  // namespace qel
