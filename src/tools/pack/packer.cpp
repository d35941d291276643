#include "tools/pack/packer.h"

#include "engine/assets/app_manifest.h"
#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/text.h"

#include <zip.h>

#include <map>
#include <memory>

namespace qel {
namespace {

/// By their path below the package's asset root.
using PackageFiles = std::map<std::string, std::string>;

/// The file's text once `check` has accepted it, or `fallback` when there is no such file.
template <class Check>
std::string ReadJsonFile(const std::string& path, std::string fallback, Check check) {
    if (!Files::IsFile(path)) return fallback;
    const std::string text = Text::DecodeFile(Files::Read(path));
    try {
        check(Json::Parse(text));
    } catch (const Failure& failure) {
        throw Failure("{}: {}", path, failure.what());
    }
    return text;
}

void AddScripts(PackageFiles& files, const std::string& game) {
    const std::string folder = Files::Join(game, "src");
    if (!Files::IsFile(folder + "/main.lua")) throw Failure("{}/main.lua: a game needs this file", folder);
    for (const std::string& name : Files::ListTree(folder)) {
        if (name.ends_with(".lua")) files["src/" + name] = Files::Read(Files::Join(folder, name));
    }
}

void WriteZip(const std::string& path, const PackageFiles& files) {
    constexpr uint16_t FirstDayOf1980 = 1 << 5 | 1;
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive(
        zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr), zip_discard);
    if (!archive) throw Failure("cannot create '{}'", path);
    const auto fail = [&] { throw Failure("cannot write '{}': {}", path, zip_strerror(archive.get())); };
    for (const auto& [name, bytes] : files) {
        zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        const int64_t index =
            zip_file_add(archive.get(), ("assets/" + name).c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) zip_source_free(source);
        if (index < 0 || zip_file_set_dostime(archive.get(), index, 0, FirstDayOf1980, 0) != 0) fail();
    }
    // Closing writes a temporary file and renames it.
    if (zip_close(archive.get()) != 0) fail();
    archive.release();
}

}  // namespace

void PackGame(const std::string& game, const std::string& output) {
    PackageFiles files;
    AddScripts(files, game);
    files[AppManifest::FileName] =
        ReadJsonFile(Files::Join(game, AppManifest::FileName), "{}", AppManifest::Read);
    files["Bundles/Android/config.json"] =
        ReadJsonFile(Files::Join(game, "config.json"), "{}", [](const Json&) {});
    Files::CreateDirectories(output);
    WriteZip(Files::Join(output, "game.pak"), files);
}

}  // namespace qel
