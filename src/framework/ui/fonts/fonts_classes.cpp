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
    classes.Add<LanguageFont>("LanguageFont")
        .Field<&LanguageFont::language>("language")
        .Field<&LanguageFont::fontNames>("fontNames");
    classes.Add<GameFont>("GameFont")
        .Field<&GameFont::font>("font")
        .Field<&GameFont::languageFonts>("languageFonts");
    classes.Add<LanguageFonts, Component>("LanguageFonts")
        .Field<&LanguageFonts::gameFonts>("gameFonts")
        .Method<[](LanguageFonts& fonts, const std::string& language) {
            Ref<DynamicFont> main;
            fonts.SetupFontNames(language, main);
            return main.Get();
        }>("SetupFontNames", "language");
    classes.Add<FontsManager, Component>("FontsManager")
        .WithoutFactory()
        .Property<&FontsManager::Instance>("Instance")
        .Method<&FontsManager::SetupFontNames>("SetupFontNames", "language")
        .Method<&FontsManager::GetFont>("GetFont")
        .Property<&FontsManager::GetFont>("_font");
    classes.Add<FPSCounter, Component>("FPSCounter")
        .Field<&FPSCounter::FPSLabel>("FPSLabel")
        .Property<&FPSCounter::FrameRate>("_frameRate");
}

}  // namespace qel
