#pragma once

#include "engine/gfx/shader.h"
#include "engine/world/component.h"

namespace qel {

class Bundle;

/// On the "map.object" of a shader bundle: names its shaders, so that each is loaded on first use.
class ShaderMap final : public Component {
public:
    std::vector<std::string> shaderNames, shaderPaths;
};

/// Finds shaders by name, among the loaded ones and in the bundles of the configured shader directories.
/// Those bundles stay open until the next reset. Main thread only.
namespace ShaderCache {

inline constexpr std::string_view HairGaussianBlurFlow = "Character/Hair/Gaussian Blur Flow",
                                  ScreenBlur = "Hidden/Custom/Screen Blur",
                                  ScreenBlur2 = "Hidden/Custom/Screen Blur 2";

/// The shaders of those three names, for the hair-shadow and screen-blur passes, as the cache loads or finds
/// them.
inline Ref<Shader> HairBlurShader, ScreenBlurShader, ScreenBlur2Shader;

/// Reads the configured directories, and loads the three shaders above.
void Initialize();

/// Reads one directory's map; or without a map, all its shaders. A missing bundle is passed over.
void LoadShaders(const std::string& bundleName);

/// Null when there is none.
Shader* LoadShader(std::string_view shaderName);

/// Null when the asset is no shader. One that cannot be read is logged too.
Shader* AddShader(const std::string& assetName, Bundle& bundle);

void Clear();

}  // namespace ShaderCache
}  // namespace qel
