/*
 * Stores shader values in a vector sorted by id, so that reads and writes are binary searches.
 * Setters go through Place, which finds or makes the entry and sets its kind, and then fill in the
 * matching field. KeywordSet is a plain list searched from the front.
 */
#include "engine/gfx/shader_values.h"

#include "engine/gfx/compute.h"
#include "engine/gfx/texture.h"

#include <algorithm>

namespace qel {

Texture* ShaderValues::Value::AsTexture() const {
    return Type == Kind::Texture ? static_cast<Texture*>(Resource.Get()) : nullptr;
}

ComputeBuffer* ShaderValues::Value::AsBuffer() const {
    return Type == Kind::Buffer ? static_cast<ComputeBuffer*>(Resource.Get()) : nullptr;
}

// Inserts at the position lower_bound gives, which keeps the order that each search relies on. An
// insertion may move the entries, so references and pointers from Find do not outlast it.
ShaderValues::Value& ShaderValues::Place(ShaderId id, Kind kind) {
    auto place = std::ranges::lower_bound(_values, id, {}, &Value::Id);
    if (place == _values.end() || place->Id != id) place = _values.insert(place, {id, kind});
    // A change of kind resets the entry, so no array or resource of the old kind lingers. With the
    // same kind the array keeps its storage for reuse.
    if (place->Type != kind) *place = {id, kind};
    return *place;
}

void ShaderValues::SetTexture(ShaderId id, Texture* texture) {
    Place(id, Kind::Texture).Resource = texture;
}

void ShaderValues::SetBuffer(ShaderId id, ComputeBuffer* buffer) {
    Place(id, Kind::Buffer).Resource = buffer;
}

void ShaderValues::Remove(ShaderId id) {
    const auto place = std::ranges::lower_bound(_values, id, {}, &Value::Id);
    if (place != _values.end() && place->Id == id) _values.erase(place);
}

const ShaderValues::Value* ShaderValues::Find(ShaderId id) const {
    const auto place = std::ranges::lower_bound(_values, id, {}, &Value::Id);
    return place != _values.end() && place->Id == id ? &*place : nullptr;
}

Vector4 ShaderValues::GetVector(ShaderId id) const {
    const Value* value = Find(id);
    return value ? value->Vector : Vector4();
}

Texture* ShaderValues::GetTexture(ShaderId id) const {
    const Value* value = Find(id);
    return value ? value->AsTexture() : nullptr;
}

void KeywordSet::Set(ShaderId keyword, bool on) {
    if (!on)
        std::erase(_keywords, keyword);
    else if (!Has(keyword))
        _keywords.push_back(keyword);
}

bool KeywordSet::Has(ShaderId keyword) const {
    return std::ranges::find(_keywords, keyword) != _keywords.end();
}

}  // namespace qel
