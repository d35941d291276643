/*
 * Opens bundles, looks up their entries by name and turns lookups into asset requests. Opening has
 * two halves: Contents reads the file and builds the name index, which can run on the pool, and
 * Adopt then makes the object, lists it among the open bundles and registers its scenes on the
 * main thread. The list of open bundles is shared by reference lookups and by the sweep for unused
 * assets. OnEnd takes back what Adopt registered and closes the entries.
 */
#include "engine/assets/bundle.h"

#include "engine/assets/asset_entry.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/asset_sweep.h"
#include "engine/assets/built_in.h"
#include "engine/assets/object_content.h"
#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/world/scene.h"

namespace qel {
namespace {

// By bundle name. Several open bundles may have the same name, so removal has to compare the
// pointer too.
std::unordered_multimap<std::string, Bundle*> openBundles;

bool IsScene(const AssetEntry& entry) {
    // Taking the front relies on ReadRecord, which refuses a record without assets.
    return entry.Record.Assets.front().Class == ClassOf<SceneAsset>().Name;
}

std::vector<AssetRequest::Wanted> OfExactClass(const std::vector<AssetEntry::Pointer>& entries,
                                               const ClassInfo& type) {
    std::vector<AssetRequest::Wanted> wanted;
    for (const auto& entry : entries) {
        for (size_t i = 0; i < entry->Record.Assets.size(); ++i) {
            // Compares class names, so assets of a derived class are left out, unlike in Request,
            // which accepts them through IsA.
            if (entry->Record.Assets[i].Class == type.Name) wanted.push_back({entry, i});
        }
    }
    return wanted;
}

AssetRequest::Pointer Succeeded(AssetRequest::Pointer request) {
    if (!request->Error().empty()) throw Failure("{}", request->Error());
    return request;
}

}  // namespace

Bundle::Contents::Contents(const std::string& path) {
    const auto file = std::make_shared<const BundleFile>(path);
    Name = file->Name();
    for (const BundleRecord& record : file->Records()) {
        const auto& entry = All.emplace_back(std::make_shared<AssetEntry>(file, record));
        const std::string key = Text::ToLower(record.Path);
        ByName[key].push_back(entry);
        // An entry is listed under its path and its short name: "UI/Menu.prefab" under
        // "ui/menu.prefab" and "menu". When both are equal, the check avoids listing it twice.
        // Files that share a short name stand in one list, in file order.
        if (AssetPath::Name(key) != key) ByName[std::string(AssetPath::Name(key))].push_back(entry);
    }
}

Bundle& Bundle::Open(const std::string& path) {
    return Adopt(Contents(path));
}

Bundle& Bundle::Adopt(Contents contents) {
    auto* bundle = new Bundle(std::move(contents));
    Objects::Adopt(std::unique_ptr<Object>(bundle));
    bundle->SetName(bundle->_contents.Name);
    bundle->Pin();
    openBundles.emplace(bundle->_contents.Name, bundle);
    bundle->RegisterScenes();
    return *bundle;
}

void Bundle::Unload() {
    Unpin();
    DestroyNow(this);
}

std::vector<std::string> Bundle::AssetPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : _contents.All) paths.push_back(entry->Record.Path);
    return paths;
}

AssetRequest::Pointer Bundle::Request(std::string_view name, const ClassInfo& type, Mode mode) const {
    for (const auto& entry : Named(name)) {
        for (size_t i = 0; i < entry->Record.Assets.size(); ++i) {
            const ClassInfo* found = entry->ClassOfAsset(i);
            if (found && found->IsA(type)) return AssetRequest::Begin({{entry, i}}, mode);
        }
    }
    // No match is no error: the request has no assets and an empty error, so Load returns null
    // instead of throwing.
    return AssetRequest::Begin({}, mode);
}

AssetRequest::Pointer Bundle::RequestWithSubAssets(std::string_view name, const ClassInfo& type,
                                                   Mode mode) const {
    return AssetRequest::Begin(OfExactClass(Named(name), type), mode);
}

AssetRequest::Pointer Bundle::RequestAll(const ClassInfo& type, Mode mode) const {
    return AssetRequest::Begin(OfExactClass(_contents.All, type), mode);
}

Object* Bundle::Load(std::string_view name, const ClassInfo& type) {
    const AssetRequest::Pointer request = Succeeded(Request(name, type, Mode::Blocking));
    Object* asset = request->Asset();
    // Holding the request is what keeps the asset loaded. When the same asset is loaded again, the
    // first request stays and the new one is dropped.
    if (asset) _kept.try_emplace(asset, request);
    return asset;
}

void Bundle::UnloadUnusedAssets() {
    Entries built;
    // The sweep has to see the built entries of all open bundles together. Parts of an entry left
    // out would pass for ordinary objects, and whatever they refer to would be kept.
    for (const auto& [name, bundle] : openBundles)
        std::ranges::copy_if(bundle->_contents.All, std::back_inserter(built), &AssetEntry::IsBuilt);
    for (const auto& entry : FindUnused(std::move(built))) entry->Unload();
}

AssetEntry::Pointer Bundle::FindEntry(const BundleRecord::Reference& reference) {
    const auto bundle = openBundles.find(reference.Bundle);
    if (bundle == openBundles.end())
        throw Failure("it needs the bundle '{}', which is not open", reference.Bundle);
    // Named also finds short names, so the full path is compared again; a file in another
    // directory with a fitting short name must not satisfy the reference.
    for (const auto& entry : bundle->second->Named(reference.Path)) {
        if (Text::EqualsIgnoringCase(entry->Record.Path, reference.Path)) return entry;
    }
    throw Failure("it needs '{}', which the bundle '{}' lacks", reference.Path, reference.Bundle);
}

const Bundle::Entries& Bundle::Named(std::string_view name) const {
    // Static, because the function returns a reference that has to outlive the call.
    static const Entries none;
    const auto found = _contents.ByName.find(Text::ToLower(name));
    return found == _contents.ByName.end() ? none : found->second;
}

void Bundle::RegisterScenes() const {
    // The start scene is number 0.
    int32_t buildIndex = 0;
    for (const auto& entry : _contents.All) {
        if (!IsScene(*entry)) continue;
        const auto build = [entry] {
            // The local request holds the scene asset until Build has returned. The closure shares
            // ownership of the entry and loads nothing before it is called.
            const auto request = Succeeded(AssetRequest::Begin({{entry, 0}}, Mode::Blocking));
            return static_cast<SceneAsset*>(request->Asset())->Build();
        };
        // Scenes of the built-in bundle get 1, 2, 3 and so on in file order; those of other
        // bundles get -1.
        SceneManager::Register(entry->Record.Path, build,
                               _contents.Name == BuiltIn::BundleName ? ++buildIndex : -1);
    }
}

void Bundle::OnEnd() {
    const auto [first, last] = openBundles.equal_range(_contents.Name);
    // Other bundles of the same name stay listed. The iterator is valid because Adopt added this
    // bundle before it could end.
    openBundles.erase(std::find_if(first, last, [this](const auto& open) { return open.second == this; }));
    for (const auto& entry : _contents.All) {
        if (IsScene(*entry)) SceneManager::Unregister(entry->Record.Path);
        entry->Close();
    }
}

BundleOpening::BundleOpening(std::string path)
    : _job(std::make_shared<PoolJob<Bundle::Contents>>([path] { return Bundle::Contents(path); })) {
    _job->Start();
}

Bundle* BundleOpening::Take() {
    // The job is given up before its result is taken, so a failure is thrown once and later calls
    // return the still empty reference.
    if (const auto job = std::exchange(_job, nullptr)) _bundle = &Bundle::Adopt(job->Take());
    return _bundle;
}

}  // namespace qel
