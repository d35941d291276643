#include "framework/render/pipeline_setup.h"

#include "engine/pipeline/pipeline_asset.h"

namespace qel {

void ResetRenderSettings() {
    RenderSettings::Fog = false;
    RenderSettings::Ambient = AmbientMode::Flat;
    RenderSettings::AmbientSkyColor = {0.6f, 0.6f, 0.6f, 1};
}

}  // namespace qel
