#include "tools/pack/packer.h"

#include "engine/assets/app_manifest.h"
#include "engine/assets/built_in.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "framework/app/app_classes.h"
#include "framework/core/json_utils.h"
#include "framework/core/qel_core.h"
#include "framework/core/resource_versions.h"
#include "tools/pack/bundling.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace qel {
namespace {

constexpr char PlatformName[] = "Android";
constexpr char BundleDirectory[] = "Bundles/Android/";

struct PackageFile {
    std::string Bytes;
    bool IsBundle = false;  ///< Stored as it is, so that one asset can be read without the rest.
};

/// By their path below the package's asset root.
using PackageFiles = std::map<std::string, PackageFile>;

/// What a release consists of: the package, and the files that a client can download.
class Release {
public:
    /// A file that only a new package changes.
    void AddFixed(const std::string& name, PackageFile file) { _package[name] = std::move(file); }

    /// A file that a download to `path` in the hot-update directory replaces.
    void AddUpdatable(const std::string& directory, const std::string& path, PackageFile file) {
        List(path, file.Bytes, QelUtils::VersionInfo::InPackage);
        AddFixed(directory + path, std::move(file));
    }

    void AddLazy(const std::string& path, const std::string& bytes) {
        List(path, bytes, QelUtils::VersionInfo::LazyWeb);
    }

    /// The list comes last, so that it never names a file that is not there.
    void Write(const std::string& output, const std::string& version) {
        const std::string list = Json(Json::Object{{"version", version}, {"resources", _list}}).ToString();
        for (const char* name : {QelCore::VERSION_FILE, QelCore::VERSION_FILE_32})
            AddFixed(std::string(BundleDirectory) + name, {list});
        for (const auto& [name, bytes] : _downloads)
            WriteDownload(Files::Join(output, "cdn/res/" + name), bytes);
        WritePackage(Files::Join(output, "game.pak"));
        Files::Replace(Files::Join(output, std::string("cdn/") + QelCore::VERSION_FILE), list);
    }

private:
    void List(const std::string& path, const std::string& bytes, int32_t type) {
        if (bytes.size() > INT32_MAX) throw Failure("{}: it holds 2 GiB or more", path);
        // The name goes into a URL as it is.
        std::string res = path;
        const auto needsEscape = [](unsigned char c) { return !std::isalnum(c) && !std::strchr("./_-", c); };
        std::ranges::replace_if(res, needsEscape, '_');
        const std::string md5 = QelUtils::CalcMD5(bytes);
        _list.push_back(Json::Object{
            {"path", path}, {"md5", md5}, {"type", type}, {"res", res}, {"size", std::ssize(bytes)}});
        _downloads[res + '.' + md5] = bytes;
    }

    /// Its name holds its MD5, so it is written once, and those of earlier releases stay for the clients that
    /// still run them. The next pack mends what a crash leaves, which saves a flush for each file.
    static void WriteDownload(const std::string& path, const std::string& bytes) {
        if (Files::IsFile(path) && Files::Read(path) == bytes) return;
        Files::CreateDirectoryOf(path);
        File(path, File::Mode::Create).Write(bytes);
    }

    void WritePackage(const std::string& path) const {
        constexpr uint16_t FirstDayOf1980 = 1 << 5 | 1;
        std::unique_ptr<zip_t, void (*)(zip_t*)> archive(
            zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr), zip_discard);
        if (!archive) throw Failure("cannot create '{}'", path);
        const auto require = [&](bool succeeded) {
            if (!succeeded) throw Failure("cannot write '{}': {}", path, zip_strerror(archive.get()));
        };
        for (const auto& [name, file] : _package) {
            zip_source_t* source = zip_source_buffer(archive.get(), file.Bytes.data(), file.Bytes.size(), 0);
            const int64_t index =
                zip_file_add(archive.get(), ("assets/" + name).c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) zip_source_free(source);
            require(index >= 0 && zip_file_set_dostime(archive.get(), index, 0, FirstDayOf1980, 0) == 0);
            if (file.IsBundle) require(zip_set_file_compression(archive.get(), index, ZIP_CM_STORE, 0) == 0);
        }
        // Closing writes a temporary file and renames it.
        require(zip_close(archive.get()) == 0);
        archive.release();
    }

    PackageFiles _package;
    std::map<std::string, std::string> _downloads;
    Json::Array _list;
};

/// Gives the file's content to `read`, and then its text. A missing file is an empty object.
template <class Read>
std::string ReadJsonFile(const std::string& path, Read read) {
    const std::string text = Files::IsFile(path) ? Text::DecodeFile(Files::Read(path)) : "{}";
    try {
        read(Json::Parse(text));
    } catch (const Failure& failure) {
        throw Failure("{}: {}", path, failure.what());
    }
    return text;
}

AppManifest AddAppManifest(Release& release, const std::string& game) {
    AppManifest app;
    const auto read = [&](const Json& json) { app = AppManifest::Read(json); };
    release.AddFixed(AppManifest::FileName, {ReadJsonFile(Files::Join(game, AppManifest::FileName), read)});
    return app;
}

BundleDirectories AddConfiguration(Release& release, const std::string& game) {
    BundleDirectories directories;
    const auto read = [&](const Json& json) {
        for (const Json& name : json["ab_dirs"].Elements()) {
            if (!name.IsNull()) directories.insert(JsonUtils::TextOf(name));
        }
    };
    release.AddUpdatable(BundleDirectory, QelCore::CONFIG_FILE,
                         {ReadJsonFile(Files::Join(game, QelCore::CONFIG_FILE), read)});
    return directories;
}

void AddScripts(Release& release, const std::string& game) {
    const std::string folder = Files::Join(game, "src");
    if (!Files::IsFile(folder + "/main.lua")) throw Failure("{}/main.lua: a game needs this file", folder);
    for (const std::string& name : Files::ListTree(folder)) {
        if (name.ends_with(".lua"))
            release.AddUpdatable("", "src/" + name, {Files::Read(Files::Join(folder, name))});
    }
}

void AddBundles(Release& release, std::map<std::string, PackedBundle> bundles) {
    for (auto& [name, bundle] : bundles) {
        if (name == BuiltIn::BundleName) {
            release.AddFixed(name, {std::move(bundle.Bytes), true});
        } else if (bundle.IsLazy) {
            release.AddLazy(name, bundle.Bytes);
        } else {
            release.AddUpdatable(BundleDirectory, name, {std::move(bundle.Bytes), true});
        }
    }
}

}  // namespace

void PackGame(const std::string& game, const std::string& output) {
    DeclareAllClasses();
    Release release;
    AddScripts(release, game);
    const AppManifest app = AddAppManifest(release, game);
    const BundleDirectories directories = AddConfiguration(release, game);
    AssetSources sources = ImportAssets({QEL_CONTENT_DIR, Files::Join(game, "assets")});
    AddBundles(release, MakeBundles(std::move(sources), directories, app.Lazy, PlatformName));
    release.Write(output, app.Version);
}

}  // namespace qel
