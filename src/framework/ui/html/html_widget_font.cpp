#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "framework/ui/fonts/fonts_manager.h"
#include "framework/ui/html/html_widget_device.h"

#include <cmath>

namespace qel {
namespace {

/// The font of every text piece; the game's main font, taken once it exists.
Ref<DynamicFont> truefont;

DynamicFont* TrueFont() {
    if (!truefont) truefont = FontsManager::Instance().GetFont();
    return truefont;
}

WidgetText::Settings MeasuringSettings(const HtmlFont& font, float regionWidth) {
    WidgetText::Settings settings;
    settings.Font = TrueFont();
    settings.FontSize = font.Size;
    settings.Style = font.Bold ? FontStyle::Bold : FontStyle::Normal;
    settings.RegionWidth = regionWidth;
    settings.Encoding = false;
    settings.SpacingX = 0;
    return settings;
}

}  // namespace

HtmlWidgetFont::HtmlWidgetFont(std::string face, int32_t size, bool bold, bool italic)
    : HtmlFont(std::move(face), size, bold, italic) {
    if (!TrueFont()) {
        Log::Error("true font is null");
        return;
    }
    const auto settings = MeasuringSettings(*this, 10);
    WidgetText::Prepare(settings, u".");
    whiteSize = static_cast<int32_t>(WidgetText::CalculatePrintedSize(settings, u".").y) / 5;
}

HtmlSize HtmlWidgetFont::Measure(const std::string& text) {
    if (!TrueFont()) return {};
    const auto settings = MeasuringSettings(*this, 1000000);
    const std::u16string units = Text::ToUtf16(text);
    WidgetText::Prepare(settings, units);
    const Vector2 size = WidgetText::CalculatePrintedSize(settings, units);
    // An even width keeps the piece, which is centred on its rectangle, on whole pixels.
    const float width = static_cast<int32_t>(std::floor(size.x)) % 2 ? size.x + 1 : size.x;
    return {static_cast<int32_t>(width), static_cast<int32_t>(size.y)};
}

void HtmlWidgetFont::Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& text,
                          bool effectPass, HtmlEffect effect, HtmlColor effectColor, int32_t effectAmount,
                          const std::string& link, HtmlUserData userData) {
    // The label draws its own shadow and outline.
    if (effectPass) return;
    auto* root = static_cast<Transform*>(userData);
    if (!root) return Log::Error("Can't draw without root.");
    SceneObject& piece = HtmlPieces::Take(*root, HtmlPieces::Label, id.empty() ? "label" : id);
    piece.GetTransform().SetLocalPosition(Vector3(rect.X + rect.W / 2, -rect.Y - rect.H / 2, 0));
    auto& label = *piece.GetComponent<WidgetLabel>();
    HtmlPieces::Mirror(label, *root);
    // Pieces are laid out and shaped already.
    label.AutoFixArabic = false;
    label.SetOverflow(LabelOverflow::ResizeFreely);
    label.SetPivot(WidgetPivot::Center);
    label.SetSupportEncoding(false);
    label.SetFont(TrueFont());
    label.SetText(text);
    label.SetFontSize(Size);
    label.SetColor(HtmlPieces::ToColor(color));
    label.SetDepth(20);
    label.SetFontStyle(Bold ? FontStyle::Bold : FontStyle::Normal);
    if (effect == HtmlEffect::Shadow) label.SetEffect(LabelEffect::Shadow);
    if (effect == HtmlEffect::Outline) label.SetEffect(LabelEffect::Outline);
    label.SetEffectColor(HtmlPieces::ToColor(effectColor));
    label.SetEffectDistance(Vector2(float(effectAmount), float(effectAmount)));
    label.MakePixelPerfect();
    HtmlPieces::SetLink(piece, link, label.GetColor(), label.GetWidth(), label.GetHeight());
}

namespace HtmlPieces {

bool IsLabel(const SceneObject& piece) {
    return piece.GetComponent<WidgetLabel>() != nullptr;
}

void SetLabelText(SceneObject& piece, const std::string& text) {
    if (auto* label = piece.GetComponent<WidgetLabel>()) label->SetText(text);
}

void AddWidget(SceneObject& piece, Kind kind) {
    if (kind == Label) {
        piece.AddComponent<WidgetLabel>();
    } else {
        piece.AddComponent<WidgetSprite>();
    }
}

}  // namespace HtmlPieces
}  // namespace qel
