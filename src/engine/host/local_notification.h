#pragma once

#include <string>

/// Notifications that the game schedules for later, by real time, so that they also fall due while it is
/// paused. Called on the main thread.
///
/// On Linux a due notification is logged and, when the game has a window, shown with `notify-send`. A desktop
/// has nobody to hand the schedule to, so it ends with the process.
namespace qel::LocalNotification {

/// Either replaces what is scheduled under the same id.
void Send(int id, double delaySeconds, const std::string& title, const std::string& message);
void SendRepeating(int id, double delaySeconds, double intervalSeconds, const std::string& title,
                   const std::string& message);

/// An id that is not scheduled is ignored.
void Cancel(int id);
void CancelAll();

bool IsScheduled(int id);

/// Whether the user gets to see them.
bool AreShown();

}  // namespace qel::LocalNotification
