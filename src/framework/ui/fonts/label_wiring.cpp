/*
 * Assigns the hooks through which label code reaches the text-direction facade and the substring
 * helper. They are shared by the process, so one call serves all labels, and a repeated call sets
 * the same functions again.
 */
#include "framework/ui/fonts/label_wiring.h"

#include "engine/widgets/text/label_hooks.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/text/widget_text.h"
#include "framework/core/string_ext.h"
#include "framework/ui/text/bidi_interface.h"

namespace qel {

void WireLabelHooks() {
    namespace Facade = Bidi::BidiInterface;
    LabelHooks::GetBaseLevel = Facade::GetBaseLevel;
    LabelHooks::GetBBCodeBaseLevel = Facade::GetBBCodeBaseLevel;
    LabelHooks::GetDisplay = Facade::GetDisplay;
    LabelHooks::GetBBCodeDisplay = Facade::GetBBCodeDisplay;
    LabelHooks::AddALM = Facade::AddALM;
    WidgetText::Substring = [](std::u16string_view text, int32_t start, int32_t length) {
        return StringExt::SafeSubstring(text, start, length);
    };
}

}  // namespace qel
