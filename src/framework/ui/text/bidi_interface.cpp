/*
 * Wraps the UTF-16 text routines for callers that hold UTF-8. The operations that change text
 * share ChangeOrKeep, which logs an exception and returns the input, while the level queries let
 * exceptions through.
 */
#include "framework/ui/text/bidi_interface.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "framework/ui/text/display.h"

#include <typeinfo>

namespace qel::Bidi::BidiInterface {
namespace {

// The default for place is evaluated at the call, so the log names the public operation and not
// this helper.
std::string ChangeOrKeep(std::string_view text, auto change, Log::Place place = Log::Place::current()) {
    try {
        // Both conversions are inside the try block, so their exceptions are handled like those of
        // the change itself.
        return Text::ToUtf8(change(Text::ToUtf16(text)));
    } catch (const std::exception& error) {
        const char* type = dynamic_cast<const Failure*>(&error) ? "Failure" : typeid(error).name();
        Log::Message(
            fmt::format("[ERROR]{}:{}\n{}\ninputStr=={}", type, error.what(), Log::Describe(place), text));
        return std::string(text);
    }
}

}  // namespace

int GetBaseLevel(std::string_view text) {
    return Bidi::GetBaseLevel(Text::ToUtf16(text));
}

int GetBBCodeBaseLevel(std::string_view text) {
    return Bidi::GetBBCodeBaseLevel(Text::ToUtf16(text));
}

int GetHtmlBaseLevel(std::string_view text) {
    return Bidi::GetHtmlBaseLevel(Text::ToUtf16(text));
}

std::string GetDisplay(std::string_view text, int baseLevel, bool replaceEntities, ArabicType flags) {
    return ChangeOrKeep(text, [&](std::u16string_view units) {
        // The qualifier is needed: the plain name would find this namespace's own GetDisplay
        // first.
        return Bidi::GetDisplay(units, baseLevel, replaceEntities, flags);
    });
}

std::string GetBBCodeDisplay(std::string_view text, int baseLevel, ArabicType flags) {
    return ChangeOrKeep(
        text, [&](std::u16string_view units) { return GetBBCodeDisplay2(units, baseLevel, flags); });
}

std::string AddALM(std::string_view text) {
    return ChangeOrKeep(text, Bidi::AddALM);
}

}  // namespace qel::Bidi::BidiInterface
