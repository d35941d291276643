/*
 * Parses shader text line by line into techniques and passes. Lines that start with @ are
 * directives, which change the current technique or pass, and other lines are appended to the
 * current pass's code. Parse hands the text to a Parser, which first reads the "core" include and
 * then the file, recursing through ReadInclude and ReadFile. Opening a technique or pass saves or
 * restores the enclosing scope and stores the finished one. Failures are thrown with the place of
 * the line being read.
 */
#include "engine/gfx/shader_source.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace qel {
namespace {

using Words = std::span<const std::string_view>;
using Slot = RenderState::Slot;

// A set of keywords is packed into a 64-bit number, one bit per keyword, when a program is chosen.
constexpr size_t MaxKeywords = 64;
// Also ends the recursion of an include that includes itself.
constexpr int MaxIncludeDepth = 8;

// A word stands for its position in its list.
constexpr std::string_view CullWords[] = {"off", "front", "back"};
// These lists are ordered by value: a word is stored as its index, so inserting or moving one
// changes what existing shaders mean. "less-equal" is 4, for example.
constexpr std::string_view SwitchWords[] = {"off", "on"};
constexpr std::string_view CompareWords[] = {"off",     "never",     "less",          "equal", "less-equal",
                                             "greater", "not-equal", "greater-equal", "always"};
constexpr std::string_view FactorWords[] = {"zero",
                                            "one",
                                            "dst-color",
                                            "src-color",
                                            "one-minus-dst-color",
                                            "src-alpha",
                                            "one-minus-src-color",
                                            "dst-alpha",
                                            "one-minus-dst-alpha",
                                            "src-alpha-saturate",
                                            "one-minus-src-alpha"};
constexpr std::string_view BlendWords[] = {"add", "subtract", "reverse-subtract", "min", "max"};
constexpr std::string_view StencilWords[] = {"keep",      "zero",   "replace",        "increment",
                                             "decrement", "invert", "increment-wrap", "decrement-wrap"};
// Must keep the order of ShaderPropertyType, to which the index is cast.
constexpr std::string_view TypeWords[] = {"color", "vector", "float", "texture", "cubemap"};

/// A directive whose arguments fill consecutive slots of the render state.
struct StateDirective {
    std::string_view Name;
    // Argument i goes to slot First + i, so the order of the Slot enumeration matters here.
    Slot First;
    size_t Required;
    // One word list for each argument, and their count is the most that are accepted. An empty
    // list means that only a number or a [property] will do.
    std::vector<Words> Arguments;
};

const std::vector<StateDirective>& StateDirectives() {
    static const std::vector<StateDirective> directives = {
        {"cull", Slot::Cull, 1, {CullWords}},
        {"ztest", Slot::DepthTest, 1, {CompareWords}},
        {"zwrite", Slot::DepthWrite, 1, {SwitchWords}},
        {"blend", Slot::BlendSource, 2, {FactorWords, FactorWords, FactorWords, FactorWords}},
        {"blendop", Slot::BlendOperation, 1, {BlendWords}},
        {"colormask", Slot::ColorMask, 1, {{}}},
        {"offset", Slot::OffsetFactor, 2, {{}, {}}},
        {"stencil", Slot::StencilReference, 2, {{}, CompareWords, StencilWords, StencilWords, StencilWords}},
        {"stencilmask", Slot::StencilReadMask, 2, {{}, {}}},
    };
    return directives;
}

// Built on first use and then shared by all parsers. AddInclude adds to it or replaces an entry,
// which affects only texts parsed afterwards.
std::map<std::string, std::string, std::less<>>& Includes() {
    static std::map<std::string, std::string, std::less<>> includes = {
        {
            "core",
#include "glsl/core.glsl.inc"
        },
        {
            "fullscreen",
#include "glsl/fullscreen.glsl.inc"
        },
        {
            "sprite",
#include "glsl/sprite.glsl.inc"
        },
    };
    return includes;
}

std::optional<size_t> IndexOf(std::string_view word, Words words) {
    const auto found = std::ranges::find(words, word);
    return found == words.end() ? std::nullopt : std::optional<size_t>(found - words.begin());
}

/// Directives and code go to the innermost open scope: the file, a technique or a pass. Each scope starts as
/// a copy of the one around it.
class Parser {
public:
    explicit Parser(ShaderSource& source) : _source(source) {}

    void ReadShader(std::string_view text, const std::string& fileName) {
        _pass.Tag = "Unlit";
        _source.Files = {fileName};
        // Read while still in file scope, so its code and settings are copied into every pass. It
        // becomes file 1, as the shader itself is file 0.
        ReadInclude("core", 0);
        ReadFile(text, 0, 0);
        if (_source.Name.empty()) Fail("@shader is missing");
        // Nothing follows the last pass to store it, so this does. It also fails for a text
        // without a pass, so a successful parse leaves at least one technique.
        CloseTechnique();
    }

private:
    enum class Scope { File, Technique, Pass };

    struct Place {
        size_t File = 0;
        int Line = 0;
    };

    [[noreturn]] void Fail(const std::string& reason) const {
        throw Failure("{}:{}: {}", _source.Files[_place.File], _place.Line, reason);
    }

    void ReadFile(std::string_view text, size_t file, int depth) {
        // Kept apart from _place, which a nested include overwrites; the next line puts this
        // file's position back.
        Place place{file, 0};
        bool marked = false;
        for (const std::string_view line : Text::Split(text, "\n")) {
            ++place.Line;
            _place = place;
            if (const std::string_view trimmed = Text::Trim(line); trimmed.starts_with('@')) {
                // Cuts off a trailing // comment. Without one, find gives npos and the count is
                // clamped to the rest of the line.
                ReadDirective(Text::Trim(trimmed.substr(1, trimmed.find("//") - 1)), depth);
                marked = false;
                continue;
            }
            if (!std::exchange(marked, true))
                _pass.Code += fmt::format("#line {} {}\n", place.Line, place.File);
            _pass.Code.append(line) += '\n';
        }
        // Closes a stage left open, so that it does not leak from an include into the file around
        // it.
        SetStage("");
    }

    void ReadDirective(std::string_view text, int depth) {
        std::vector<std::string_view> words = Text::Split(text, " \t");
        std::erase(words, "");
        if (words.empty()) Fail("a directive is missing after @");
        const std::string_view name = words[0];
        const Words arguments = Words(words).subspan(1);
        // The unsplit remainder, so the names of shaders and passes may contain spaces.
        const std::string rest(Text::Trim(text.substr(name.size())));

        if (name == "shader")
            _source.Name = rest;
        else if (name == "property")
            ReadProperty(arguments);
        else if (name == "technique")
            OpenTechnique(arguments);
        else if (name == "pass" || name == "kernel")
            OpenPass(rest);
        else if (name == "queue")
            ReadQueue(arguments);
        else if (name == "tag")
            ReadTag(arguments);
        else if (name == "keywords")
            ReadKeywords(arguments);
        else if (name == "instanced")
            ReadInstanced(arguments);
        else if (name == "include")
            ReadInclude(rest, depth);
        else if (name == "vertex")
            SetStage("VERTEX");
        else if (name == "fragment")
            SetStage("FRAGMENT");
        else if (name == "both")
            SetStage("");
        else
            ReadState(name, arguments);
    }

    void Expect(Words arguments, size_t least, size_t most) const {
        if (arguments.size() < least) Fail("too few arguments");
        if (arguments.size() > most) Fail("too many arguments");
    }

    float Number(std::string_view word) const {
        float value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word has to be a number. The comparison is negated so that NaN fails too, and
        // the limit keeps the later casts to int in range.
        if (error != std::errc() || end != word.data() + word.size() || !(std::abs(value) < 1e9f))
            Fail(fmt::format("'{}' is not understood here", word));
        return value;
    }

    void ReadProperty(Words arguments) {
        Expect(arguments, 2, 6);
        const auto type = IndexOf(arguments[1], TypeWords);
        if (!type) Fail(fmt::format("'{}' is no property type", arguments[1]));
        ShaderSource::Property property{arguments[0], static_cast<ShaderPropertyType>(*type)};
        // Components left out are 1 for colours and textures: "color 1 0 0" gives an opaque red,
        // (1, 0, 0, 1).
        if (property.Type != ShaderPropertyType::Vector && property.Type != ShaderPropertyType::Float)
            property.Value = Vector4(1);
        for (size_t i = 2; i < arguments.size(); ++i) property.Value[i - 2] = Number(arguments[i]);
        _source.Properties.push_back(property);
    }

    void ReadQueue(Words arguments) {
        Expect(arguments, 1, 1);
        _technique.Queue = static_cast<int>(Number(arguments[0]));
    }

    void ReadTag(Words arguments) {
        Expect(arguments, 1, 2);
        // One argument is the tag of the pass; two are a name and value for the technique.
        if (arguments.size() == 1)
            _pass.Tag = arguments[0];
        else
            _technique.Tags[std::string(arguments[0])] = arguments[1];
    }

    void ReadKeywords(Words arguments) {
        for (const ShaderId keyword : arguments) {
            // A repeated keyword keeps its first position, so it does not take up a second bit.
            if (std::ranges::count(_pass.Keywords, keyword) == 0) _pass.Keywords.push_back(keyword);
        }
        if (_pass.Keywords.size() > MaxKeywords) Fail(fmt::format("more than {} keywords", MaxKeywords));
    }

    void ReadInstanced(Words arguments) {
        Expect(arguments, 2, 2);
        int first = 0;
        // The new value starts behind those declared so far, including the ones inherited from
        // outer scopes. After a float, a mat4 starts at vector 1 and takes 1 to 4, and the next
        // value starts at 5.
        for (const auto& value : _pass.Instanced) first += value.Vectors;
        const std::string_view type = arguments[0];
        if (type != "float" && type != "vec4" && type != "mat4")
            Fail("an instanced value is a float, vec4 or mat4");
        const std::string_view keyword[] = {ShaderSource::PerInstanceKeyword};
        ReadKeywords(keyword);
        _pass.Instanced.push_back({arguments[1], type == "mat4" ? 4 : 1});
        if (first + _pass.Instanced.back().Vectors > ShaderSource::MaxInstancedVectors)
            Fail("too many instanced values");
        // Makes the value's name in the code stand for a read at its offset.
        _pass.Code += fmt::format("#define {} qel_Instanced_{}({})\n", arguments[1], type, first);
    }

    void ReadInclude(const std::string& name, int depth) {
        const auto found = Includes().find(name);
        if (found == Includes().end()) Fail(fmt::format("there is no include '{}'", name));
        if (depth >= MaxIncludeDepth) Fail("includes are nested too deeply");
        // The included text starts outside any stage. The stage is not reopened afterwards, so
        // code after the include is for both stages until the next @vertex or @fragment.
        SetStage("");
        // Each inclusion gets a number of its own, even of the same name, for the #line directives
        // and for Fail.
        _source.Files.push_back(name);
        ReadFile(found->second, _source.Files.size() - 1, depth + 1);
    }

    void ReadState(std::string_view name, Words arguments) {
        const auto directive = std::ranges::find(StateDirectives(), name, &StateDirective::Name);
        if (directive == StateDirectives().end()) Fail(fmt::format("@{} is no directive", name));
        Expect(arguments, directive->Required, directive->Arguments.size());
        for (size_t i = 0; i < arguments.size(); ++i) {
            SetState(directive->First + i, arguments[i], directive->Arguments[i]);
            // The first two factors also serve for alpha, so "@blend src-alpha
            // one-minus-src-alpha" stores 5 and 10 for both colour and alpha.
            if (directive->First == Slot::BlendSource && i < 2)
                SetState(Slot::BlendSourceAlpha + i, arguments[i], FactorWords);
        }
    }

    void SetState(size_t slot, std::string_view word, Words known) {
        const bool isProperty = word.size() > 2 && word.starts_with('[') && word.ends_with(']');
        // A plain value stores an empty id, which clears a property inherited from an outer scope;
        // otherwise that would remain beside the new number.
        _pass.State.Properties[slot] = isProperty ? ShaderId(word.substr(1, word.size() - 2)) : ShaderId();
        if (isProperty) return;
        const auto index = IndexOf(word, known);
        _pass.State.Numbers[slot] = index ? static_cast<float>(*index) : Number(word);
    }

    // Stages do not nest: an open one is ended before the next begins. An empty name leaves the
    // code visible to both.
    void SetStage(std::string_view stage) {
        if (_inStage) _pass.Code += "#endif\n";
        _inStage = !stage.empty();
        if (_inStage) _pass.Code += fmt::format("#ifdef {}\n", stage);
    }

    void OpenTechnique(Words arguments) {
        Expect(arguments, 0, 1);
        // Has to come before the pass is stored or copied, or its #endif would end up in another
        // pass.
        SetStage("");
        if (_scope != Scope::File)
            CloseTechnique();
        else
            _fileScope = {_technique, _pass};
        std::tie(_technique, _pass) = _fileScope;
        if (!arguments.empty()) _technique.Detail = static_cast<int>(Number(arguments[0]));
        _scope = Scope::Technique;
    }

    void CloseTechnique() {
        // A technique is stored only with a pass open. The passes before the last were stored by
        // OpenPass.
        if (_scope != Scope::Pass) Fail("a pass is missing");
        _technique.Passes.push_back(_pass);
        _source.Techniques.push_back(_technique);
    }

    void OpenPass(const std::string& name) {
        SetStage("");
        // A file may leave out @technique; its first pass then opens one with the defaults.
        if (_scope == Scope::File) OpenTechnique({});
        if (_scope == Scope::Pass)
            _technique.Passes.push_back(_pass);
        else
            _techniqueScope = _pass;
        _pass = _techniqueScope;
        _pass.Name = name;
        _scope = Scope::Pass;
    }

    ShaderSource& _source;
    Place _place;
    Scope _scope = Scope::File;
    bool _inStage = false;
    ShaderSource::Technique _technique;
    ShaderSource::Pass _pass, _techniqueScope;
    std::pair<ShaderSource::Technique, ShaderSource::Pass> _fileScope;
};

}  // namespace

void ShaderSource::Parse(std::string_view text, const std::string& fileName) {
    // Properties and techniques are appended, so a source is meant to be parsed once.
    Parser(*this).ReadShader(text, fileName);
}

void ShaderSource::AddInclude(const std::string& name, std::string text) {
    Includes()[name] = std::move(text);
}

}  // namespace qel
