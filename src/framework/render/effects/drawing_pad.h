#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/pixel_texture.h"

namespace qel {

/// Gives chosen materials a field of view of their own: the two scale terms of that projection, with the
/// camera's aspect and clip planes, and a blend weight. Written when the component is enabled or starts.
class CustomProjMatrixBuilder final : public Component {
public:
    struct CustomFOVProperty {
        float CustomFOVWeight = 0;
        float CustomFOV = 0;  ///< Vertical, in degrees.
        std::vector<Ref<Material>> TargetMaterials;
    };

    Ref<Camera> SourceCamera;
    std::vector<CustomFOVProperty> CustomFOVPropList;

    void SetCustomFOVToMaterials();

private:
    void OnEnable() override { SetCustomFOVToMaterials(); }
    void Start() override { SetCustomFOVToMaterials(); }
};

/// A pad that one finger paints black on white. It counts the painted pixels, stops once their share reaches
/// `maxPercent`, and keeps its picture in "Tmp/tex_brush" of the persistent data directory: the texture's raw
/// data, rows from the bottom, without a header.
class Brush final : public Component {
public:
    float rapid = 18;  ///< The stroke's radius, in texture pixels.
    Ref<Texture2D> tex;
    Vector2 standardSize{1080, 1560};  ///< The texture gets half of it.
    Vector2 texSize{1080, 1560};       ///< On a screen counted as 1080 wide.
    Vector2 offset{0, 54};             ///< From the screen's centre.
    Vector3 mousePos{0, 0, 0}, lastPos{0, 0, 0};
    bool drawOver = true;  ///< The next touch starts a new stroke.
    float dis = 0;
    std::vector<Color> colors;
    int32_t blackCount = 0;
    std::string texData;
    bool inited = false;
    float maxPercent = 0;  ///< Nothing is painted until a script sets it.
    bool touchEnabled = true;
    Ref<Camera> camera;
    Color white{1, 1, 1, 1}, black{0, 0, 0, 1};

    static constexpr std::string_view SavedFile = "Tmp/tex_brush";

    /// Once there is a texture: sizes it, and takes the saved picture when there is one of its size.
    void Init();

    /// Throws without a texture.
    void Save();

    /// These two throw before Init has prepared the pixels.
    void Clear();
    void DrawTex(Vector3 mouPos, Vector3 lastPos);

    /// The texture pixel under a screen pixel.
    Vector2 FixPosition(Vector2 position) const;
    float GetPercent() const;

private:
    void Start() override { Init(); }
    void Update() override;
    bool InRange(Vector2 start, Vector2 end, Vector2 pos);
    void RequirePixels(const char* operation) const;
    void Upload();
};

/// Writes rectangles of colours into a texture of its own.
class RangeTexture {
public:
    Ref<Texture2D> tex;
    std::vector<Color> colors;

    /// A new RGBA32 texture, or the one it has at that size, cleared to transparent black.
    void CreateTex(int width, int height);
    void CreateColors(int num) { colors.assign(size_t(std::max(num, 0)), Color{0, 0, 0, 0}); }
    void AddColor(int index, Color color);

    /// The w x h block of `colors`, rows of w, with its corner at (x, y) and clipped to the texture. Keeps the
    /// texture's pixel wherever the colour is transparent black.
    void SetPixels(int x, int y, int w, int h);
};

}  // namespace qel
