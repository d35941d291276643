#pragma once

#include "engine/gfx/program.h"

#include <climits>
#include <optional>

namespace qel {

/// A shader file. Each pass is compiled when it is first drawn with a choice of keywords. A fault in the file
/// is logged once, with the name, the line and the reason, and what it spoils is drawn in the error colour.
class Shader : public Object {
public:
    using Pass = ShaderSource::Pass;
    using Technique = ShaderSource::Technique;

    /// Techniques above the lower of these two levels of detail are passed over.
    static inline int GlobalMaxDetail = INT_MAX;
    int MaxDetail = INT_MAX;

    /// What every draw falls back on, and the keywords that are on for all materials.
    static ShaderValues& Globals() { return GlobalBlock().Values; }
    static PropertyBlock& GlobalBlock();
    static KeywordSet& GlobalKeywords();

    /// Its name is the one in the text. Nothing is compiled yet.
    Shader(std::string_view text, const std::string& fileName) : Shader(text, fileName, false) {}

    /// Creates one that Find knows.
    static Shader& FromText(std::string_view text, const std::string& fileName);

    /// The newest live shader of that name.
    static Shader* Find(std::string_view name);

    /// Stands in for a missing or broken shader.
    static Shader& Error();

    const std::string& Name() const override { return _source.Name; }
    const ShaderSource& Source() const { return _source; }

    /// Whether a fault was found so far.
    bool HasFailed() const { return _hasFailed; }

    /// The default of each property that is not a texture.
    const ShaderValues& Defaults() const { return _defaults; }

    /// The first technique whose level of detail is allowed, or else the last.
    const Technique& ActiveTechnique() const;

    /// The same among those whose tag has the value; null when none has.
    const Technique* TechniqueTagged(std::string_view tag, std::string_view value) const;

    /// Compiles every pass for the global keywords and these, and tells whether all is well.
    bool WarmUp(const KeywordSet& keywords = {});
    static void WarmUpAll();

    /// Null when it does not compile.
    const Program* ProgramFor(const Pass& pass, const KeywordSet& keywords);

protected:
    Shader(std::string_view text, const std::string& fileName, bool isCompute);
    void OnEnd() override { _programs.clear(); }

private:
    void Report(const std::exception& failure);

    ShaderSource _source;
    ShaderValues _defaults;
    std::map<std::pair<const Pass*, uint64_t>, std::optional<Program>> _programs;
    bool _isCompute = false, _hasFailed = false;
};

}  // namespace qel
