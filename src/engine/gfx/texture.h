#pragma once

#include "engine/gfx/gpu_object.h"
#include "engine/gfx/texture_format.h"
#include "engine/reflect/object.h"

#include <optional>

namespace qel {

enum class TextureWrap { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

/// What shaders sample. Rows run from the bottom up. Colours are display values throughout: no texture is
/// converted when it is sampled or drawn into.
class Texture : public Object {
public:
    static constexpr int MaxSize = 16384;
    static constexpr int ScratchUnit = 31;  ///< For work on a texture that no shader samples from there.

    TextureWrap Wrap = TextureWrap::Repeat;
    FilterMode Filter = FilterMode::Bilinear;
    int Anisotropy = 1;  ///< 0 keeps it off even where the quality level forces it on.
    float MipBias = 0;   ///< Reaches shaders as <name>_MipBias.

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    bool HasMipmaps() const { return _hasMipmaps; }
    int MipCount() const;

    /// Bytes on the graphics device, which are taken on first use; of this texture and of all.
    int64_t MemorySize() const { return _memorySize; }
    static int64_t TotalMemorySize();

    /// Brings it up to date on the device and binds it to a texture unit. Gives the driver's name for it.
    unsigned Bind(int unit);

    ~Texture() override { SetMemorySize(0); }

protected:
    explicit Texture(bool isCube = false) : _isCube(isCube) {}

    /// Throws for a side outside 1 to MaxSize, or too many bytes. Gives up what the device holds.
    void SetShape(int width, int height, TextureFormat format, bool hasMipmaps);

    /// Makes the storage when there is none and refreshes what is stale, leaving the texture bound.
    virtual void Refresh() = 0;
    virtual void Release();
    void OnEnd() override { Release(); }

    /// Makes and binds empty storage, less the `skipped` finest levels.
    void Allocate(unsigned glStorage, int bitsPerPixel, int skipped = 0);
    void SetMemorySize(int64_t bytes);
    unsigned BindingPoint() const;

    GpuObject _storage;

private:
    struct Sampling {
        TextureWrap Wrap;
        FilterMode Filter;
        float Anisotropy;
        bool operator==(const Sampling&) const = default;
    };

    void ApplySampling();

    int _width = 1, _height = 1;
    TextureFormat _format = TextureFormat::RGBA32;
    bool _hasMipmaps = false;
    bool _isCube;
    int64_t _memorySize = 0;
    std::optional<Sampling> _applied;
};

}  // namespace qel
