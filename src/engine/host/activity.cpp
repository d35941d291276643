/*
 * Holds a plain pointer to the one current activity, which it never deletes, and passes messages
 * on to the main thread.
 */
#include "engine/host/activity.h"

#include "engine/base/main_thread.h"

namespace qel {
namespace {

Activity* current = nullptr;

}  // namespace

Activity& Activity::Current() {
    if (!current) throw Failure("the application has no activity");
    return *current;
}

void Activity::SetCurrent(Activity* activity) {
    current = activity;
}

void Activity::SendMessage(std::string entry, std::string text) {
    // The task owns both strings, because it runs after this call has returned.
    MainThread::Post([entry = std::move(entry), text = std::move(text)] { MessageReceived(entry, text); });
}

}  // namespace qel
