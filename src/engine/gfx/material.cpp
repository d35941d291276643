/*
 * Resolves what a material is drawn with and lets it be copied or blended. A lookup asks the
 * material's own values or tags first, then the shader that DrawnShader picks, which is the error
 * shader when there is no other. A material made by Default holds a shader name instead of a
 * shader and looks it up when it has none.
 */
#include "engine/gfx/material.h"

#include "engine/base/failure.h"
#include "engine/gfx/lifetime.h"

#include <algorithm>

namespace qel {

const ShaderId MainColorId = "_Color", MainTextureId = "_MainTex";

Material::Material(Shader* shader) : _shader(shader) {
    if (shader) SetName(shader->Name());
}

Material& Material::Default(std::string_view shaderName) {
    // The map's nodes never move, so the view of the key kept in _defaultShader stays valid for
    // the material and its copies.
    static std::map<std::string, Ref<Material>, std::less<>> defaults;
    auto found = defaults.find(shaderName);
    if (found == defaults.end()) found = defaults.emplace(shaderName, nullptr).first;
    if (!found->second) {
        found->second = &CreatePermanent<Material>();
        found->second->SetName(found->first);
        found->second->_defaultShader = found->first;
    }
    return *found->second;
}

Shader* Material::FindDefaultShader() const {
    // The result is kept in _shader, so the search runs again only while that is empty.
    return _shader = _defaultShader.empty() ? nullptr : Shader::Find(_defaultShader);
}

Material& Material::BuiltIn(Ref<Material>& kept, std::string_view shaderText) {
    // The text counts only while `kept` is empty; later calls return the kept material whatever
    // text they pass.
    if (!kept) kept = &CreatePermanent<Material>(&CreatePermanent<Shader>(shaderText, "built-in"));
    return *kept;
}

std::string_view Material::GetTag(const std::string& name) const {
    if (const auto own = Tags.find(name); own != Tags.end()) return own->second;
    const auto& tags = DrawnShader().ActiveTechnique().Tags;
    const auto found = tags.find(name);
    return found != tags.end() ? std::string_view(found->second) : std::string_view();
}

bool Material::HasProperty(ShaderId id) const {
    return std::ranges::count(DrawnShader().Source().Properties, id, &ShaderSource::Property::Id) > 0;
}

const ShaderValues::Value* Material::Find(ShaderId id) const {
    return ValueLayers{{&Values, &DrawnShader().Defaults()}}.Find(id);
}

const Shader::Pass& Material::PassAt(int index) const {
    if (index >= 0 && index < std::ssize(Passes())) return Passes()[index];
    // With no working shader any index gets the first pass, so callers need not check for failure.
    if (!_shader || _shader->HasFailed()) return Passes().at(0);
    throw Failure("the shader '{}' has no pass {}", _shader->Name(), index);
}

int Material::FindPass(std::string_view name) const {
    const auto found = std::ranges::find(Passes(), name, &Shader::Pass::Name);
    return found == Passes().end() ? -1 : static_cast<int>(found - Passes().begin());
}

void Material::CopyPropertiesFrom(const Material& other) {
    Values = other.Values;
    Keywords = other.Keywords;
}

void Material::Lerp(const Material& from, const Material& to, float t) {
    // Starting from the defaults lets a value blend even if `from` never set it. The copy also
    // lets `from` be this material.
    ShaderValues start = from.DrawnShader().Defaults();
    for (const ShaderValues::Value& value : from.Values.All()) start.Set(value);
    for (ShaderValues::Value value : start.All()) {
        const ShaderValues::Value* end = to.Find(value.Id);
        // Relies on the order of Kind: Array and the kinds after it cannot be mixed. At t = 0.25,
        // 2 and 6 give 3.
        if (!end || value.Type >= ShaderValues::Kind::Array) continue;
        value.Vector = glm::mix(value.Vector, end->Vector, std::clamp(t, 0.f, 1.f));
        Values.Set(value);
    }
}

Material& Material::Clone() const {
    // Passes _shader as it is, even if empty; the copied default name then finds the shader later.
    Material& copy = Create<Material>(_shader);
    copy.SetName(Name());
    copy.CopyPropertiesFrom(*this);
    copy._defaultShader = _defaultShader;
    copy.Tags = Tags;
    copy.QueueOverride = QueueOverride;
    copy._disabledPasses = _disabledPasses;
    return copy;
}

}  // namespace qel
