#include "framework/ui/widgets/widget_hooks.h"

#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/shader_cache.h"
#include "framework/ui/widgets/web_manager.h"

namespace qel {

void WireWidgetHooks() {
    WidgetHooks::LoadShader = ShaderCache::LoadShader;
    WidgetHooks::IsRightToLeft = [] { return QelCore::IsArabic; };
    WidgetHooks::WidgetDestroyed = [](Widget& widget) { ReleaseOnDestroy::OnDestroyUIWidget(widget); };
    WidgetHooks::TrailMaterialOf = [](Renderer& renderer) -> Ref<Material>* {
        auto* particles = dynamic_cast<ParticleRenderer*>(&renderer);
        return particles ? &particles->trailMaterial : nullptr;
    };
    WidgetHooks::TrailsOn = [](Renderer& renderer) {
        auto* particles = dynamic_cast<ParticleRenderer*>(&renderer);
        ParticleSystem* system = particles ? particles->System() : nullptr;
        return system && system->trails && system->trails->enabled;
    };
    ReleaseOnDestroy::FindUIWidget = [](SceneObject& object) -> Component* {
        return object.GetComponent<Widget>();
    };
    // The reset raises this too.
    AbstractLoader::DroppingCaches += &WebManager::Reset;
}

}  // namespace qel
