#include "framework/core/qel_co.h"

#include <unordered_map>

namespace qel::QelCo {
namespace {

std::unordered_map<std::string, RoutineHandle> routines;

Routine CallAfter(Wait wait, int32_t times, Delegate<> action, std::string name) {
    for (; times > 0; --times) co_await wait;
    routines.erase(name);
    action();
}

void Start(Wait wait, int32_t times, Delegate<> action, const std::string& name) {
    QelScheduler* scheduler = QelScheduler::Instance();
    if (!scheduler) return;
    StopWait(name);
    const RoutineHandle routine = scheduler->StartRoutine(CallAfter(wait, times, std::move(action), name));
    // One that has run already must not take the name from a wait that its callback started.
    if (!name.empty() && routine.IsRunning()) routines[name] = routine;
}

}  // namespace

void WaitForTime(float waitTime, Delegate<> action, const std::string& name) {
    Start(Wait::Seconds(waitTime), 1, std::move(action), name);
}

void WaitForFrame(int32_t frameCount, Delegate<> action, const std::string& name) {
    Start(Wait::NextFrame(), frameCount, std::move(action), name);
}

void WaitForEndOfFrame(Delegate<> action, const std::string& name) {
    Start(Wait::EndOfFrame(), 1, std::move(action), name);
}

void WaitForFixedUpdate(Delegate<> action, const std::string& name) {
    Start(Wait::FixedStep(), 1, std::move(action), name);
}

void StopWait(const std::string& name) {
    if (const auto entry = routines.extract(name)) entry.mapped().Stop();
}

bool IsWaitRoutine(const std::string& name) {
    const auto found = routines.find(name);
    return found != routines.end() && found->second.IsRunning();
}

void Reset() {
    routines.clear();
}

}  // namespace qel::QelCo
