/*
 * Describes the two shader asset types as an import step that checks the text and a decode step
 * that returns a closure, which creates the object once it is given a build.
 */
#include "engine/gfx/shader_asset.h"

#include "engine/base/text.h"
#include "engine/gfx/compute.h"

namespace qel {
namespace {

template <class T>
void Import(AssetImport& import) {
    import.Bytes = Text::DecodeFile(std::move(import.Bytes));
    // The parsed result is dropped; parsing here only lets a faulty directive throw during import.
    ShaderSource().Parse(import.Bytes, import.Path);
    import.Provides(ClassOf<T>());
}

AssetType::Finish DecodeShader(std::string text) {
    return [text = std::move(text)](AssetBuild& build) { build.Add(Shader::FromText(text, build.Path())); };
}

AssetType::Finish DecodeComputeShader(std::string text) {
    return [text = std::move(text)](AssetBuild& build) { build.Create<ComputeShader>(text, build.Path()); };
}

}  // namespace

AssetType ShaderAssetType() {
    return {{".shader"}, Import<Shader>, DecodeShader};
}

AssetType ComputeShaderAssetType() {
    return {{".compute"}, Import<ComputeShader>, DecodeComputeShader};
}

}  // namespace qel
