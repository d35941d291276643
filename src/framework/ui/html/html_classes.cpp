/*
 * Declares the rich-text types to the reflection registry. The strings are the names by which they
 * are known outside C++, so renaming a member here leaves its users alone, while changing a string
 * does not. Members that need code to run on access are bound through their accessors, the others
 * directly.
 */
#include "framework/ui/html/html_classes.h"

#include "engine/reflect/classes.h"
#include "engine/world/scene_object.h"
#include "framework/ui/html/html_link_bridge.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/html/html_sprite_animation.h"

namespace qel {

void DeclareHtmlClasses(Classes& classes) {
    classes.Enum<AutoScrollType>("AutoScrollType", {{"MANUAL", AutoScrollType::MANUAL},
                                                    {"AUTO_TOP", AutoScrollType::AUTO_TOP},
                                                    {"AUTO_BOTTOM", AutoScrollType::AUTO_BOTTOM}});
    using Rich = HtmlRichLabel;
    // Both "html" and "_html" go through SetHtml, so writing either one compares the text with the
    // old and may compile and draw at once. LINE_GAP and the Max values are static: a write
    // changes them for all rich labels.
    classes.Add<Rich, Component>("HtmlRichLabel")
        .Property<&Rich::GetHtml, &Rich::SetHtml>("html")
        .Stored<&Rich::GetHtml, &Rich::SetHtml>("_html")
        .Field<&Rich::maxLineWidth>("maxLineWidth")
        .Field<&Rich::maxLineNums>("maxLineNums")
        .Field<&Rich::autoScroll>("autoScroll")
        .Field<&Rich::isMergeSameTextChunks>("isMergeSameTextChunks")
        .Field<&Rich::ignoreSameText>("ignoreSameText")
        .Field<&Rich::newLineGap>("newLineGap")
        .Field<&Rich::isArabicFlip>("isArabicFlip")
        .Field<&Rich::useCache>("useCache")
        .Property<&Rich::changed, &Rich::changed>("changed")
        .Property<&Rich::LINE_GAP, &Rich::LINE_GAP>("LINE_GAP")
        .Property<&Rich::cacheLabelList>("cacheLabelList")
        .Property<&Rich::cacheSpriteList>("cacheSpriteList")
        .Property<&Rich::MaxCacheNum, &Rich::MaxCacheNum>("MaxCacheNum")
        .Property<&Rich::MaxLabelNum, &Rich::MaxLabelNum>("MaxLabelNum")
        .Property<&Rich::MaxSpriteNum, &Rich::MaxSpriteNum>("MaxSpriteNum")
        .Method<&Rich::Execute>("Execute")
        .Method<&Rich::getCompilerHeight>("getCompilerHeight")
        .Method<&Rich::getDrewHeight>("getDrewHeight")
        .Method<&Rich::getMaxWidth>("getMaxWidth")
        .Method<&Rich::getLineNum>("getLineNum")
        .Function<&Rich::GetFreeChild>("GetFreeChild", "type")
        .Function<&Rich::ReturnChild>("ReturnChild", "type", "child")
        .Function<&Rich::GetCachedNums>("GetCachedNums")
        .Function<&Rich::ClearLists>("ClearLists");

    // Here "html" gives the rich label component, not its text, and is null until Wake has found
    // one. The name "onLinkClicked" has to match the FunctionName that Wake stores, since a
    // clicked piece calls its function by that string.
    classes.Add<HtmlLinkBridge, Component>("HtmlLinkBridge")
        .Property<&HtmlLinkBridge::onLinkClick, &HtmlLinkBridge::onLinkClick>("onLinkClick")
        .Field<&HtmlLinkBridge::updateTime>("updateTime")
        .Property<&HtmlLinkBridge::getRichLabel>("html")
        .Method<&HtmlLinkBridge::getRichLabel>("getRichLabel")
        .Method<&HtmlLinkBridge::onLinkClicked>("onLinkClicked", "sender")
        .Method<&HtmlLinkBridge::Wake>("Wake")
        .Method<&HtmlLinkBridge::FixedUpdate>("FixedUpdate");
    classes.DelegateType("HtmlLinkBridge.LinkClick");

    // The pieces' own parts, which the label adds and the bridge reads; scripts only meet the label and bridge.
    classes.Add<HtmlLinkText, Component>("HtmlLinkText")
        .WithoutGlobal()
        .Stored<&HtmlLinkText::linkText>("linkText");
    // Only the settings are declared. The elapsed time and the frame list stay private, as Update
    // builds the list from the atlas.
    classes.Add<HtmlSpriteAnimation, Component>("HtmlSpriteAnimation")
        .WithoutGlobal()
        .Stored<&HtmlSpriteAnimation::framesPerSecond>("framesPerSecond")
        .Stored<&HtmlSpriteAnimation::namePrefix>("namePrefix");
}

}  // namespace qel
