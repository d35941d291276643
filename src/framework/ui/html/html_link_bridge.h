#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/world/component.h"

#include <memory>
#include <string>

namespace qel {

class HtmlRichLabel;
class HtmlWidgetDevice;
class SceneObject;

/// On a link piece: what the link says, and how the piece looks at rest, under the pointer and pressed.
class HtmlLinkText final : public Component {
public:
    std::string linkText;
    Vector2 size;  ///< Of the piece, in its own units, around its centre.
    Color normalColor{1, 1, 1, 1}, hoverColor{1, 1, 1, 1}, pressedColor{1, 1, 1, 1};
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

private:
    void Wake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    /// The link piece under a screen point, or null.
    HtmlLinkText* LinkAt(Vector2 screenPoint) const;

    Ref<HtmlRichLabel> _html;
    std::shared_ptr<HtmlWidgetDevice> _device;
    Ref<HtmlLinkText> _pressed, _hovered;

    friend class HtmlBridgeAccess;
};

}  // namespace qel
