/*
 * Turns a label's HTML into child pieces and recycles them through two pools. SetHtml draws new
 * text at once, while Execute only raises a flag for the next Update. Both need the compiler that
 * Wake takes, so text set earlier waits with the flag raised. The device makes the pieces during
 * the draw and comes back here for pooled ones. The pools and the list of living labels are shared
 * by the process.
 */
#include "framework/ui/html/html_rich_label.h"

#include "engine/host/screen.h"
#include "engine/html/html_engine.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/routine.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/ui/html/html_widget_device.h"

#include <algorithm>

namespace qel {
namespace {

std::vector<Ref<SceneObject>> labelPool, spritePool;
std::vector<Ref<HtmlRichLabel>> living;

std::vector<Ref<SceneObject>>& PoolOf(int32_t type) {
    return type == HtmlPieces::Label ? labelPool : spritePool;
}

}  // namespace

void HtmlRichLabel::Wake() {
    _compiler = HtmlEngine::TakeCompiler();
    living.push_back(this);
}

void HtmlRichLabel::OnDestroy() {
    HtmlEngine::GiveBack(std::move(_compiler));
    std::erase_if(living, [this](const Ref<HtmlRichLabel>& label) { return !label || label == this; });
}

void HtmlRichLabel::ExecuteAll() {
    // Execute only raises the flag, so nothing is drawn inside this loop and the list does not
    // change under it.
    for (const Ref<HtmlRichLabel>& label : living)
        if (label) label->Execute();
}

void HtmlRichLabel::SetHtml(const std::string& html) {
    if (html != _html || ignoreSameText) {
        _html = html;
        changed = true;
        if (_compiler) CompileAndDraw();
    } else if (html.empty()) {
        // The text is unchanged, but children that are still under the label go.
        ClearPieces();
    }
}

void HtmlRichLabel::Update() {
    if (changed && _compiler) CompileAndDraw();
}

void HtmlRichLabel::CompileAndDraw() {
    _compiler->MergeSameTextChunks = isMergeSameTextChunks;
    _compiler->Compile(_html, maxLineWidth > 0 ? maxLineWidth : Screen::Width(), newLineGap);
    // After the compile and before the draw, so that the draw takes the pieces just pooled.
    ClearPieces();
    _compiler->Draw(Time::DeltaTime(), &GetTransform(), maxLineNums);
    changed = false;
    if (autoScroll != AutoScrollType::MANUAL) StartRoutine(AutoScroll(), "AutoScroll");
}

Routine HtmlRichLabel::AutoScroll() {
    co_await Wait::EndOfFrame();
    if (ResetScrollView) ResetScrollView(GetSceneObject());
}

void HtmlRichLabel::ClearPieces() {
    // Collected first, because destroying a piece shifts the child indices.
    std::vector<Transform*> children;
    for (int32_t i = 0; i < GetTransform().ChildCount(); ++i) children.push_back(&GetTransform().GetChild(i));
    int32_t labels = 0, sprites = 0;
    for (Transform* child : children) {
        SceneObject& piece = child->GetSceneObject();
        if (!piece.IsAlive() || piece.IsEnding()) continue;
        const bool isSprite = piece.GetComponent<WidgetSprite>() != nullptr;
        const bool isLabel = !isSprite && HtmlPieces::IsLabel(piece);
        if (useCache && (isSprite || isLabel)) {
            ++(isLabel ? labels : sprites);
            // A pooled piece stays a child here at scale 0 until it is taken. Returning it twice
            // would hand one object to two draws.
            if (child->LocalScale().x <= 0) continue;  // Pooled already.
            const int32_t kind = isLabel ? HtmlPieces::Label : HtmlPieces::Sprite;
            // With a limit of 2, a pool holding 0 or 1 accepts the piece; at 2 it is destroyed.
            // The limit starts at 0, which pools nothing.
            if (int32_t(PoolOf(kind).size()) < MaxCacheNum) {
                ReturnChild(kind, &piece);
                continue;
            }
        }
        DestroyNow(&piece);
    }
    // Peaks over all caching labels; without useCache both counts stay 0.
    MaxLabelNum = std::max(MaxLabelNum, labels);
    MaxSpriteNum = std::max(MaxSpriteNum, sprites);
}

SceneObject* HtmlRichLabel::GetFreeChild(int32_t type) {
    auto& pool = PoolOf(type);
    while (!pool.empty()) {
        SceneObject* piece = pool.back();
        pool.pop_back();
        // Pooled objects can end elsewhere, so such entries are dropped and the search goes on.
        if (!piece || piece->IsEnding()) continue;
        piece->GetTransform().SetLocalScale({1, 1, 1});
        return piece;
    }
    return nullptr;
}

void HtmlRichLabel::ReturnChild(int32_t type, SceneObject* child) {
    if (!child) return;
    child->GetTransform().SetLocalPosition({0, 0, 0});
    // Zero scale hides the piece and is also the mark that ClearPieces tests.
    child->GetTransform().SetLocalScale({0, 0, 0});
    PoolOf(type).push_back(child);
}

std::vector<int32_t> HtmlRichLabel::GetCachedNums() {
    return {static_cast<int32_t>(labelPool.size()), static_cast<int32_t>(spritePool.size())};
}

std::vector<SceneObject*> HtmlRichLabel::cacheLabelList() {
    return {labelPool.begin(), labelPool.end()};
}

std::vector<SceneObject*> HtmlRichLabel::cacheSpriteList() {
    return {spritePool.begin(), spritePool.end()};
}

void HtmlRichLabel::ClearLists() {
    labelPool.clear();
    spritePool.clear();
}

}  // namespace qel
