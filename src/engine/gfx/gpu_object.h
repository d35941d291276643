#pragma once

#include <cstdint>
#include <utility>

namespace qel {

/// Owns one object of the graphics driver. Making the first one opens the graphics context, so whatever holds
/// these makes them on first use, and a run that never draws never starts the driver.
class GpuObject {
public:
    enum Kind : uint8_t { Texture, Renderbuffer, Framebuffer, Sampler, Buffer, VertexArray, Program };

    GpuObject() = default;
    explicit GpuObject(Kind kind);
    GpuObject(GpuObject&& other) noexcept : _name(std::exchange(other._name, 0)), _kind(other._kind) {}
    GpuObject& operator=(GpuObject other) noexcept {
        std::swap(_name, other._name);
        std::swap(_kind, other._kind);
        return *this;
    }
    ~GpuObject();

    /// The driver's name for it; 0 for none.
    operator unsigned() const { return _name; }

    static int LiveCount();

private:
    unsigned _name = 0;
    Kind _kind = Texture;
};

}  // namespace qel
