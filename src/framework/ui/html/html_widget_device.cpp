/*
 * Serves the rich-text engine with fonts, images and filled boxes. Fonts and images are made on
 * first request and stay owned by the maps, so callers get plain pointers that they must not
 * delete. The user data of a draw is the rich label's Transform, under which the piece is placed.
 */
#include "framework/ui/html/html_widget_device.h"

#include "engine/base/log.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/widgets/widget_attach_calls.h"

#include <fmt/format.h>

namespace qel {

HtmlFont* HtmlWidgetDevice::LoadFont(const std::string& face, int32_t size, bool bold, bool italic) {
    // Bold "Arial" at 20 has the key "Arial20b".
    auto& font = fonts[fmt::format("{}{}{}{}", face, size, bold ? "b" : "", italic ? "i" : "")];
    if (!font) font = std::make_unique<HtmlWidgetFont>(face, size, bold, italic);
    return font.get();
}

HtmlImage* HtmlWidgetDevice::LoadImage(const std::string& source, int32_t framesPerSecond) {
    auto& image = images[source];
    if (!image) image = std::make_unique<HtmlWidgetImage>(source, framesPerSecond);
    return image.get();
}

void HtmlWidgetDevice::FillRect(HtmlRect rect, HtmlColor color, HtmlUserData userData) {
    auto* root = static_cast<Transform*>(userData);
    if (!root) return Log::Error("Can't draw without root.");
    SceneObject& piece = HtmlPieces::Take(*root, HtmlPieces::Sprite, "image");
    // Two pixels lower than text and images of the same rectangle.
    piece.GetTransform().SetLocalPosition(Vector3(rect.X + rect.W / 2, -2 - rect.Y - rect.H / 2, -1));
    auto& sprite = *piece.GetComponent<WidgetSprite>();
    // The position set above is the rectangle's middle: X 10, Y 20, W 100, H 30 give x 60 and y
    // -37.
    sprite.SetPivot(WidgetPivot::Center);
    ResCache::SetUISprite(&sprite, "Atlases/CommonUI/CommonUI", "bg_white");
    sprite.SetDimensions(rect.W, rect.H);
    sprite.SetDepth(2);
    sprite.SetColor(HtmlPieces::ToColor(color));
    sprite.MakePixelPerfect();
    // MakePixelPerfect can change the size, so the rectangle's is set again.
    sprite.SetDimensions(rect.W, rect.H);
}

void HtmlWidgetDevice::OnRelease() {
    for (auto& [key, font] : fonts) font->OnRelease();
    // The destructor of an image calls its OnRelease too, so that must bear a second call.
    for (auto& [source, image] : images) image->OnRelease();
}

void HtmlWidgetDevice::ImageArrived() {
    HtmlRichLabel::ExecuteAll();
}

}  // namespace qel
