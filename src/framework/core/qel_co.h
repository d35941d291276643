#pragma once

#include "engine/base/delegate.h"
#include "framework/core/singleton.h"

namespace qel {

/// Hosts the routines of the delayed calls.
class QelScheduler final : public Singleton<QelScheduler> {
public:
    void Reset() { StopAllRoutines(); }
    void Run() {}
};

/// Delayed calls. A call under a name that is still pending replaces the pending one; the name is free again
/// by the time the callback runs. Without a scheduler, calls are dropped.
namespace QelCo {

/// In scaled game time.
void WaitForTime(float waitTime, Delegate<> action, const std::string& name = {});

/// Zero frames or fewer runs inside the call; scripts use it to skip a wait.
void WaitForFrame(int32_t frameCount, Delegate<> action, const std::string& name = {});

void WaitForEndOfFrame(Delegate<> action, const std::string& name = {});
void WaitForFixedUpdate(Delegate<> action, const std::string& name = {});

void StopWait(const std::string& name);
bool IsWaitRoutine(const std::string& name);

/// Forgets every name, after the scheduler has stopped the routines.
void Reset();

}  // namespace QelCo
}  // namespace qel
