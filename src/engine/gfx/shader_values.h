#pragma once

#include "engine/gfx/geometry.h"
#include "engine/gfx/shader_id.h"
#include "engine/reflect/object.h"

#include <span>

namespace qel {

class ComputeBuffer;
class Texture;

/// Named values for shaders: those of a material, of a property block, or the global ones. Setting a name
/// again replaces its value and allocates nothing. What is not set reads as zero or null.
class ShaderValues {
public:
    enum class Kind : uint8_t { Float, Vector, Color, Array, Texture, Buffer };

    struct Value {
        ShaderId Id;
        Kind Type = Kind::Float;
        Vector4 Vector;
        std::vector<float> Array;  ///< Also for a matrix.
        Ref<Object> Resource;

        std::span<const float> Numbers() const {
            return Type == Kind::Array ? std::span(Array) : std::span(&Vector.x, 4);
        }
        Texture* AsTexture() const;
        ComputeBuffer* AsBuffer() const;
        bool operator==(const Value&) const = default;
    };

    void SetFloat(ShaderId id, float value) { Place(id, Kind::Float).Vector.x = value; }
    void SetVector(ShaderId id, Vector4 value) { Place(id, Kind::Vector).Vector = value; }
    void SetColor(ShaderId id, Color value) { Place(id, Kind::Color).Vector = ToVector(value); }
    void SetMatrix(ShaderId id, const Matrix4x4& value) { SetArray<Matrix4x4>(id, {&value, 1}); }
    void SetTexture(ShaderId id, Texture* texture);
    void SetBuffer(ShaderId id, ComputeBuffer* buffer);

    /// Of floats, vectors, colours or matrices.
    template <class T>
    void SetArray(ShaderId id, std::span<const T> values) {
        const auto* numbers = reinterpret_cast<const float*>(values.data());
        Place(id, Kind::Array).Array.assign(numbers, numbers + values.size_bytes() / sizeof(float));
    }

    /// Replaces or adds `value`.
    void Set(const Value& value) { Place(value.Id, value.Type) = value; }

    /// So that the name is read from the next source again.
    void Remove(ShaderId id);

    const Value* Find(ShaderId id) const;
    float GetFloat(ShaderId id) const { return GetVector(id).x; }
    Vector4 GetVector(ShaderId id) const;
    Texture* GetTexture(ShaderId id) const;

    /// Ordered by id.
    const std::vector<Value>& All() const { return _values; }
    bool IsEmpty() const { return _values.empty(); }
    void Clear() { _values.clear(); }
    bool operator==(const ShaderValues&) const = default;

private:
    Value& Place(ShaderId id, Kind kind);

    std::vector<Value> _values;
};

/// The switched-on keywords of a material, or the global ones.
class KeywordSet {
public:
    void Set(ShaderId keyword, bool on);
    bool Has(ShaderId keyword) const;
    const std::vector<ShaderId>& All() const { return _keywords; }

private:
    std::vector<ShaderId> _keywords;
};

/// Values for one renderer or draw that take the place of its material's. A script's handle on a
/// ShaderValues.
class PropertyBlock final : public Shared {
public:
    ShaderValues Values;
};

}  // namespace qel
