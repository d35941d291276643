/*
 * Parses shader text at construction and compiles passes into programs on demand, keeping each
 * outcome by pass and keyword choice. Shaders made by FromText enter a list that Find and
 * WarmUpAll walk. Text that does not parse gets the techniques of the built-in error shader, so
 * callers still find at least one technique. Parse and compile faults both end in Report, whose
 * flag WarmUp answers with.
 */
#include "engine/gfx/shader.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/lifetime.h"

#include <algorithm>
#include <ranges>

namespace qel {
namespace {

// This text has to parse, since the fallback for text that does not is Error(), which builds its
// shader from it.
constexpr std::string_view ErrorShader = R"(@shader Hidden/Qel/Error
@pass Error
@cull off
@vertex
void main() { gl_Position = ObjectToClip(inPosition); }
@fragment
void main() { outColor = vec4(1.0, 0.0, 1.0, 1.0); })";

// Entries can turn null; FromText sweeps those out and the walks skip them.
std::vector<Ref<Shader>> shaders;

}  // namespace

PropertyBlock& Shader::GlobalBlock() {
    static const auto globals = std::make_shared<PropertyBlock>();
    return *globals;
}

KeywordSet& Shader::GlobalKeywords() {
    static KeywordSet keywords;
    return keywords;
}

Shader& Shader::FromText(std::string_view text, const std::string& fileName) {
    Shader& shader = Create<Shader>(text, fileName);
    std::erase(shaders, nullptr);
    shaders.emplace_back(&shader);
    return shader;
}

Shader::Shader(std::string_view text, const std::string& fileName, bool isCompute) : _isCompute(isCompute) {
    try {
        _source.Parse(text, fileName);
    } catch (const Failure& failure) {
        // Comes before Report, which prints the name.
        if (_source.Name.empty()) _source.Name = fileName;
        Report(failure);
        // A copy, so that these passes have addresses of their own to serve as keys in _programs.
        _source.Techniques = Error()._source.Techniques;
        if (isCompute) _source.Techniques[0].Passes.clear();
    }
    for (const ShaderSource::Property& property : _source.Properties) {
        if (property.Type == ShaderPropertyType::Color)
            _defaults.SetColor(property.Id, ToColor(property.Value));
        if (property.Type == ShaderPropertyType::Vector) _defaults.SetVector(property.Id, property.Value);
        if (property.Type == ShaderPropertyType::Float) _defaults.SetFloat(property.Id, property.Value.x);
    }
}

void Shader::Report(const std::exception& failure) {
    if (!std::exchange(_hasFailed, true))
        Log::Error(fmt::format("Shader '{}' does not compile: {}", Name(), failure.what()));
}

Shader* Shader::Find(std::string_view name) {
    for (Shader* shader : shaders | std::views::reverse) {
        if (shader && shader->Name() == name) return shader;
    }
    return nullptr;
}

Shader& Shader::Error() {
    static Ref<Shader> kept;
    if (!kept) kept = &CreatePermanent<Shader>(ErrorShader, "built-in");
    return *kept;
}

const Shader::Technique& Shader::ActiveTechnique() const {
    for (const Technique& technique : _source.Techniques) {
        // With techniques of detail 300, 200 and 100 in file order, a limit of 250 picks 200. A
        // limit of 50 allows none and falls through to 100, the last.
        if (technique.Detail <= std::min(MaxDetail, GlobalMaxDetail)) return technique;
    }
    return _source.Techniques.back();
}

const Shader::Technique* Shader::TechniqueTagged(std::string_view tag, std::string_view value) const {
    const Technique* last = nullptr;
    for (const Technique& technique : _source.Techniques) {
        const auto found = technique.Tags.find(tag);
        if (found == technique.Tags.end() || found->second != value) continue;
        last = &technique;
        if (technique.Detail <= std::min(MaxDetail, GlobalMaxDetail)) break;
    }
    return last;
}

bool Shader::WarmUp(const KeywordSet& keywords) {
    for (const Technique& technique : _source.Techniques) {
        for (const Pass& pass : technique.Passes) ProgramFor(pass, keywords);
    }
    return !_hasFailed;
}

void Shader::WarmUpAll() {
    // Walks a copy, so a change to the list while compiling cannot invalidate the loop.
    for (Shader* shader : std::vector(shaders)) {
        if (shader) shader->WarmUp();
    }
}

// The key is the address of `pass`, so it must be one of this shader's own. The result points into
// the map and holds until OnEnd clears it.
const Program* Shader::ProgramFor(const Pass& pass, const KeywordSet& keywords) {
    uint64_t choice = 0;
    // Bit i stands for the pass's i-th keyword: with the first and third of three on, choice is 5.
    // Keywords the pass does not list change nothing, so such sets share one program.
    for (size_t i = 0; i < pass.Keywords.size(); ++i)
        choice |= uint64_t{keywords.Has(pass.Keywords[i]) || GlobalKeywords().Has(pass.Keywords[i])} << i;
    auto found = _programs.find({&pass, choice});
    if (found == _programs.end()) {
        GraphicsDevice::Get();  // A missing driver is not the shader's fault.
        // Stays empty when the constructor throws and is stored even so, which keeps a broken
        // choice from being compiled again at each draw.
        std::optional<Program> program;
        try {
            program.emplace(_source, pass, choice, _isCompute);
        } catch (const Failure& failure) {
            Report(failure);
        }
        found = _programs.emplace(std::pair(&pass, choice), std::move(program)).first;
    }
    return found->second ? &*found->second : nullptr;
}

}  // namespace qel
