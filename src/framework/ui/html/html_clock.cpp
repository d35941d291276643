/*
 * Reads the system clock once and formats it, so that the seconds and milliseconds belong to the
 * same instant.
 */
#include "framework/ui/html/html_clock.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace qel {

std::string HtmlClock::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A count of 1234567 leaves 567.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
}

}  // namespace qel
