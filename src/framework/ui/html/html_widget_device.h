#pragma once

#include "engine/html/html_device.h"
#include "engine/reflect/object.h"
#include "engine/widgets/widget_atlas.h"
#include "framework/resources/loaders/abstract_loader.h"

#include <map>
#include <memory>

namespace qel {

class SceneObject;
class Transform;
class Widget;
struct Color;

/// A font of the rich text: it measures with the toolkit's text layout in the game's main font, and each run
/// it draws becomes a label piece under the rich label.
class HtmlWidgetFont final : public HtmlFont {
public:
    HtmlWidgetFont(std::string face, int32_t size, bool bold, bool italic);

    int32_t LineSpacing() override { return Size; }
    int32_t WhiteSize() override { return whiteSize; }
    HtmlSize Measure(const std::string& text) override;
    void Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& text, bool effectPass,
              HtmlEffect effect, HtmlColor effectColor, int32_t effectAmount, const std::string& link,
              HtmlUserData userData) override;

    int32_t whiteSize = 0;
};

/// An image of the rich text: an atlas's sprite, still or animated, or the clock "#time". It keeps its atlas
/// loaded, and each draw becomes a sprite piece.
class HtmlWidgetImage final : public HtmlImage {
public:
    HtmlWidgetImage(const std::string& source, int32_t framesPerSecond);
    ~HtmlWidgetImage() override { OnRelease(); }

    int32_t Width() override;
    int32_t Height() override;
    void Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& link,
              HtmlUserData userData) override;

    /// Gives back the atlas's reference.
    void OnRelease();

    /// Whether it names an atlas; false for a source without "/" or with a ".." part.
    static bool NamesAtlas(const std::string& source);

    bool isTime = false;
    HtmlFont* timeFont = nullptr;
    Ref<WidgetAtlas> uiAtlas;
    std::string spriteName;
    bool isAnim = false;
    int32_t FPS = -1;

private:
    void LoadAtlas();
    const WidgetSpriteData* Measured();

    std::string _atlasPath;
    AbstractLoader::Pointer _loader;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _released = false;
};

/// Makes and keeps the fonts and images of the rich text, and fills boxes with the white sprite of the common
/// atlas. The rich-text link bridge registers one.
class HtmlWidgetDevice final : public HtmlDevice {
public:
    HtmlFont* LoadFont(const std::string& face, int32_t size, bool bold, bool italic) override;
    HtmlImage* LoadImage(const std::string& source, int32_t framesPerSecond) override;
    void FillRect(HtmlRect rect, HtmlColor color, HtmlUserData userData) override;
    void OnRelease() override;

    std::map<std::string, std::unique_ptr<HtmlWidgetFont>> fonts;
    std::map<std::string, std::unique_ptr<HtmlWidgetImage>> images;

    /// Raised when an image's atlas has arrived after its download, so that rich labels lay out again.
    static void ImageArrived();
};

namespace HtmlPieces {

enum Kind { Sprite = 0, Label = 1 };

/// A piece for a draw under `root`: from the pool of its rich label when it caches, or new. A pooled piece
/// comes back as a new one would be: without link or animation, in the widget's first settings.
SceneObject& Take(Transform& root, Kind kind, const std::string& newName);

Color ToColor(HtmlColor color);

bool IsLabel(const SceneObject& piece);
void SetLabelText(SceneObject& piece, const std::string& text);
/// The widget that a new piece of the kind carries.
void AddWidget(SceneObject& piece, Kind kind);

/// In right-to-left mode, under a rich label that asks for it.
void Mirror(Widget& widget, Transform& root);

/// Makes the piece a link that reports to the root's bridge, or no link for an empty `link`.
void SetLink(SceneObject& piece, const std::string& link, Color color, int32_t width, int32_t height);

}  // namespace HtmlPieces
}  // namespace qel
