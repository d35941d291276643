#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/lifetime.h"
#include "engine/pipeline/renderer_data.h"
#include "engine/world/component.h"

/// How a scene component switches a renderer feature on while it is enabled: it adds the feature to a renderer
/// data of the active pipeline asset, has that renderer built anew, and takes the feature out again when it is
/// disabled. The removed feature's passes stay in the built renderer until it is next built, so each feature
/// also asks whether its configurator is still in effect.
namespace qel::FeatureSwitch {

/// Renderer data `index` of the active asset when it is forward renderer data; else null.
ForwardRendererData* ForwardData(int index = 0);

/// Adds the feature, or puts it next to the feature named `targetName` when that is not empty, then builds the
/// renderer of entry `index` anew. False when there is no such forward renderer data.
bool Add(RendererFeature& feature, int index = 0, std::string_view targetName = {}, bool afterTarget = true);

/// Takes the feature out of the entry's data; the renderer is not built anew.
void Remove(RendererFeature* feature, int index = 0);

/// Switches the non-empty names of `on` on and those of `off` off, globally; `enabled` false swaps the two.
void SetKeywords(const std::vector<std::string>& on, const std::vector<std::string>& off, bool enabled);

/// Whether the camera draws the UI: its object's tag holds the widget toolkit's word.
bool IsUICamera(const Camera& camera);

}  // namespace qel::FeatureSwitch

namespace qel {

/// The class-wide state of one kind of configurator: the one in effect, and the one feature object of the
/// run, which the first configurator of the kind makes and every later one reuses.
template <class Configurator, class Feature>
class FeatureKind {
public:
    static inline Ref<Configurator> Instance;
    static inline Ref<Feature> FeatureInstance;
    static inline bool RendererCreated = false;

protected:
    /// Takes the place in effect when it is free.
    static void Claim(Configurator& self) {
        if (!Instance) Instance = &self;
    }

    /// Makes the feature on first use. It lives until the process ends.
    static Feature& Made() {
        if (!FeatureInstance) FeatureInstance = &CreatePermanent<Feature>();
        RendererCreated = true;
        return *FeatureInstance;
    }

    /// Gives up the place in effect, which the component held or not.
    static void Release() { Instance = nullptr; }
};

}  // namespace qel
