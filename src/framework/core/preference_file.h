#pragma once

#include "framework/core/preference_table.h"

#include <string_view>

/// The preference file's bytes: one string-keyed table in the MS-NRBF record format. Only that one shape is
/// understood, and the type names in a file never decide what gets constructed. See docs/saved-state.md.
namespace qel::PreferenceFile {

std::string Encode(const PreferenceTable& table);

/// Throws a Failure with the offset and the reason.
PreferenceTable Decode(std::string_view bytes);

}  // namespace qel::PreferenceFile
