#include "framework/core/app_flags.h"

#include "engine/base/preferences.h"
#include "framework/core/device_identity.h"
#include "framework/core/qel_def.h"

namespace qel {

bool AppFlags::IsDesktopOrAndroidOnPC() {
    using enum QelDef::Platform;
    const QelDef::Platform platform = QelDef::CurrentPlatform();
    return platform == Android ? QelUtils::IsGooglePlayGamesOnPC()
                               : platform == WindowsPlayer || platform == OsxPlayer;
}

bool AppFlags::IsPcHorizontal() {
    return IsDesktopOrAndroidOnPC() && Preferences::HasKey(PcHeightKey);
}

}  // namespace qel
