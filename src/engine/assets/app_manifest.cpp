/*
 * Reads the application's settings from JSON, starting from the defaults of AppManifest and
 * replacing those that are given. A value of the wrong type or an unusable identifier throws, so a
 * caller never gets a half-read manifest.
 */
#include "engine/assets/app_manifest.h"

#include "engine/base/failure.h"

#include <algorithm>

namespace qel {

AppManifest AppManifest::Read(const Json& json) {
    if (!json.IsObject()) throw Failure("{} must hold an object", FileName);
    const auto take = [&](const char* name, std::string& value) {
        // A missing or null member keeps its default.
        if (json[name].IsNull()) return;
        if (!json[name].AsString()) throw Failure("\"{}\" in {} must be a string", name, FileName);
        value = *json[name].AsString();
    };
    AppManifest manifest;
    take("identifier", manifest.Identifier);
    take("version", manifest.Version);
    take("name", manifest.Name);
    take("company", manifest.Company);

    const Json& lazy = json["lazy"];
    if (!lazy.IsNull() && (!lazy.IsArray() || !std::ranges::all_of(lazy.Elements(), &Json::AsString)))
        throw Failure("\"lazy\" in {} must be an array of strings", FileName);
    for (const Json& pattern : lazy.Elements()) manifest.Lazy.push_back(*pattern.AsString());

    // It names the data directory.
    const std::string& id = manifest.Identifier;
    // The parameter is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can have.
    const auto isAllowed = [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    };
    // Refusing a leading dot also rules out "." and "..", which would name other directories.
    if (id.empty() || id.starts_with('.') || !std::ranges::all_of(id, isAllowed)) {
        throw Failure("\"identifier\" in {} must be letters, digits, '_', '-' and inner dots", FileName);
    }
    return manifest;
}

}  // namespace qel
