/*
 * Turns source folders into checked assets ready for bundling. The folders are merged into one map
 * by lower-case path, each file is imported by the handler of its type, and the handler reports
 * back to the Importer what the file holds and refers to. References are checked only once every
 * file is imported, since a file may refer to one that comes later. The Importers share the merged
 * map, in which they mark companion files.
 */
#include "tools/pack/asset_sources.h"

#include "engine/assets/asset_path.h"
#include "engine/assets/asset_type.h"
#include "engine/base/files.h"
#include "engine/base/text.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace qel {
namespace {

struct SourceFile {
    std::string Path, File;
    bool IsCompanion = false;
};

/// By their path in lower case.
using SourceFiles = std::map<std::string, SourceFile>;

SourceFiles ListSources(const std::string& folder) {
    SourceFiles files;
    if (!Files::IsDirectory(folder)) return files;
    for (const std::string& path : Files::ListTree(folder)) {
        // Passes over hidden names at any depth: both ".cache/a.png" and "ui/.cache/a.png" are
        // skipped.
        if (path.starts_with('.') || Text::Contains(path, "/.")) continue;
        const std::string file = Files::Join(folder, path);
        if (Text::ToValidUtf8(path) != path || Text::Contains(path, "#"))
            throw Failure("{}: an asset's path must be UTF-8 without '#'", file);
        // Within one folder "UI/A.png" and "ui/a.png" share a key, and the second throws. The same
        // clash between two folders is an override instead, which ImportAssets settles.
        const auto [other, isNew] = files.try_emplace(Text::ToLower(path), SourceFile{path, file});
        if (!isNew) throw Failure("{}: only letter case tells it from {}", file, other->second.File);
    }
    return files;
}

// Imports one file in its constructor, where the type's handler calls the overrides below. It
// keeps a reference to the shared map, which must outlive it.
class Importer final : public AssetImport {
public:
    Importer(const SourceFile& source, SourceFiles& files) : _file(source.File), _files(files) {
        Path = source.Path;
        Bytes = Files::Read(_file);
        Guard([&] {
            AssetTypes::Of(Path).Import(*this);
            if (_assets.empty()) throw Failure("it holds no asset");
        });
    }

    void Provides(const ClassInfo& type, std::string name) override {
        // The first asset takes the file's own name, whatever name the handler passed; later ones
        // keep theirs.
        if (_assets.empty()) name = AssetPath::Name(Path);
        if (!_announced.emplace(name, &type).second)
            throw Failure("it holds two of {} named '{}'", type.Name, name);
        _assets.push_back({std::move(name), type.Name});
    }

    void ProvidesComponent(const ClassInfo& type) override {
        // A component can satisfy a reference but is not listed as an asset of the file. Repeats
        // are ignored, and a file that provides only components still fails as empty.
        _announced.emplace(AssetPath::Name(Path), &type);
    }

    std::optional<std::string> ReadCompanion(std::string_view relativePath) override {
        // The path counts from the asset's own directory: "../b/y.png" read by "ui/a/x.txt" finds
        // "ui/b/y.png". The lookup uses the merged map, so an overriding folder can supply the
        // companion.
        const auto path = std::filesystem::path(AssetPath::Directory(Path)) / relativePath;
        const auto found = _files.find(Text::ToLower(path.lexically_normal().string()));
        if (found == _files.end()) return std::nullopt;
        found->second.IsCompanion = true;
        return Files::Read(found->second.File);
    }

    Object* Resolve(const Json& json, const ClassInfo& expected) override {
        AssetReference reference = AssetReference::Parse(json);
        if (!_files.contains(Text::ToLower(reference.Path)))
            throw Failure("there is no asset '{}'", reference.Path);
        _references.emplace_back(std::move(reference), &expected);
        // The target may not be imported yet, so only its path is checked here; CheckReferences
        // looks at the name and class later.
        return nullptr;
    }

    void CheckReferences(const std::map<std::string, Importer>& imported) const {
        for (const auto& [reference, expected] : _references) {
            Guard([&] {
                const auto target = imported.find(Text::ToLower(reference.Path));
                if (target == imported.end() || !target->second.Holds(reference, *expected))
                    reference.ThrowMissing(*expected);
            });
        }
    }

    // Moves the bytes out, so call it once and last. The set leaves one record for each file,
    // however many references point to it.
    AssetSource TakeResult() {
        std::set<std::string> paths;
        for (const auto& [reference, expected] : _references) paths.insert(Text::ToLower(reference.Path));
        AssetSource source{_file, {.Path = Path, .Assets = _assets}, std::move(Bytes)};
        for (const std::string& path : paths) source.Record.References.push_back({.Path = path});
        return source;
    }

private:
    template <class Action>
    void Guard(Action action) const {
        try {
            action();
        } catch (const Failure& failure) {
            throw Failure("{}: {}", _file, failure.what());
        }
    }

    bool Holds(const AssetReference& reference, const ClassInfo& expected) const {
        return std::ranges::any_of(_announced, [&](const auto& asset) {
            return reference.Matches(asset.first, asset.second, expected);
        });
    }

    std::string _file;
    SourceFiles& _files;
    std::vector<BundleRecord::Asset> _assets;
    std::set<std::pair<std::string, const ClassInfo*>> _announced;  ///< The assets and the root's components.
    std::vector<std::pair<AssetReference, const ClassInfo*>> _references;
};

}  // namespace

AssetSources ImportAssets(const std::vector<std::string>& folders) {
    SourceFiles files;
    for (const std::string& folder : folders) {
        for (const auto& [key, file] : ListSources(folder)) files[key] = file;
    }

    // Files with a type go first, because they tell which of the others are only their companions.
    std::map<std::string, Importer> imported;
    // A file with a type is imported even if another one reads it as a companion.
    for (const auto& [key, file] : files) {
        if (AssetTypes::Find(key)) imported.try_emplace(key, file, files);
    }
    for (const auto& [key, file] : files) {
        // The marks made during the first pass are seen here, and try_emplace leaves files that
        // are already imported alone.
        if (!file.IsCompanion) imported.try_emplace(key, file, files);
    }
    for (const auto& [key, importer] : imported) importer.CheckReferences(imported);

    AssetSources sources;
    for (auto& [key, importer] : imported) sources[key] = importer.TakeResult();
    // Needs at least one folder. Companions that were not imported have no source to mark.
    for (const auto& [key, file] : ListSources(folders.front())) {
        if (sources.contains(key)) sources[key].IsOfBase = true;
    }
    return sources;
}

}  // namespace qel
