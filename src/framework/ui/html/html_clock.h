#pragma once

#include <string>

namespace qel::HtmlClock {

/// The local time as "HH:MM:SS.mmm".
std::string Now();

}  // namespace qel::HtmlClock
