#pragma once

#include "engine/assets/asset_type.h"

/// The asset types that class declarations alone describe. See docs/file-formats.md.
namespace qel {

class SceneObject;

/// A scene's file, decoded, with the assets that it refers to loaded.
class SceneAsset final : public Object {
public:
    using Builder = std::function<std::vector<SceneObject*>()>;

    SceneAsset(std::string path, Builder builder) : Path(std::move(path)), Build(std::move(builder)) {}

    const std::string Path;

    /// Makes the root objects anew, detached. It may throw.
    const Builder Build;
};

/// ".asset": one object of any declared class, with its stored fields.
AssetType FieldsAssetType();

/// ".object": an object template, which is a detached hierarchy.
AssetType TemplateAssetType();

/// ".scene"
AssetType SceneAssetType();

}  // namespace qel
