#pragma once

#include "engine/assets/asset_type.h"

namespace qel {

/// Which bundles each bundle needs. It is the one asset of a bundle of its own.
class BundleManifest final : public Object {
public:
    /// Its path in that bundle.
    static constexpr char FileName[] = "bundles.dependencies";

    struct Lists {
        /// The direct ones. A bundle that needs none is left out.
        std::map<std::string, std::vector<std::string>> Dependencies;

        /// From the name that a file's path gives without its extension, to the name of the file's bundle.
        std::map<std::string, std::string> ShortNames;

        std::string ToJson() const;
    };

    static AssetType Type();
    explicit BundleManifest(Lists lists) : _lists(std::move(lists)) {}

    const std::vector<std::string>& DirectDependencies(const std::string& bundle) const;

    /// At every depth, each once, nearest first. A bundle that is part of a cycle is among its own.
    std::vector<std::string> AllDependencies(const std::string& bundle) const;

    /// The bundle that a short name stands for; any other name as it is.
    std::string FullName(std::string bundle) const;

private:
    Lists _lists;
};

}  // namespace qel
