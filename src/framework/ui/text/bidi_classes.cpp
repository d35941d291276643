/*
 * Registers the bidirectional text functions and the ArabicType flags for scripts. Functions that
 * change text go through UnlessNil, which turns a missing text into a missing result.
 */
#include "framework/ui/text/bidi_classes.h"

#include "engine/reflect/classes.h"
#include "framework/ui/text/bidi_interface.h"

namespace qel {
namespace {

namespace Facade = Bidi::BidiInterface;

// Scripts may pass nil for a text: its level is 0, and changing it gives nil.
using MaybeText = std::optional<std::string_view>;

template <auto Change, class... Options>
std::optional<std::string> UnlessNil(MaybeText text, Options... options) {
    // Change runs only on a text that is present, so it never has to handle nil itself.
    if (!text) return {};
    return Change(*text, options...);
}

}  // namespace

void DeclareBidiClasses(Classes& classes) {
    using enum ArabicType;
    classes.Flags<ArabicType>("WidgetLabel.ArabicType",
                              {{"None", None}, {"Alm", Alm}, {"Cs_to", Cs_to}, {"Et_to", Et_to}});

    // A function pointer carries no default arguments, so the defaults are stated again here and
    // must be kept equal to those in bidi_interface.h.
    classes.Static("Bidi.BidiInterface")
        .Function<&Facade::GetBaseLevel>("GetBaseLevel", Arg("text", ""))
        .Function<&Facade::GetBBCodeBaseLevel>("GetBBCodeBaseLevel", Arg("text", ""))
        .Function<&Facade::GetHtmlBaseLevel>("GetHtmlBaseLevel", Arg("text", ""))
        .Function<&UnlessNil<&Facade::GetDisplay, int, bool, ArabicType>>(
            "GetDisplay", "text", Arg("baseLevel", 2), Arg("replaceEntities", false), Arg("flags", None))
        .Function<&UnlessNil<&Facade::GetBBCodeDisplay, int, ArabicType>>(
            "GetBBCodeDisplay", "text", Arg("baseLevel", 2), Arg("flags", None))
        .Function<&UnlessNil<&Facade::AddALM>>("AddALM", "text");
}

}  // namespace qel
