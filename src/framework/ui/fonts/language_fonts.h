#pragma once

#include "engine/widgets/text/dynamic_font.h"
#include "engine/world/component.h"

namespace qel {

/// The system families that a game font falls back on for one game language.
struct LanguageFont {
    std::string language;  ///< A game language code, such as "zh_cn".
    std::vector<std::string> fontNames;
};

/// A font of the game and its fallbacks per language.
struct GameFont {
    Ref<DynamicFont> font;
    std::vector<LanguageFont> languageFonts;
};

/// The game's fonts, on the packaged template "Fonts/Common/LanguageFonts", which the game may override.
class LanguageFonts final : public Component {
public:
    std::vector<GameFont> gameFonts;

    /// Gives each game font the fallbacks listed for the language (none are changed for a language without
    /// an entry) and makes the first the main font. An empty language leaves the main font none.
    void SetupFontNames(const std::string& language, Ref<DynamicFont>& mainFont);
};

}  // namespace qel
