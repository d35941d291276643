#include "framework/ui/widgets/widget_hooks.h"

#include "engine/widgets/widget.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/res_module.h"
#include "framework/resources/shader_cache.h"

namespace qel {

void WireWidgetHooks() {
    WidgetHooks::LoadShader = ShaderCache::LoadShader;
    WidgetHooks::IsRightToLeft = [] { return QelCore::IsArabic; };
    WidgetHooks::WidgetDestroyed = [](Widget& widget) { ReleaseOnDestroy::OnDestroyUIWidget(widget); };
    ReleaseOnDestroy::FindUIWidget = [](SceneObject& object) -> Component* {
        return object.GetComponent<Widget>();
    };
    ResModule::Resetting += &WidgetDrawCall::ClearEmptyMaterial;
}

}  // namespace qel
