#pragma once

#include "engine/gfx/material.h"
#include "engine/world/component.h"
#include "framework/render/pipeline/camera_hooks.h"

namespace qel {

/// On the UI camera: gives the UI renderer the material with which it lays the scene's picture under the
/// interface.
class UIBlitMatHolder final : public Component, public IBeforeOpaquePassStub {
public:
    Ref<Material> UIBlitMaterial;

    Material* GetProperMaterial() override { return UIBlitMaterial; }
};

}  // namespace qel
