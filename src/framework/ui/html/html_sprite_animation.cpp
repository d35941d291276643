/*
 * Steps a sprite through the matching names of its atlas by elapsed time.
 */
#include "framework/ui/html/html_sprite_animation.h"

#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <algorithm>
#include <cmath>

namespace qel {

void HtmlSpriteAnimation::Update() {
    auto* sprite = GetSceneObject().GetComponent<WidgetSprite>();
    WidgetAtlas* atlas = sprite ? sprite->GetAtlas() : nullptr;
    if (!atlas) return;
    if (_atlasVersion != atlas->Version() || _frames.empty()) {
        _atlasVersion = atlas->Version();
        _frames.clear();
        for (const WidgetSpriteData& data : atlas->spriteList)
            if (data.name.starts_with(namePrefix)) _frames.push_back(data.name);
        // Text order, so "run10" comes before "run2" unless numbers are padded.
        std::ranges::sort(_frames);
        if (_frames.empty()) return;
    }
    _time += Time::DeltaTime();
    // At 8 frames a second, 1.3 seconds give 10, which among 4 names shows index 2. A rate of 0 or
    // less holds the first.
    const auto frame = framesPerSecond > 0 ? static_cast<size_t>(std::floor(_time * framesPerSecond)) : 0;
    sprite->SetSpriteName(_frames[frame % _frames.size()]);
}

}  // namespace qel
