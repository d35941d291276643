/*
 * Sorts checked assets into bundles and writes them, together with a manifest of dependencies and
 * short names. Bundling groups the sources by bundle name when it is built; Link then fills in the
 * bundle of each reference and rejects cycles, and Write serialises the records. Link therefore
 * has to run before Write, or the written references would lack their bundles. Lazy patterns are
 * applied last, to bundles that already exist.
 */
#include "tools/pack/bundling.h"

#include "engine/assets/app_manifest.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/built_in.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/failure.h"
#include "engine/base/text.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include <algorithm>

namespace qel {
namespace {

/// From each node to those that it needs, each with the file that says so.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

// Searches the graph depth first, entirely within its constructor, and throws on the first cycle.
// _path holds the nodes from the start to the current one, _visited those already entered.
class CycleCheck {
public:
    CycleCheck(const Graph& graph, const char* what) : _graph(graph), _what(what) {
        for (const auto& [node, needs] : graph) Visit(node, "");
    }

private:
    void Visit(const std::string& node, const std::string& file) {
        // This test has to precede the one for visited nodes, because a node on the path has been
        // visited too and the cycle would go unnoticed. With A needing B, B needing C and C
        // needing A, the path is A, B, C when A comes up again, and the message reads A -> B -> C
        // -> A.
        if (const auto start = std::ranges::find(_path, node); start != _path.end()) {
            throw Failure("{}: it closes a dependency cycle of {}: {} -> {}", file, _what,
                          fmt::join(start, _path.end(), " -> "), node);
        }
        const auto needs = _graph.find(node);
        if (needs == _graph.end() || !_visited.insert(node).second) return;
        _path.push_back(node);
        for (const auto& [need, source] : needs->second) Visit(need, source);
        _path.pop_back();
    }

    const Graph& _graph;
    const char* _what;
    std::vector<std::string> _path;
    std::set<std::string> _visited;
};

class Bundling {
public:
    Bundling(AssetSources sources, const BundleDirectories& directories)
        : _sources(std::move(sources)), _directories(directories) {
        // Creates the built-in bundle even if no source belongs to it, so it is always written.
        _members[BuiltIn::BundleName];
        // The members point into _sources, whose map nodes stay where they are, so nothing may be
        // removed from it afterwards.
        for (const auto& [key, source] : _sources) _members[BundleOf(source.Record.Path)].push_back(&source);
    }

    /// Gives each reference its bundle, and lists what each bundle needs.
    std::map<std::string, std::vector<std::string>> Link() {
        Graph assets, bundles;
        for (auto& [key, source] : _sources) {
            const std::string own = BundleOf(source.Record.Path);
            for (auto& [bundle, path] : source.Record.References) {
                // Writes through the binding into the record itself. Each referenced path must be
                // a key of the sources, or at() throws.
                bundle = BundleOf(_sources.at(path).Record.Path);
                assets[key][path] = source.File;
                // The asset graph has its edge by now, so cycles inside one bundle are still
                // found. References within a bundle or to the built-in one add no dependency.
                if (bundle == own || bundle == BuiltIn::BundleName) continue;
                if (own == BuiltIn::BundleName)
                    throw Failure("{}: it is built in, but refers to '{}', which is not", source.File, path);
                bundles[own][bundle] = source.File;
            }
        }
        CycleCheck(assets, "assets");
        // Bundles can form a cycle where assets do not: if a1 in A needs b1 in B, and b2 in B
        // needs a2 in A, then A and B need each other.
        CycleCheck(bundles, "bundles");

        std::map<std::string, std::vector<std::string>> dependencies;
        for (const auto& [bundle, needs] : bundles) {
            for (const auto& [need, file] : needs) dependencies[bundle].push_back(need);
        }
        return dependencies;
    }

    /// Where files differ only in their extension, an object template gets the short name, else the first.
    std::map<std::string, std::string> ShortNames() const {
        std::map<std::string, std::string> names;
        for (const auto& [key, source] : _sources) {
            const std::string name = BundleOf(AssetPath::WithoutExtension(source.Record.Path));
            // A name that is already a bundle's gets no entry, which also leaves out built-in
            // files. With "ui/a.mat" and "ui/a.object", the first claims the short name and the
            // template then takes it over.
            if (!_members.contains(name) && (!names.contains(name) || key.ends_with(".object")))
                names[name] = BundleOf(source.Record.Path);
        }
        return names;
    }

    std::set<std::string> Matching(const std::string& pattern) const {
        std::set<std::string> bundles;
        for (const auto& [key, source] : _sources) {
            if (fnmatch(Text::ToLower(pattern).c_str(), key.c_str(), 0) == 0)
                bundles.insert(BundleOf(source.Record.Path));
        }
        bundles.erase(BuiltIn::BundleName);
        // The framework loads its own assets before any script could fetch them.
        for (const auto& [key, source] : _sources) {
            // A single file of the first folder rules out its whole bundle, even if the pattern
            // matched other members.
            if (source.IsOfBase) bundles.erase(BundleOf(source.Record.Path));
        }
        return bundles;
    }

    std::map<std::string, PackedBundle> Write() const {
        std::map<std::string, PackedBundle> bundles;
        for (const auto& [name, members] : _members) {
            // Built-in resources are found by their whole path.
            if (name != BuiltIn::BundleName) RequireDistinct(name, members);
            BundleWriter writer;
            for (const AssetSource* source : members) writer.Add(source->Record, source->Bytes);
            bundles[name].Bytes = writer.Finish(name);
        }
        return bundles;
    }

private:
    using Members = std::vector<const AssetSource*>;

    std::string BundleOf(std::string_view path) const {
        // Compares in lower case, so the spelling of the folder in a path does not matter.
        return Text::ToLower(path).starts_with(BuiltIn::Folder) ? BuiltIn::BundleName
                                                                : BundleNameOf(path, _directories);
    }

    /// A load names a file and a class, so no two files may answer to one such pair.
    static void RequireDistinct(const std::string& bundle, const Members& members) {
        std::map<std::pair<std::string, std::string>, const AssetSource*> owners;
        for (const AssetSource* source : members) {
            const std::string name = Text::ToLower(AssetPath::Name(source->Record.Path));
            for (const BundleRecord::Asset& asset : source->Record.Assets) {
                // try_emplace returns the earlier owner if the pair is taken. One file may hold
                // several assets of a class, but "ui/a/icon.png" and "ui/b/icon.png" clash in one
                // bundle if they share a class.
                const AssetSource* owner = owners.try_emplace({name, asset.Class}, source).first->second;
                if (owner == source) continue;
                throw Failure("{}: the bundle '{}' gets a {} named '{}' from {} too", source->File, bundle,
                              asset.Class, name, owner->File);
            }
        }
    }

    AssetSources _sources;
    const BundleDirectories& _directories;
    std::map<std::string, Members> _members;
};

std::string WriteManifest(const BundleManifest::Lists& lists, const std::string& name) {
    BundleWriter writer;
    writer.Add({.Path = BundleManifest::FileName, .Assets = {{name, ClassOf<BundleManifest>().Name}}},
               lists.ToJson());
    return writer.Finish(name);
}

}  // namespace

std::map<std::string, PackedBundle> MakeBundles(AssetSources sources, const BundleDirectories& directories,
                                                const std::vector<std::string>& lazyPatterns,
                                                const std::string& manifestName) {
    Bundling bundling(std::move(sources), directories);
    // Braces evaluate from left to right, so Link has run, and has given the references their
    // bundles, before anything is written.
    const BundleManifest::Lists lists{bundling.Link(), bundling.ShortNames()};
    std::map<std::string, PackedBundle> bundles = bundling.Write();
    bundles[manifestName].Bytes = WriteManifest(lists, manifestName);
    for (const std::string& pattern : lazyPatterns) {
        const std::set<std::string> matching = bundling.Matching(pattern);
        // A pattern that selects nothing stops the packing, and so does one whose matches are all
        // built in or in bundles with files of the first folder.
        if (matching.empty())
            throw Failure("{}: the lazy pattern '{}' matches no asset that may be lazy",
                          AppManifest::FileName, pattern);
        // Each name here comes from a source and so has a written bundle; the lookup adds no empty
        // one. Patterns may overlap, as setting the flag twice changes nothing.
        for (const std::string& name : matching) bundles[name].IsLazy = true;
    }
    return bundles;
}

}  // namespace qel
