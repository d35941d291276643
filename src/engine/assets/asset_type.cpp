/*
 * Keeps the table from file extension to asset type, and treats files without a type of their own
 * as plain text assets. It also splits the asset references found in content into path and name,
 * and matches them against a file's assets by class and name.
 */
#include "engine/assets/asset_type.h"

#include "engine/assets/asset_path.h"
#include "engine/base/failure.h"
#include "engine/base/text.h"

namespace qel {
namespace {

std::map<std::string, AssetType> typesByExtension;

void ImportText(AssetImport& import) {
    // The parsed value is dropped: the call is there so that malformed JSON fails while packing.
    if (Text::EqualsIgnoringCase(AssetPath::Extension(import.Path), ".json"))
        Json::Parse(Text::DecodeFile(import.Bytes));
    import.Provides(ClassOf<TextAsset>());
}

AssetType::Finish DecodeText(std::string bytes) {
    // The bytes move from the decoding stage through the closure into the asset without a copy, so
    // a closure delivers them only once.
    return [bytes = std::move(bytes)](AssetBuild& build) mutable {
        build.Create<TextAsset>().Bytes = std::move(bytes);
    };
}

const AssetType textType{.Import = ImportText, .Decode = DecodeText};

}  // namespace

void AssetTypes::Add(AssetType type) {
    for (const std::string& extension : type.Extensions) {
        if (!typesByExtension.emplace(extension, type).second)
            throw Failure("two asset types claim the extension {}", extension);
    }
}

const AssetType* AssetTypes::Find(std::string_view path) {
    const auto found = typesByExtension.find(Text::ToLower(AssetPath::Extension(path)));
    return found == typesByExtension.end() ? nullptr : &found->second;
}

const AssetType& AssetTypes::Of(std::string_view path) {
    const AssetType* type = Find(path);
    return type ? *type : textType;
}

AssetReference AssetReference::Parse(const Json& json) {
    const std::string* text = json.AsString();
    if (!text || text->empty()) detail::ThrowBadContent("the path of an asset", json);
    const size_t mark = text->find('#');
    // "a/b.fbx#Arm" gives the path "a/b.fbx" and the name "Arm". Only the first '#' splits, and
    // without one the name is empty.
    return {text->substr(0, mark), mark == text->npos ? "" : text->substr(mark + 1)};
}

// A null `type` matches nothing, and an empty name accepts the first asset of a fitting class.
bool AssetReference::Matches(std::string_view name, const ClassInfo* type, const ClassInfo& expected) const {
    return type && type->IsA(expected) && (Name.empty() || Name == name);
}

void AssetReference::ThrowMissing(const ClassInfo& expected) const {
    throw Failure("'{}' holds no {}{}", Path, expected.Name, Name.empty() ? "" : " named '" + Name + "'");
}

}  // namespace qel
