/*
 * Runs the short start-up windows and the components that animate or fit the loading layout. The
 * two windows count their own frames and close themselves through the window manager, handing
 * control on by a callback. The components work on references set from outside, and skip their
 * work while a needed one is empty.
 */
#include "framework/ui/windows/start_windows.h"

#include "engine/host/screen.h"
#include "engine/particles/particle_system.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/application.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/core/device_identity.h"
#include "framework/ui/windows/notch.h"

#include <algorithm>

namespace qel {

// Calls the callback without testing it, so it must not be empty, and whatever it starts runs
// before ShowSplash returns.
void UISplash::Init(UIManager::Action callback) {
    QelUtils::LogGameLoginEvent("UISplash", 2, Application::Info.Version);
    callback();
}

void UISplash::Update() {
    // Raised before the comparison, so a limit of 1 is met in the first frame and a limit of 0
    // would not be met.
    if (++waitCount == waitCloseFrame) Close();
}

void UIKoInform::Init(UIManager::Action callback) {
    _waitCallback = std::move(callback);
    ShiftForNotch(TopWidget, GetTransform(), 1);
    ShiftForNotch(CenterWidget, GetTransform(), 0.5f);
    QelUtils::LogGameLoginEvent("UIKoInform", 3, Application::Info.Version);
}

// Compares before it counts, so the first frame sees 0. The callback's frame still counts up, so
// waitCloseFrame has to be the larger limit: were both 90, the first branch would win and the
// window would stay open.
void UIKoInform::Update() {
    if (waitCount == waitCallbackFrame) {
        // Taken out first: the continuation runs once, though the window stays a frame longer.
        if (UIManager::Action callback = std::exchange(_waitCallback, nullptr)) callback();
    } else if (waitCount == waitCloseFrame) {
        return Close();
    }
    ++waitCount;
}

// Lowers both edges by the same amount, so the widget keeps its height: an offset of -10 becomes
// -99. The relative part picks the height in the window, 1 for its top and 0.5 for its middle.
void ShiftForNotch(Widget* widget, Transform& window, float relative) {
    if (!widget || !QelUtils::IsIPhoneX()) return;
    constexpr int Notch = 89;
    widget->topAnchor.Set(&window, relative, widget->topAnchor.absolute - Notch);
    widget->bottomAnchor.Set(&window, relative, widget->bottomAnchor.absolute - Notch);
    widget->UpdateAnchors();
}

Vector3 LoadingAnimation::BackPosition() const {
    return BackGround ? BackGround->GetTransform().LocalPosition() : Vector3{};
}

void LoadingAnimation::SetBackPosition(Vector3 position) {
    if (BackGround) BackGround->GetTransform().SetLocalPosition(position);
}

Vector3 LoadingAnimation::ManPosition() const {
    return LoadingMan ? LoadingMan->GetTransform().LocalPosition() : Vector3{};
}

void LoadingAnimation::SetManPosition(Vector3 position) {
    if (LoadingMan) LoadingMan->GetTransform().SetLocalPosition(position);
}

void LoadingAnimation::AddPendant(SceneObject* pendant) {
    if (pendant) Pendants.emplace_back(pendant);
}

void LoadingAnimation::Update() {
    if (!BackGround || !LoadingMan) return;
    const float a = std::clamp(Input::Current().Acceleration.x, -0.2f, 0.2f);
    // With no tilt at all everything rests where it is, instead of gliding back to the middle.
    if (a == 0) return;
    _finalBackPosition = {a * 256, 0, 0};
    _finalManPosition = {a * 128, 0, 0};
    const auto nudge = [](SceneObject& object, float by) {
        Vector3 position = object.GetTransform().LocalPosition();
        position.x += by;
        object.GetTransform().SetLocalPosition(position);
    };
    // A tenth of the remaining way per frame: from 0 towards 51.2 the steps are 5.12, then 4.608.
    // Taken before the background moves, so the pendants share its exact step.
    const float back = (_finalBackPosition.x - BackPosition().x) / 10;
    nudge(*BackGround, back);
    nudge(*LoadingMan, (_finalManPosition.x - ManPosition().x) / 10);
    for (const Ref<SceneObject>& pendant : Pendants) {
        if (pendant) nudge(*pendant, back);
    }
}

void LoadingFlash::Start() {
    if (particleSys) startPos_ = particleSys->GetTransform().LocalPosition();
}

void LoadingFlash::Update() {
    ParticleSystem* system = particleSys;
    if (!system || !reachTransform) return;
    SceneObject& flash = system->GetSceneObject();
    // The pause between two sweeps. Once it is over passTime stays put, so the sweep goes on until
    // the reset below.
    if (passTime < timeInterval) {
        passTime += float(Time::DeltaTime());
        flash.SetActive(false);
        return;
    }
    flash.SetActive(true);
    Transform& transform = system->GetTransform();
    Vector3 position = transform.LocalPosition();
    // Both positions are local, so the two transforms need a common parent space. With the target
    // at 500 the sweep ends at 475 or slightly beyond.
    if (position.x < reachTransform->LocalPosition().x - deltaX) {
        position.x += moveSpeed * float(Time::DeltaTime());
        transform.SetLocalPosition(position);
    } else {
        transform.SetLocalPosition(startPos_);
        flash.SetActive(false);
        passTime = 0;
    }
}

void ResizeToFullScreen::Start() {
    Widget* target = widget ? widget.Get() : GetSceneObject().GetComponent<Widget>();
    if (!target || target->GetWidth() <= 0) return;
    const WidgetRoot* root = nullptr;
    if (SceneObject* tagged = SceneObject::FindWithTag(MainRootTag))
        root = tagged->GetComponent<WidgetRoot>();
    // Without the game's root, the one that the widget lies under.
    if (!root) root = WidgetTools::FindInParents<WidgetRoot>(target->GetSceneObject());
    if (!root) return;
    // In the root's units; a widget below a scaled window, such as the desktop's loading layout, needs more.
    const float scale = target->GetTransform().LossyScale().x / root->GetTransform().LossyScale().x;
    const float W = float(root->manualWidth) / (scale > 0 ? scale : 1);
    const float sw = float(std::max(Screen::Width(), 1)), sh = float(std::max(Screen::Height(), 1));
    const float ratio = float(target->GetHeight()) / float(target->GetWidth());
    const int H = int(W / sw * sh);
    // Covers rather than fits. With 1080 x 1920 to fill, a square widget becomes 1920 x 1920, and
    // one twice as high as wide becomes 1080 x 2160.
    if (ratio <= sh / sw) {
        target->SetDimensions(int(float(H) / ratio), H);
    } else {
        target->SetDimensions(int(W), int(ratio * W));
    }
}

}  // namespace qel
