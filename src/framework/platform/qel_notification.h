#pragma once

#include "engine/base/delegate.h"
#include "framework/core/singleton.h"

namespace qel {

/// Withdraws the game's local notifications when the player is back, and tells a script about pauses. Scripts
/// schedule notifications themselves, and list their ids, separated by "|", in the preference `IdsKey`.
class QelNotification final : public Singleton<QelNotification> {
public:
    using NotifyCallback = Delegate<bool>;
    static constexpr char IdsKey[] = "kalvento_notify_ids";

    NotifyCallback onAppPause;
    NotifyCallback onAppFocus;  ///< Only kept for the scripts; it is never called.

    void Reset();
    void Run() {}

private:
    void OnApplicationPause(bool paused) override;
    static void CleanNotification();
};

}  // namespace qel
