#include "framework/ui/fonts/fonts_manager.h"

#include "engine/base/log.h"
#include "engine/world/scene_object.h"
#include "framework/core/language.h"
#include "framework/resources/attach/object_calls.h"
#include "framework/ui/fonts/language_fonts.h"

namespace qel {

FontsManager& FontsManager::Instance() {
    if (!_instance) {
        SceneObject& holder = SceneObject::Create("FontsManager");
        holder.KeepAcrossScenes();
        _instance = &holder.AddComponent<FontsManager>();
    }
    return *_instance;
}

void FontsManager::SetupFontNames(const std::string& language) {
    SceneObject* instance = ResCache::AddSceneObject(&GetSceneObject(), TemplatePath);
    if (instance) {
        if (auto* fonts = instance->GetComponent<LanguageFonts>()) {
            fonts->SetupFontNames(language, _font);
        } else {
            Log::Error(fmt::format("'{}' has no LanguageFonts", TemplatePath));
            _font = nullptr;
        }
    } else {
        _font = nullptr;
    }
    // The instance holds the loader of the fonts that it names: without it, trimming the unused loaders would
    // end the main font under every label that shows it. So the last one stays, asleep, until the next.
    if (SceneObject* previous = _fonts.Get()) DestroyNow(previous);
    _fonts = instance;
    if (instance) instance->SetActive(false);
}

std::string_view FontsManager::WarmUpText() {
    static constexpr std::string_view text =
#include "fonts/warm_up.txt.inc"
        ;
    return text;
}

void FontsManager::InitFontTexture() {
    FontsManager& manager = Instance();
    manager.SetupFontNames(QelUtils::GetGameLang());
    if (DynamicFont* font = manager.GetFont()) font->RequestCharactersInTexture(std::string(WarmUpText()));
}

}  // namespace qel
