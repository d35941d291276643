/*
 * Walks the game fonts once, matching language codes exactly and setting the fallbacks in place.
 */
#include "framework/ui/fonts/language_fonts.h"

namespace qel {

void LanguageFonts::SetupFontNames(const std::string& language, Ref<DynamicFont>& mainFont) {
    mainFont = nullptr;
    if (language.empty()) return;
    for (size_t i = 0; i < gameFonts.size(); ++i) {
        GameFont& game = gameFonts[i];
        for (const LanguageFont& entry : game.languageFonts) {
            if (entry.language != language) continue;
            if (game.font) game.font->SetFallbackNames(entry.fontNames);
            break;
        }
        // Outside the search, so the first font is main even without an entry for the language.
        if (i == 0) mainFont = game.font;
    }
}

}  // namespace qel
