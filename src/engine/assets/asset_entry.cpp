/*
 * Takes one source file of a bundle from raw bytes to pinned objects and back. Decode makes a job
 * that reads and decodes, Build runs the job's result through a Builder that collects assets and
 * upload steps, and UploadNext then works off those steps one by one. References resolve only
 * among the entries passed to Build, whose Users counts stay raised until Unload. A failure in
 * Build or UploadNext unloads the entry before the exception goes on.
 */
#include "engine/assets/asset_entry.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/world/scene_object.h"

namespace qel {
namespace {

/// Resolves references among the entries that one file needs.
class NeedsReader final : public ContentReader {
public:
    explicit NeedsReader(const std::vector<AssetEntry::Pointer>& needs) {
        // Paths are keyed in lower case, here and in Resolve, so references match whatever their
        // case.
        for (const auto& entry : needs) _needs[Text::ToLower(entry->Record.Path)] = entry;
    }

    Object* Resolve(const Json& json, const ClassInfo& expected) override {
        const AssetReference reference = AssetReference::Parse(json);
        const auto found = _needs.find(Text::ToLower(reference.Path));
        if (found == _needs.end()) reference.ThrowMissing(expected);
        for (Object* asset : found->second->Assets()) {
            const auto* root = dynamic_cast<SceneObject*>(asset);
            // A reference to a component names the object that carries it. If that object lacks
            // the component, asset becomes null and the search goes on.
            if (root && expected.IsA(ClassOf<Component>())) asset = root->GetComponent(expected);
            if (asset && reference.Matches(asset->Name(), &asset->Class(), expected)) return asset;
        }
        reference.ThrowMissing(expected);
    }

private:
    std::map<std::string, AssetEntry::Pointer> _needs;
};

}  // namespace

class AssetEntry::Builder final : public AssetBuild {
public:
    explicit Builder(AssetEntry& entry)
        : _entry(entry), _references(std::make_shared<NeedsReader>(entry._needs)) {}

    const std::string& Path() const override { return _entry.Record.Path; }

    void Add(Object& asset) override {
        const size_t index = _entry._assets.size();
        // The asset is stored before it is checked, so that Unload destroys it too when the check
        // throws.
        _entry._assets.emplace_back(&asset);
        const ClassInfo* listed = index < _entry.Record.Assets.size() ? _entry.ClassOfAsset(index) : nullptr;
        // Assets must come in the order of the record. One too many, or one whose listed class is
        // unknown, compares with null and fails as well.
        if (listed != &asset.Class()) throw Failure("it gives a {} that is not listed", asset.Class().Name);
        asset.SetName(_entry.Record.Assets[index].Name);
    }

    void AddUpload(std::function<void()> step) override { _entry._uploads.push_back(std::move(step)); }

    Object* Resolve(const Json& reference, const ClassInfo& expected) override {
        return _references->Resolve(reference, expected);
    }

    std::shared_ptr<ContentReader> KeepReferences() const override { return _references; }

private:
    AssetEntry& _entry;
    std::shared_ptr<ContentReader> _references;
};

AssetEntry::AssetEntry(std::shared_ptr<const BundleFile> file, const BundleRecord& record)
    : Record(record), _file(std::move(file)) {}

const ClassInfo* AssetEntry::ClassOfAsset(size_t index) const {
    return ClassInfo::Find(Record.Assets[index].Class);
}

std::shared_ptr<AssetEntry::Decoding> AssetEntry::Decode(bool inBackground) {
    RequireOpen();
    auto decoding = _decoding.lock();
    if (decoding) return decoding;
    // The job captures copies of the file pointer and the record, so it does not depend on this
    // entry staying alive. The entry keeps only a weak pointer, and the job goes when its last
    // user does.
    _decoding = decoding = std::make_shared<Decoding>(
        [file = _file, record = Record] { return AssetTypes::Of(record.Path).Decode(file->Read(record)); });
    if (inBackground) decoding->Start();
    return decoding;
}

void AssetEntry::Build(std::vector<Pointer> needs) {
    const auto decoding = Decode(false);
    _decoding.reset();
    // The needs must be in place before the Builder is made, as its reader is filled from them.
    _needs = std::move(needs);
    for (const Pointer& need : _needs) ++need->Users;
    try {
        Builder builder(*this);
        decoding->Take()(builder);
        if (_assets.size() < Record.Assets.size()) throw Failure("it gives fewer assets than are listed");
    } catch (const std::exception&) {
        Unload();
        throw;
    }
    for (Object* asset : _assets) {
        if (asset) asset->Pin();
    }
}

void AssetEntry::UploadNext() {
    // The step is moved out of the list first, so the list no longer holds it while it runs.
    const std::function<void()> step = std::move(_uploads.front());
    _uploads.pop_front();
    try {
        step();
    } catch (const std::exception&) {
        Unload();
        throw;
    }
}

void AssetEntry::Unload() {
    _uploads.clear();
    // The members are emptied before the loops run, so a second Unload lowers no count twice.
    for (const Pointer& need : std::exchange(_needs, {})) --need->Users;
    for (Object* asset : std::exchange(_assets, {})) {
        if (asset) asset->Unpin();
        DestroyNow(asset);
    }
}

void AssetEntry::Close() {
    // Without the file, RequireOpen makes later calls of Decode throw.
    _file.reset();
    Unload();
}

void AssetEntry::RequireOpen() const {
    if (!_file) throw Failure("its bundle was unloaded");
}

}  // namespace qel
