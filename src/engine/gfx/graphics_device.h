#pragma once

#include "engine/gfx/texture_format.h"

#include <string>

namespace qel {

/// What the graphics driver can do.
struct GraphicsDevice {
    std::string Name, Vendor, Version;
    int MaxTextureSize = 0;
    int MaxSamples = 1;
    float MaxAnisotropy = 1;
    bool RendersToFloats = false;
    bool FiltersFloats = false;  ///< Textures of 32-bit floats.
    bool HasBlockCompression = false;

    /// Opens the graphics context and describes it to SystemInfo. Throws when there is no driver.
    static const GraphicsDevice& Get();

    bool CanRenderTo(TextureFormat format) const;
    bool HasExtension(std::string_view name) const;

    /// The driver's oldest error code since the last call; 0 for none.
    unsigned TakeError() const;
};

}  // namespace qel
