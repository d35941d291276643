#include "framework/ui/fonts/fonts_classes.h"

#include "engine/base/text.h"
#include "engine/reflect/classes.h"
#include "engine/widgets/text/widget_label.h"
#include "framework/ui/fonts/fonts_manager.h"
#include "framework/ui/fonts/fps_counter.h"
#include "framework/ui/fonts/language_fonts.h"

#include <charconv>

namespace qel {
namespace {

/// The flags are written as numbers joined by "|"; what is no number is passed over.
void SetUILabelArabic(WidgetLabel& label, const std::string& flags) {
    int sum = 0;
    for (const std::string_view part : Text::Split(flags, "|")) {
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error == std::errc() && end == part.data() + part.size()) sum += value;
    }
    label.arabicType = static_cast<ArabicType>(sum);
}

}  // namespace

void DeclareFontsClasses(Classes& classes) {
    classes.Static("QelUtils").Function<&SetUILabelArabic>("SetUILabelArabic", "label", "flags");
    // The packaged font list, which only the fonts manager applies; scripts reach the manager alone.
    classes.Add<LanguageFont>("LanguageFont")
        .WithoutGlobal()
        .Stored<&LanguageFont::language>("language")
        .Stored<&LanguageFont::fontNames>("fontNames");
    classes.Add<GameFont>("GameFont")
        .WithoutGlobal()
        .Stored<&GameFont::font>("font")
        .Stored<&GameFont::languageFonts>("languageFonts");
    classes.Add<LanguageFonts, Component>("LanguageFonts")
        .WithoutGlobal()
        .Stored<&LanguageFonts::gameFonts>("gameFonts");
    classes.Add<FontsManager, Component>("FontsManager")
        .WithoutFactory()
        .Property<&FontsManager::Instance>("Instance")
        .Method<&FontsManager::SetupFontNames>("SetupFontNames", "language")
        .Method<&FontsManager::GetFont>("GetFont")
        .Property<&FontsManager::GetFont>("_font");
    // The start scene's counter, which the five-finger gesture shows and hides.
    classes.Add<FPSCounter, Component>("FPSCounter")
        .WithoutGlobal()
        .Stored<&FPSCounter::FPSLabel>("FPSLabel");
}

}  // namespace qel
