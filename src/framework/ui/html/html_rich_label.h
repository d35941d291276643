#pragma once

#include "engine/html/html_compiler.h"
#include "engine/world/component.h"
#include "engine/world/routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class SceneObject;

enum class AutoScrollType { MANUAL = 0, AUTO_TOP = 1, AUTO_BOTTOM = 2 };

/// Shows an HTML text: lays it out at a width and makes one child piece, a label or a sprite, for each run
/// of text, image and filled box. Pieces may come from pools that all rich labels share.
class HtmlRichLabel final : public Component {
public:
    int32_t maxLineWidth = 0;  ///< 0 or less: the screen's width.
    int32_t maxLineNums = 2147483647;
    AutoScrollType autoScroll = AutoScrollType::MANUAL;
    bool isMergeSameTextChunks = false;
    bool ignoreSameText = false;  ///< Lay out again when the same text is set.
    int32_t newLineGap = 5;
    bool isArabicFlip = false;  ///< Mirror the pieces in right-to-left mode.
    bool useCache = false;      ///< Take pieces from the pools, and give them back.
    bool changed = false;       ///< Lay out on the next frame.

    static inline int32_t LINE_GAP = 5;  ///< For scripts.
    static inline int32_t MaxCacheNum = 0;
    static inline int32_t MaxLabelNum = 0, MaxSpriteNum = 0;

    const std::string& GetHtml() const { return _html; }
    void SetHtml(const std::string& html);
    void Execute() { changed = true; }

    int32_t getCompilerHeight() const { return _compiler ? _compiler->CompiledHeight() : 0; }
    int32_t getDrewHeight() const { return _compiler ? _compiler->DrewHeight() : 0; }
    int32_t getMaxWidth() const { return _compiler ? _compiler->MaxLineWidth() : 0; }
    int32_t getLineNum() const { return _compiler ? _compiler->LineCount() : 0; }

    /// Type 1 is the label pool, any other the sprite pool.
    static SceneObject* GetFreeChild(int32_t type);
    static void ReturnChild(int32_t type, SceneObject* child);
    static std::vector<int32_t> GetCachedNums();
    /// What the pools hold, oldest first.
    static std::vector<SceneObject*> cacheLabelList();
    static std::vector<SceneObject*> cacheSpriteList();
    /// Forgets the pooled pieces; they stay where they are.
    static void ClearLists();

    /// Every rich label lays out again: an image it may show has arrived.
    static void ExecuteAll();

    /// Puts the scroll view on the object or above it back to its start; the toolkit sets it.
    static inline std::function<void(SceneObject&)> ResetScrollView;

private:
    void Wake() override;
    void Update() override;
    void OnDestroy() override;

    void CompileAndDraw();
    Routine AutoScroll();
    void ClearPieces();

    std::string _html;
    std::unique_ptr<HtmlCompiler> _compiler;
};

}  // namespace qel
