#pragma once

#include "engine/gfx/light.h"
#include "engine/gfx/scene_view.h"

namespace qel {

struct CameraFrame;

/// The lights that one camera's objects are shaded with; glsl/lighting.glsl is the other side of this.
class CameraLights {
public:
    static constexpr size_t MaxAdditional = 16, MaxCookies = 4;

    Light* Main = nullptr;

    /// Those that reach the view: important ones first, then the nearest.
    std::vector<Light*> Additional;

    /// Chooses the lights, and for each object the strongest of the additional ones.
    void Gather(CameraFrame& frame);

    /// Sets the globals and keywords of the lights, the ambient light, the reflections and the fog. Shadows
    /// are left off, for their passes to switch on.
    void Publish(CameraFrame& frame) const;

    /// Offers the pipeline's includes to shader files.
    static void AddShaderIncludes();

private:
    /// What choosing for each object needs of a light.
    struct Reach {
        Vector3 Position;
        float Range, Strength;
    };

    void Assign(SceneView::Item& item, int limit) const;

    std::vector<Reach> _reaches;
};

}  // namespace qel
