#pragma once

#include "engine/assets/asset_type.h"

/// The packer checks the directives of both; only the device can check their code.
namespace qel {

/// ".shader"
AssetType ShaderAssetType();

/// ".compute"
AssetType ComputeShaderAssetType();

}  // namespace qel
