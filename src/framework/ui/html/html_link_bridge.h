#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"

#include <memory>
#include <string>

namespace qel {

class HtmlRichLabel;
class HtmlWidgetDevice;
class SceneObject;

/// On a link piece: what the link says, and how the piece looks at rest, under the pointer and pressed. A
/// click calls the engine's link function ("onLinkClicked") on the components of the rich label's object.
class HtmlLinkText final : public Component, public WidgetEventHandler {
public:
    std::string linkText;
    Color normalColor{1, 1, 1, 1}, hoverColor{1, 1, 1, 1}, pressedColor{1, 1, 1, 1};

    void OnHover(bool over) override;
    void OnPress(bool pressed) override;
    void OnClick() override;

private:
    void Tint(Color color);
    bool _over = false;
};

/// Beside a rich label: registers the device that draws rich text, hands the links that are clicked to
/// `onLinkClick`, and keeps the clocks going.
class HtmlLinkBridge final : public Component {
public:
    Delegate<const std::string&> onLinkClick;
    bool updateTime = false;

    HtmlRichLabel* getRichLabel() const;

    /// A link piece under the rich label was clicked.
    void onLinkClicked(SceneObject* sender);

    /// Scripts may run these again: waking registers a fresh device, a physics step sets the clocks.
    void Wake() override;
    void FixedUpdate() override;

private:
    void OnDestroy() override;

    Ref<HtmlRichLabel> _html;
    std::shared_ptr<HtmlWidgetDevice> _device;
};

}  // namespace qel
