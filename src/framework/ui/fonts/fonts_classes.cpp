#include "framework/ui/fonts/fonts_classes.h"

#include "engine/reflect/classes.h"
#include "framework/ui/fonts/fonts_manager.h"
#include "framework/ui/fonts/language_fonts.h"

namespace qel {

void DeclareFontsClasses(Classes& classes) {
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
}

}  // namespace qel
