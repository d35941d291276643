#pragma once

#include "engine/widgets/arabic_type.h"

#include <string>
#include <string_view>

/// The work behind BidiInterface, which describes it: on UTF-16, and throwing what the facade logs.
namespace qel::Bidi {

int GetBaseLevel(std::u16string_view text);
int GetBBCodeBaseLevel(std::u16string_view text);
int GetHtmlBaseLevel(std::u16string_view text);

std::u16string GetDisplay(std::u16string_view text, int baseLevel, bool replaceEntities, ArabicType flags);
std::u16string GetBBCodeDisplay2(std::u16string_view text, int baseLevel, ArabicType flags);
std::u16string AddALM(std::u16string_view text);

}  // namespace qel::Bidi
