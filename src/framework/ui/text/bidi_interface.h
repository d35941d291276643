#pragma once

#include "engine/widgets/arabic_type.h"

#include <string>
#include <string_view>

/// Turns text in logical order into what a label, which prints from left to right, has to show. A level is 0
/// for left to right and 1 for right to left; a base level of 2 lets the text decide. A text that cannot be
/// reordered comes back unchanged, with a message in the log. Usable from any thread.
namespace qel::Bidi::BidiInterface {

/// The direction of the first strong character, or 0 without one.
int GetBaseLevel(std::string_view text);

/// The same, passing over bracket tags.
int GetBBCodeBaseLevel(std::string_view text);

/// The same, passing over HTML tags, "&lt;", "&gt;" and "&nbsp;".
int GetHtmlBaseLevel(std::string_view text);

/// Shapes, reorders and mirrors each line, and drops diacritics and direction controls. With
/// `replaceEntities`,
/// "&RLI;" and its like stand for those controls, and carriage returns are dropped.
std::string GetDisplay(std::string_view text, int baseLevel = 2, bool replaceEntities = false,
                       ArabicType flags = ArabicType::None);

/// The same with entities replaced and each bracket tag kept in one piece. Tags move with their text, but each
/// pair still opens before it closes when read from the left, and each line carries the markup open on it.
std::string GetBBCodeDisplay(std::string_view text, int baseLevel = 2, ArabicType flags = ArabicType::None);

/// Inserts marks that make numbers and Latin runs behave as they do after an Arabic letter. The two display
/// operations take them out again.
std::string AddALM(std::string_view text);

}  // namespace qel::Bidi::BidiInterface
