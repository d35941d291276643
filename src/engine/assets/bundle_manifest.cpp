/*
 * Reads the lists of bundle dependencies and short names from JSON, writes them back in the same
 * shape and answers lookups on them. Decode parses and checks right away, while the function that
 * it returns creates the manifest later, so bad content fails before a manifest exists. The
 * lookups only read the lists.
 */
#include "engine/assets/bundle_manifest.h"

#include "engine/base/failure.h"

#include <unordered_set>

namespace qel {
namespace {

const std::string& NameIn(const Json& json) {
    if (!json.AsString() || json.AsString()->empty()) detail::ThrowBadContent("the name of a bundle", json);
    return *json.AsString();
}

AssetType::Finish Decode(std::string bytes) {
    const Json json = Json::Parse(bytes);
    BundleManifest::Lists lists;
    for (const auto& [bundle, needs] : json["dependencies"].Members()) {
        // The entry comes into being with its first need, so a bundle with an empty list gets
        // none.
        for (const Json& need : needs.Elements()) lists.Dependencies[bundle].push_back(NameIn(need));
    }
    for (const auto& [name, bundle] : json["shortNames"].Members()) lists.ShortNames[name] = NameIn(bundle);
    return [lists = std::move(lists)](AssetBuild& build) mutable {
        build.Create<BundleManifest>(std::move(lists));
    };
}

}  // namespace

std::string BundleManifest::Lists::ToJson() const {
    Json::Object dependencies;
    for (const auto& [bundle, needs] : Dependencies)
        dependencies.emplace_back(bundle, Json::Array(needs.begin(), needs.end()));
    return Json(Json::Object{{"dependencies", std::move(dependencies)},
                             {"shortNames", Json::Object(ShortNames.begin(), ShortNames.end())}})
        .ToString();
}

AssetType BundleManifest::Type() {
    return {{".dependencies"},
            [](AssetImport&) { throw Failure("this extension is kept for the packer's own file"); },
            Decode};
}

const std::vector<std::string>& BundleManifest::DirectDependencies(const std::string& bundle) const {
    // Outlives the call, because the result is a reference.
    static const std::vector<std::string> none;
    const auto found = _lists.Dependencies.find(bundle);
    return found == _lists.Dependencies.end() ? none : found->second;
}

std::vector<std::string> BundleManifest::AllDependencies(const std::string& bundle) const {
    std::vector<std::string> all;
    // The views point into _lists, not into `all`, whose growth moves its strings.
    std::unordered_set<std::string_view> seen;
    // `all` is also the queue: pass 0 expands the bundle itself, pass n the entry n - 1. If A
    // needs B and B needs A, the passes add B, then A, then nothing, and the loop ends.
    for (size_t next = 0; next <= all.size(); ++next) {
        for (const std::string& need : DirectDependencies(next == 0 ? bundle : all[next - 1])) {
            if (seen.insert(need).second) all.push_back(need);
        }
    }
    return all;
}

std::string BundleManifest::FullName(std::string bundle) const {
    const auto found = _lists.ShortNames.find(bundle);
    return found == _lists.ShortNames.end() ? std::move(bundle) : found->second;
}

}  // namespace qel
