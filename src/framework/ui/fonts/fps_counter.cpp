#include "framework/ui/fonts/fps_counter.h"

#include "engine/host/screen.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/ui/fonts/fonts_manager.h"

#include <fmt/format.h>

#include <cmath>

namespace qel {

FPSCounter& FPSCounter::CreateInStartScene(SceneObject& parent) {
    // Over everything else, on a layer of its own, so that its camera draws nothing of the game's.
    WidgetRoot& root = WidgetTools::CreateUI(&parent, OverlayLayer, 100);
    root.GetSceneObject().SetName("FPSCounter");
    // Far from the game's world, so that its cameras, which may see every layer, do not meet it.
    root.GetTransform().SetLocalPosition({0, -100000, 0});
    auto& counter = root.GetSceneObject().AddComponent<FPSCounter>();
    auto& label = WidgetTools::AddWidget<WidgetLabel>(root.GetSceneObject(), "FPSLabel", 1000);
    label.SetPivot(WidgetPivot::TopLeft);
    label.SetOverflow(LabelOverflow::ResizeFreely);
    label.SetEffect(LabelEffect::Outline);
    counter.FPSLabel = &label;
    root.GetSceneObject().SetActive(false);
    return counter;
}

void FPSCounter::Start() {
    if (!FPSLabel) return;
    FPSLabel->SetColor({1, 1, 1, 0.5f});
    TakeCurrentFont();
}

void FPSCounter::OnEnable() {
    TakeCurrentFont();
}

void FPSCounter::TakeCurrentFont() {
    WidgetLabel* label = FPSLabel.Get();
    if (!label) return;
    if (DynamicFont* font = FontsManager::Instance().GetFont(); font && label->GetFont() != font) {
        label->SetFont(font);
    }
}

void FPSCounter::Update() {
    WidgetLabel* label = FPSLabel.Get();
    if (!label) return;
    // Also while it is shown through a restart.
    TakeCurrentFont();
    ++_frame;
    const float now = float(Time::UnscaledTime());
    const float elapsed = now - _lastShowTime;
    if (elapsed >= _showDeltaTime) {
        _frameRate = float(_frame) / elapsed;
        _frame = 0;
        _lastShowTime = now;
    }
    // At the top left corner of the screen, whatever its size.
    if (const WidgetRoot* root = GetSceneObject().GetComponent<WidgetRoot>()) {
        const float height = float(root->ActiveHeight());
        const float width =
            height * float(std::max(Screen::Width(), 1)) / float(std::max(Screen::Height(), 1));
        const Vector3 corner{std::round(-width / 2 + 8), std::round(height / 2 - 8), 0};
        if (label->GetTransform().LocalPosition() != corner) label->GetTransform().SetLocalPosition(corner);
    }
    const char* format = _frameRate >= 25   ? "[00FF00]FPS: {:.2f}"
                         : _frameRate >= 20 ? "[FFFF00]FPS: {:.2f}"
                                            : "[FF0000]FPS: {:.2f}";
    // The label only redraws when the text is new.
    label->SetText(fmt::format(fmt::runtime(format), _frameRate));
}

}  // namespace qel
