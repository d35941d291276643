#pragma once

#include "engine/widgets/text/dynamic_font.h"
#include "engine/world/component.h"

namespace qel {

/// The process's font manager, on a scene object of its own that outlives scene changes. Main thread only.
class FontsManager final : public Component {
public:
    static constexpr char TemplatePath[] = "Fonts/Common/LanguageFonts";

    /// Makes the manager when there is none.
    static FontsManager& Instance();

    /// Sets the game fonts' fallbacks for the language from the packaged template, and takes its first font
    /// as the main one. A missing template leaves no main font, with the loader's error in the log. The
    /// instance of the template is kept inactive until the next call, since it holds the fonts' loader.
    void SetupFontNames(const std::string& language);

    /// The main game font; none before the set-up, or for an empty language.
    DynamicFont* GetFont() const { return _font.Get(); }

    /// The set-up for the game language and the warm-up of the main font with 4,000 CJK ideographs, so that
    /// the first Chinese text needs no rasterising. The core's run calls it.
    static void InitFontTexture();

    /// The warm-up text: a run of simplified forms, then traditional ones; 2,684 distinct characters.
    static std::string_view WarmUpText();

private:
    static inline Ref<FontsManager> _instance;
    Ref<DynamicFont> _font;
    Ref<SceneObject> _fonts;  ///< The template's instance, which keeps the fonts loaded.
};

}  // namespace qel
