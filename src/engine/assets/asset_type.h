#pragma once

#include "engine/reflect/content.h"

#include <functional>

namespace qel {

/// One source file while it is packed. It is the reader to give to CheckFields: what it is asked to resolve
/// becomes a dependency, and the packer checks that it exists.
class AssetImport : public ContentReader {
public:
    std::string Path;
    std::string Bytes;  ///< What goes into the bundle: the source, unless the type converts it.

    /// Announces an asset that loading will make. The first is the main one and is named like the file; the
    /// others are its sub-assets.
    virtual void Provides(const ClassInfo& type, std::string name = {}) = 0;

    /// Announces a component on the root of the main asset, so that references can ask for it.
    virtual void ProvidesComponent(const ClassInfo& type) = 0;

    /// Another source, by its path from this one's directory: settings, an include, a model's buffers. A file
    /// that is read like this and has no type of its own is left out of the bundles.
    virtual std::optional<std::string> ReadCompanion(std::string_view relativePath) = 0;
};

/// One file while its assets are made, on the main thread. It is the reader to give to LoadFields; all that
/// the import referred to is loaded by now.
class AssetBuild : public ContentReader {
public:
    virtual const std::string& Path() const = 0;

    /// Hands over the assets in the order of their announcement, each as soon as it exists. They get their
    /// names here.
    virtual void Add(Object& asset) = 0;

    template <class T, class... Args>
    T& Create(Args&&... args) {
        T& asset = qel::Create<T>(std::forward<Args>(args)...);
        Add(asset);
        return asset;
    }

    /// A piece of work for the graphics device. The steps run in order before the assets count as loaded; in
    /// a background load, only as many in a frame as Application::UploadTimeSlice allows.
    virtual void AddUpload(std::function<void()> step) = 0;

    /// A reader that resolves the same references later on.
    virtual std::shared_ptr<ContentReader> KeepReferences() const = 0;
};

/// How one kind of file becomes assets. All three stages report bad input by throwing a Failure.
struct AssetType {
    /// Makes the assets. It may be dropped on any thread without having run.
    using Finish = std::function<void(AssetBuild&)>;

    std::vector<std::string> Extensions;  ///< In lower case, with the dot.

    /// In the packer: checks the source, announces its assets and finds its references.
    std::function<void(AssetImport&)> Import;

    /// On any thread, so without touching the world: does the heavy part of loading.
    std::function<Finish(std::string bytes)> Decode;
};

namespace AssetTypes {

/// Call it where the type's classes are declared.
void Add(AssetType type);

/// By the path's extension. Null for a file that has no type of its own.
const AssetType* Find(std::string_view path);

/// The same, but such a file is a TextAsset.
const AssetType& Of(std::string_view path);

}  // namespace AssetTypes

/// A reference in content: "path" for the first asset of the expected class in a file, "path#name" for one by
/// its name.
struct AssetReference {
    std::string Path, Name;

    /// Throws for what is no reference.
    static AssetReference Parse(const Json& json);

    bool Matches(std::string_view name, const ClassInfo* type, const ClassInfo& expected) const;
    [[noreturn]] void ThrowMissing(const ClassInfo& expected) const;
};

/// The bytes of a file, as they are.
class TextAsset final : public Object {
public:
    std::string Bytes;
};

}  // namespace qel
