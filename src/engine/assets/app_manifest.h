#pragma once

#include "engine/base/json.h"

namespace qel {

/// What a game's "app.json" says about the application.
struct AppManifest {
    static constexpr const char* FileName = "app.json";

    std::string Identifier = "com.example.game";
    std::string Version = "1.0.0";
    std::string Name = "Qel";
    std::string Company;

    /// Patterns of asset paths. The bundles of those that match are downloaded when they are first needed.
    std::vector<std::string> Lazy;

    /// Every member is optional. Throws for a wrong one.
    static AppManifest Read(const Json& json);
};

}  // namespace qel
