/*
 * Holds three small drawing helpers: one writes a field of view into materials, one lets a finger
 * paint on a texture, and one copies blocks of colours into a texture. The painting pad keeps its
 * pixels in `colors`, changes them there and then uploads the whole picture, so Init has to fill
 * that array before Clear or DrawTex may run. A touch goes from Update through FixPosition to
 * DrawTex, which tests pixels with InRange. `blackCount` follows the array and decides when
 * painting stops.
 */
#include "framework/render/effects/drawing_pad.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/host/screen.h"
#include "engine/world/input.h"
#include "framework/core/file_utils.h"
#include "framework/render/graphics_manager.h"

namespace qel {

void CustomProjMatrixBuilder::SetCustomFOVToMaterials() {
    // Without a camera the materials keep what they have; empty slots in a list are skipped.
    if (!SourceCamera) return;
    for (const CustomFOVProperty& property : CustomFOVPropList) {
        for (Material* material : property.TargetMaterials) {
            if (material)
                GraphicsManager::SetCustomFOVToOneMaterial(material, SourceCamera, property.CustomFOVWeight,
                                                           property.CustomFOV);
        }
    }
}

void Brush::Init() {
    // Without a texture it may be tried again once there is one.
    if (inited || !tex) return;
    inited = true;
    // The default 1080 x 1560 gives a texture of 540 x 780.
    tex->Resize(int(standardSize.x) / 2, int(standardSize.y) / 2, tex->Format(), false);
    if (FileUtils::IsFileInData(std::string(SavedFile))) {
        // A file that cannot be read becomes an empty string, fails the size test and is left out
        // with the same warning.
        std::string saved = FileUtils::ReadFileBytesInData(std::string(SavedFile)).value_or("");
        // A picture of another size or format is not this pad's.
        if (saved.size() == tex->RawData().size())
            texData = std::move(saved);
        else
            Log::Warning("the drawing pad's saved picture does not fit its texture, and is left out");
    }
    if (!texData.empty()) {
        tex->LoadRawData(texData);
        tex->Apply();
        // The pixels are read back so that later strokes build on the loaded picture.
        colors = tex->GetPixels(tex->Area());
    } else {
        colors.assign(size_t(tex->Width()) * tex->Height(), white);
        Upload();
        texData = tex->RawData();
    }
    // The count is not saved, so it is taken again from the picture, with red below one half
    // meaning painted.
    blackCount = int32_t(std::ranges::count_if(colors, [](const Color& color) { return color.r < 0.5f; }));
}

void Brush::Save() {
    if (!tex) throw Failure("the drawing pad '{}' has no texture to save", GetSceneObject().Name());
    texData = tex->RawData();
    FileUtils::WriteFileBytes(std::string(SavedFile), texData);
}

void Brush::RequirePixels(const char* operation) const {
    // Callers check `tex` first, since it is dereferenced here. Before Init the array is empty and
    // cannot match.
    if (colors.size() != size_t(tex->Width()) * tex->Height())
        throw Failure("the drawing pad '{}' cannot {} before Init", GetSceneObject().Name(), operation);
}

void Brush::Upload() {
    tex->SetPixels(tex->Area(), colors);
    tex->Apply();
}

void Brush::Clear() {
    if (!tex) return;
    RequirePixels("be cleared");
    std::ranges::fill(colors, white);
    Upload();
    // Only the copy in memory is renewed; the saved file keeps the old picture until Save.
    texData = tex->RawData();
    blackCount = 0;
}

Vector2 Brush::FixPosition(Vector2 position) const {
    const float width = float(Screen::Width()), height = float(Screen::Height());
    // Scales the screen to 1080 wide, then subtracts the pad's lower left corner. With the
    // defaults on a 1080 x 1920 screen, (540, 1014) loses (0, 234) and becomes (540, 780), which
    // halves to (270, 390), the middle of the texture. Points off the pad are not clipped here.
    const float s = 1080 / width;
    float x = s * position.x - (offset.x + (1080 - texSize.x) * 0.5f);
    float y = s * position.y - (offset.y + (height * 1080 / width - texSize.y) * 0.5f);
    x = standardSize.x * x / texSize.x;
    y = standardSize.y * y / texSize.y;
    return {x * 0.5f, y * 0.5f};
}

float Brush::GetPercent() const {
    // A fraction, not a percentage: 42120 painted pixels of 540 x 780 give 0.1.
    return float(blackCount) / (standardSize.x * 0.5f * standardSize.y * 0.5f);
}

// Tests a band with round ends: the circle at the start, the strip between, then the circle at the
// end. From (100, 100) to (140, 100) with radius 18, the pixel (120, 110) lies 10 off the line, so
// `dis` is 100 / 324 and it is inside. When both ends coincide, the direction is zero, the strip
// is empty and the end's circle alone decides, which gives a dot.
bool Brush::InRange(Vector2 start, Vector2 end, Vector2 pos) {
    const Vector2 along = end - start;
    const Vector2 d = glm::length(along) > 0 ? glm::normalize(along) : Vector2(0);
    const Vector2 v = pos - start;
    const float c = glm::dot(d, v), radius2 = rapid * rapid;
    dis = glm::dot(v, v) / radius2;
    if (c < 0 && dis < 1) return true;
    const bool within = c >= 0 && c * c < glm::dot(along, along);
    const Vector2 across = v - d * c;
    dis = glm::dot(across, across) / radius2;
    if (within && dis < 1) return true;
    const Vector2 fromEnd = pos - end;
    dis = glm::dot(fromEnd, fromEnd) / radius2;
    return dis < 1;
}

void Brush::DrawTex(Vector3 mouPos, Vector3 last) {
    // The limit is tested before the stroke, so the last stroke may carry the share past it.
    if (!tex || GetPercent() >= maxPercent) return;
    RequirePixels("paint");
    // Kept inside the texture, which an odd reference size leaves a pixel short of half of it.
    const int width = tex->Width(), height = tex->Height();
    // The stroke's bounding box, widened by the radius; the upper bounds are exclusive.
    const int x0 = std::max(0, int(std::min(mouPos.x, last.x) - rapid));
    const int x1 = std::min({int(standardSize.x * 0.5f), int(std::max(mouPos.x, last.x) + rapid), width});
    const int y0 = std::max(0, int(std::min(mouPos.y, last.y) - rapid));
    const int y1 = std::min({int(standardSize.y * 0.5f), int(std::max(mouPos.y, last.y) + rapid), height});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            dis = 0;
            if (!InRange({last.x, last.y}, {mouPos.x, mouPos.y}, {float(x), float(y)})) continue;
            Color& pixel = colors[size_t(x) + size_t(y) * width];
            // Only a pixel that is still light adds to the count, so crossing strokes are not
            // counted twice.
            if (pixel.r > 0.5f) ++blackCount;
            pixel = black;
        }
    }
    Upload();
}

void Brush::Update() {
    const std::vector<Touch>& touches = Input::Current().Touches;
    if (!touchEnabled || touches.empty()) return;
    const Touch& touch = touches.front();
    if (touch.Phase == TouchPhase::Began || touch.Phase == TouchPhase::Moved) {
        const Vector2 p = FixPosition(touch.Position);
        mousePos = {p.x, p.y, 0};
        // A new stroke starts at its own point and so begins with a dot, not a line from the
        // previous one.
        if (std::exchange(drawOver, false)) lastPos = mousePos;
        DrawTex(mousePos, lastPos);
        lastPos = mousePos;
    }
    // A cancelled touch ends its stroke too, or the next one would join it with a line.
    if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) drawOver = true;
}

void RangeTexture::CreateTex(int width, int height) {
    if (!tex) {
        tex = &Create<Texture2D>(width, height, TextureFormat::RGBA32, false);
    } else {
        tex->Resize(width, height, TextureFormat::RGBA32, false);
    }
    tex->SetPixels(tex->Area(), std::vector<Color>(size_t(tex->Width()) * tex->Height(), Color{0, 0, 0, 0}));
    tex->Apply();
}

void RangeTexture::AddColor(int index, Color color) {
    // The array does not grow here; CreateColors sets its size first, and indices outside it are
    // ignored.
    if (index >= 0 && size_t(index) < colors.size()) colors[size_t(index)] = color;
}

void RangeTexture::SetPixels(int x, int y, int w, int h) {
    if (!tex) return;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            // With w = 3, row 1 and column 2 read colour 5. The index counts clipped pixels too,
            // so a block hanging over an edge keeps its layout.
            const size_t index = size_t(row) * w + column;
            const int tx = x + column, ty = y + row;
            if (index >= colors.size() || tx < 0 || ty < 0 || tx >= tex->Width() || ty >= tex->Height())
                continue;
            const Color& color = colors[index];
            if (color != Color{0, 0, 0, 0}) tex->SetPixel(tx, ty, color);
        }
    }
    tex->Apply();
}

}  // namespace qel
