/*
 * Finds shaders by name and keeps them for later requests. Start-up reads the configured
 * directories: a directory with a map only records where its shaders are, and one without has them
 * all loaded. A request then tries the kept shaders, those the engine already has, and last the
 * recorded bundle. Whichever way a shader is first obtained, it passes through one function that
 * also fills the shared blur references.
 */
#include "framework/resources/shader_cache.h"

#include "engine/assets/bundle.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_conf.h"
#include "framework/resources/loaders/bundle_loader.h"

#include <fmt/format.h>

namespace qel::ShaderCache {
namespace {

// The transparent comparison lets a string_view be looked up without building a string.
template <class T>
using ByName = std::map<std::string, T, std::less<>>;

ByName<Ref<Shader>> _shaders;
ByName<std::string> _shaderName2Path, _shaderName2BundleName;

// The loader is started in sync mode, so its result can be read right away; null means there is no
// bundle.
Bundle* OpenBundle(const std::string& directory) {
    const auto loader = BundleLoader::Loader(fmt::format("shaders/{0}.bytes", directory), LoaderMode::Sync);
    loader->Start();
    return loader->GetResultObject<Bundle>();
}

void ReadMap(const ShaderMap& map, const std::string& directory) {
    // Stops at the shorter list, so a name without a path is ignored. A name seen in an earlier
    // directory is overwritten in both tables, which keeps path and bundle paired.
    for (size_t i = 0; i < std::min(map.shaderNames.size(), map.shaderPaths.size()); ++i) {
        _shaderName2Path[map.shaderNames[i]] = map.shaderPaths[i];
        _shaderName2BundleName[map.shaderNames[i]] = directory;
    }
}

/// The passes that take one of the three shaders get it whichever way it was found.
Shader* HandOver(Shader* shader) {
    if (shader->Name() == HairGaussianBlurFlow) HairBlurShader = shader;
    if (shader->Name() == ScreenBlur) ScreenBlurShader = shader;
    if (shader->Name() == ScreenBlur2) ScreenBlur2Shader = shader;
    return shader;
}

}  // namespace

void Initialize() {
    _shaders.clear();
    for (const std::string& directory : QelConf::ShaderDirs) {
        // Games list this one, and load it themselves when they want it.
        if (directory != "Beauty") Log::Guard([&] { LoadShaders(directory); });
    }
    // Comes after the directories, whose maps tell where to find these three.
    for (const std::string_view name : {HairGaussianBlurFlow, ScreenBlur, ScreenBlur2}) LoadShader(name);
}

void LoadShaders(const std::string& bundleName) {
    const std::string directory = Text::ToLower(bundleName);
    Bundle* bundle = OpenBundle(directory);
    if (!bundle) return;
    if (const auto* object = bundle->Load<SceneObject>(fmt::format("shaders/{}/map.object", directory))) {
        if (const auto* map = object->GetComponent<ShaderMap>()) ReadMap(*map, directory);
        return;
    }
    for (const std::string& path : bundle->AssetPaths()) AddShader(path, *bundle);
}

Shader* LoadShader(std::string_view shaderName) {
    // An entry whose reference has become null counts as unknown and is searched for again.
    if (const auto known = _shaders.find(shaderName); known != _shaders.end() && known->second)
        return known->second;
    const std::string name(shaderName);
    if (Shader* loaded = Shader::Find(name)) return _shaders[name] = HandOver(loaded);
    // The check comes first because indexing an unknown name would insert an empty entry.
    Bundle* bundle = _shaderName2Path.contains(name) ? OpenBundle(_shaderName2BundleName[name]) : nullptr;
    return bundle ? AddShader(_shaderName2Path[name], *bundle) : nullptr;
}

Shader* AddShader(const std::string& assetName, Bundle& bundle) {
    Shader* shader = nullptr;
    Log::Guard([&] { shader = bundle.Load<Shader>(assetName); });
    if (!shader) return nullptr;
    // Filed under the shader's own name, not the asset path, since requests come by shader name.
    _shaders[shader->Name()] = shader;
    return HandOver(shader);
}

void Clear() {
    _shaders.clear();
    _shaderName2Path.clear();
    _shaderName2BundleName.clear();
    HairBlurShader = nullptr;
}

}  // namespace qel::ShaderCache
