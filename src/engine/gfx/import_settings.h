#pragma once

#include "engine/assets/asset_type.h"

namespace qel {

/// The JSON object in "<file>.import" beside a source; an empty one when there is no such file.
std::string ReadImportSettings(AssetImport& import);

/// Sets the fields of a declared struct from such a text, on any thread. The struct holds no references.
void ParseImportSettings(std::string_view text, const ClassInfo& type, void* settings);

template <class Settings>
Settings ParseImportSettings(std::string_view text) {
    Settings settings;
    ParseImportSettings(text, ClassOf<Settings>(), &settings);
    return settings;
}

}  // namespace qel
