/*
 * Cancels the listed local notifications at a reset and at each return to the foreground, and
 * empties the list.
 */
#include "framework/platform/qel_notification.h"

#include "engine/base/preferences.h"
#include "engine/base/text.h"
#include "engine/host/local_notification.h"
#include "framework/core/qel_log.h"
#include "framework/core/string_ext.h"

namespace qel {

void QelNotification::Reset() {
    CleanNotification();
    onAppPause = onAppFocus = nullptr;
}

void QelNotification::OnApplicationPause(bool paused) {
    // The script hears of the return before the list is read, so ids it adds in the callback are
    // cancelled too.
    onAppPause(paused);
    if (paused) return;
    QelLog::Info("QelNotification", "The application is back in the foreground.");
    CleanNotification();
}

void QelNotification::CleanNotification() {
    const std::string ids = Preferences::GetString(IdsKey);
    Preferences::SetString(IdsKey, "");
    QelLog::Info("QelNotification", "clear all {0}", ids);
    for (const std::string_view piece : Text::Split(ids, "|")) {
        // INT64_MAX, given for a piece that is no number, fails the range check, so that piece is
        // skipped.
        const int64_t id = StringExt::ToInt64(piece, INT64_MAX);
        if (std::in_range<int32_t>(id)) LocalNotification::Cancel(static_cast<int32_t>(id));
    }
}

}  // namespace qel
