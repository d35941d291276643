/*
 * Registers the widget toolkit with the reflection registry: for each type its name, its base
 * class and the members that can be reached by name. DeclareWidgetClasses is the one way in; it
 * passes the same Classes object to one helper per group, and the helpers keep no state of their
 * own. An entry ties a string to a pointer to member or to a small lambda, which is used where no
 * member fits as it stands: a result has to be copied, an argument fixed or a template given its
 * type. The strings are separate from the C++ names, so renaming a member does not change its
 * registered name.
 */
#include "engine/widgets/widget_classes.h"

#include "engine/gfx/camera.h"
#include "engine/widgets/cached_geometries.h"
#include "engine/widgets/ui_draw_call_shaders.h"
#include "engine/widgets/widget_container.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/scene_object.h"

namespace qel {
namespace {

// Each pair ties a string to an enumerator by hand. The tables do not follow the enums: an
// enumerator added in C++ has no registered name until a pair is added for it here.
void DeclareEnums(Classes& classes) {
    using enum WidgetPivot;
    // The bare names come from the using declaration above, which ends with this function. The
    // other enums spell out their qualifier, so a short name in this function can mean WidgetPivot
    // alone.
    classes.Enum<WidgetPivot>("WidgetPivot", {{"TopLeft", TopLeft},
                                              {"Top", Top},
                                              {"TopRight", TopRight},
                                              {"Left", Left},
                                              {"Center", Center},
                                              {"Right", Right},
                                              {"BottomLeft", BottomLeft},
                                              {"Bottom", Bottom},
                                              {"BottomRight", BottomRight}});
    // A sprite takes one of these through the type field of WidgetBasicSprite and starts as
    // Simple.
    classes.Enum<SpriteType>("SpriteType", {{"Simple", SpriteType::Simple},
                                            {"Sliced", SpriteType::Sliced},
                                            {"Tiled", SpriteType::Tiled},
                                            {"Filled", SpriteType::Filled},
                                            {"Advanced", SpriteType::Advanced}});
    classes.Enum<SpriteFlip>("SpriteFlip", {{"Nothing", SpriteFlip::Nothing},
                                            {"Horizontally", SpriteFlip::Horizontally},
                                            {"Vertically", SpriteFlip::Vertically},
                                            {"Both", SpriteFlip::Both}});
    // A sprite starts at Radial360 with a fill amount of 1.
    classes.Enum<FillDirection>("FillDirection", {{"Horizontal", FillDirection::Horizontal},
                                                  {"Vertical", FillDirection::Vertical},
                                                  {"Radial90", FillDirection::Radial90},
                                                  {"Radial180", FillDirection::Radial180},
                                                  {"Radial360", FillDirection::Radial360}});
    classes.Enum<AnchorUpdate>("AnchorUpdate", {{"OnEnable", AnchorUpdate::OnEnable},
                                                {"OnUpdate", AnchorUpdate::OnUpdate},
                                                {"OnStart", AnchorUpdate::OnStart}});
    classes.Enum<AspectRatioSource>("AspectRatioSource",
                                    {{"Free", AspectRatioSource::Free},
                                     {"BasedOnWidth", AspectRatioSource::BasedOnWidth},
                                     {"BasedOnHeight", AspectRatioSource::BasedOnHeight}});
    classes.Enum<PanelClipping>("PanelClipping",
                                {{"None", PanelClipping::None},
                                 {"TextureMask", PanelClipping::TextureMask},
                                 {"SoftClip", PanelClipping::SoftClip},
                                 {"ConstrainButDontClip", PanelClipping::ConstrainButDontClip}});
    classes.Enum<RenderQueueMode>("RenderQueueMode", {{"Automatic", RenderQueueMode::Automatic},
                                                      {"StartAt", RenderQueueMode::StartAt},
                                                      {"Explicit", RenderQueueMode::Explicit}});
    classes.Enum<RootScaling>("RootScaling", {{"Flexible", RootScaling::Flexible},
                                              {"Constrained", RootScaling::Constrained},
                                              {"ConstrainedOnMobiles", RootScaling::ConstrainedOnMobiles}});
}

void DeclareRect(Classes& classes) {
    // No base is named, so this is a plain record and not a Component. Its three fields are bound
    // directly, with no setter that would run when one of them changes.
    classes.Add<WidgetAnchor>("WidgetAnchor")
        .Field<&WidgetAnchor::target>("target")
        .Field<&WidgetAnchor::relative>("relative")
        .Field<&WidgetAnchor::absolute>("absolute");
    // The anchors are bound as data members, while alpha goes through SetAlpha. finalAlpha has no
    // setter and calls CalculateFinalAlpha with a fixed -1. SetAnchor can be called with the
    // target alone, as left, bottom, right and top then default to 0. SetAnchorRelative has no
    // defaults and takes nine arguments, with each side followed by its pixels. Both go round the
    // sides in the order left, bottom, right, top.
    classes.Add<WidgetRect, Component>("WidgetRect")
        .Field<&WidgetRect::leftAnchor>("leftAnchor")
        .Field<&WidgetRect::rightAnchor>("rightAnchor")
        .Field<&WidgetRect::bottomAnchor>("bottomAnchor")
        .Field<&WidgetRect::topAnchor>("topAnchor")
        .Field<&WidgetRect::updateAnchors>("updateAnchors")
        .Field<&WidgetRect::isArabicFlip>("isArabicFlip")
        .Field<&WidgetRect::isArabicInitDone>("isArabicInitDone")
        .Property<&WidgetRect::GetAlpha, &WidgetRect::SetAlpha>("alpha")
        .Property<[](WidgetRect& rect) { return rect.CalculateFinalAlpha(-1); }>("finalAlpha")
        .Property<[](const WidgetRect& rect) {
            // The corners are copied into a vector of the caller's own, so changing an element of
            // the result does not move the rectangle.
            const auto corners = rect.LocalCorners();
            // The round brackets matter: they pick the constructor that copies a range. With
            // braces this would be a vector holding the two iterators.
            return std::vector(corners.begin(), corners.end());
        }>("localCorners")
        .Property<[](const WidgetRect& rect) {
            // The same conversion as for localCorners. The vector is made anew on each read, so a
            // loop over the corners does better to read the property once and keep the result.
            const auto corners = rect.WorldCorners();
            return std::vector(corners.begin(), corners.end());
        }>("worldCorners")
        .Property<&WidgetRect::IsAnchored>("isAnchored")
        .Property<&WidgetRect::ParentRect>("parent")
        .Method<&WidgetRect::SetAnchor>("SetAnchor", "target", Arg("left", 0), Arg("bottom", 0),
                                        Arg("right", 0), Arg("top", 0))
        .Method<&WidgetRect::SetAnchorRelative>("SetAnchorRelative", "target", "left", "leftPixels", "bottom",
                                                "bottomPixels", "right", "rightPixels", "top", "topPixels")
        .Method<&WidgetRect::ClearAnchors>("ClearAnchors")
        .Method<&WidgetRect::UpdateAnchors>("UpdateAnchors")
        .Method<&WidgetRect::Invalidate>("Invalidate", Arg("includeChildren", false))
        .Method<&WidgetRect::StartArabicInit>("StartArabicInit");
}

// Widget names WidgetRect as its base, so the anchors and alpha are not repeated here. Many
// entries give a getter and a setter instead of the data member, so that a write by name runs the
// same setter as a write from C++.
void DeclareWidget(Classes& classes) {
    // The name material has two entries with one setter but different getters: Stored reads
    // ExplicitMaterial and Property reads GetMaterial, so neither can replace the other.
    // checkWidgetSize is read straight from the member but written through SetCheckWidgetSize.
    // vertexCount gives 0 when the geometry has no vertex list. SetOnChange assigns to the
    // widget's single onChange member, so a second call replaces the first listener.
    classes.Add<Widget, WidgetRect>("Widget")
        .Field<&Widget::GetColor, &Widget::SetColor>("color")
        .Field<&Widget::GetPivot, &Widget::SetPivot>("pivot")
        .Field<&Widget::GetDepth, &Widget::SetDepth>("depth")
        .Field<&Widget::GetWidth, &Widget::SetWidth>("width")
        .Field<&Widget::GetHeight, &Widget::SetHeight>("height")
        .Field<&Widget::keepAspectRatio>("keepAspectRatio")
        .Field<&Widget::aspectRatio>("aspectRatio")
        .Field<&Widget::fillGeometry>("fillGeometry")
        .Field<&Widget::isflipVert>("isflipVert")
        .Field<&Widget::isFlipVertDone>("isFlipVertDone")
        .Stored<&Widget::ExplicitMaterial, &Widget::SetMaterial>("material")
        .Property<&Widget::GetMaterial, &Widget::SetMaterial>("material")
        .Property<&Widget::MainTexture>("mainTexture")
        .Property<&Widget::GetShader>("shader")
        .Property<&Widget::PivotOffset>("pivotOffset")
        .Property<&Widget::LocalSize>("localSize")
        .Property<&Widget::GetDrawingDimensions>("drawingDimensions")
        .Property<&Widget::Border>("border")
        .Property<&Widget::MinWidth>("minWidth")
        .Property<&Widget::MinHeight>("minHeight")
        .Property<&Widget::GetPanel>("panel")
        .Property<&Widget::IsVisible>("isVisible")
        .Property<&Widget::HasChanged>("hasChanged")
        .Property<&Widget::RaycastDepth>("raycastDepth")
        .Property<[](const Widget& w) { return w.Geometry().verts ? w.Geometry().verts->Count() : 0; }>(
            "vertexCount")
        .Field<&Widget::GetIsCustomRenderer, &Widget::SetIsCustomRenderer>("isCustomRenderer")
        .Field<&Widget::checkWidgetSize, &Widget::SetCheckWidgetSize>("checkWidgetSize")
        .Property<&Widget::GetBindRenderer, &Widget::SetBindRenderer>("bindRenderer")
        .Property<&Widget::GetBindMainMaterial, &Widget::SetBindMainMaterial>("bindMainMaterial")
        .Property<&Widget::GetBindSubMaterial>("bindSubMaterial")
        .Property<&Widget::GetMaterialOnRenderer, &Widget::SetMaterialOnRenderer>("materialOnRenderer")
        .Property<&Widget::GetBindMainDrawInstanceMaterial>("bindMainDrawInstanceMaterial")
        .Property<&Widget::BindMeshInstanceID>("bindMeshInstanceID")
        .Field<&Widget::GetStencilRef, &Widget::SetStencilRef>("stencilRef")
        .Field<&Widget::GetStencilComp, &Widget::SetStencilComp>("stencilComp")
        .Field<&Widget::GetStencilOp, &Widget::SetStencilOp>("stencilOp")
        .Method<[](Widget& widget, Delegate<> listener) { widget.onChange = std::move(listener); }>(
            "SetOnChange", "listener")
        .Method<[](Widget& widget, Delegate<Widget*, int, int> listener) {
            // This assigns and does not add: the listener takes the place of the one set before.
            // The parameter is not used again, so it can be moved instead of copied.
            widget.onPostFill = std::move(listener);
        }>("SetOnPostFill", "listener")
        .Method<&Widget::SetDimensions>("SetDimensions", "width", "height")
        .Method<&Widget::MarkAsChanged>("MarkAsChanged")
        .Method<&Widget::MakePixelPerfect>("MakePixelPerfect")
        .Method<&Widget::CreatePanel>("CreatePanel")
        .Method<&Widget::RemoveFromPanel>("RemoveFromPanel")
        .Method<&Widget::ParentHasChanged>("ParentHasChanged")
        .Method<&Widget::AddSelfToPanelEarly>("AddSelfToPanelEarly")
        .Method<&Widget::IsVisibleAt>("IsVisibleAt", "worldPoint")
        .Method<&Widget::ResetBindRendererMaterial>("ResetBindRendererMaterial")
        .Method<&Widget::SetDynamicMaterial>("SetDynamicMaterial", "material")
        .Method<&Widget::GetFixedSize>("GetFixedSize");
    // A container adds no members to those of Widget. Its constructor sets fillGeometry to false,
    // and that field belongs to the Widget entry, so it has no entry of its own here.
    classes.Add<WidgetContainer, Widget>("WidgetContainer");
}

// The draw call goes first because the panel's drawCalls property hands out pointers to it.
void DeclarePanel(Classes& classes) {
    // WithoutFactory sets this class apart from the panel below. The properties name no setters,
    // so they are there to look at a draw call, not to configure it. ClearEmptyMaterial is a
    // Function because it works on no single draw call: it destroys the one material kept for
    // EmptyMaterial, and the next call of EmptyMaterial makes a new one.
    classes.Add<WidgetDrawCall, Renderer>("WidgetDrawCall")
        .WithoutFactory()
        .Function<&WidgetDrawCall::ClearEmptyMaterial>("ClearEmptyMaterial")
        .Property<&WidgetDrawCall::manager>("manager")
        .Property<&WidgetDrawCall::renderQueue>("renderQueue")
        .Property<&WidgetDrawCall::depthStart>("depthStart")
        .Property<&WidgetDrawCall::depthEnd>("depthEnd")
        .Property<&WidgetDrawCall::widgetCount>("widgetCount")
        .Property<&WidgetDrawCall::VertexCount>("vertexCount")
        .Property<&WidgetDrawCall::DynamicMaterial>("dynamicMaterial")
        .Property<&WidgetDrawCall::baseMaterial>("baseMaterial")
        .Property<&WidgetDrawCall::mainTexture>("mainTexture")
        .Property<&WidgetDrawCall::IsTextureClipped>("isTextureClipped");
    // The cast on IsVisible picks the overload that takes a world point; the address of an
    // overloaded member does not say by itself which one is meant. The depth, the clip region and
    // the clip offset go through setters, while clipping, clipSoftness and the queue settings are
    // bound as plain members. UpdateAll and Find are Functions, called without a panel; Find takes
    // a scene object and passes on its transform.
    classes.Add<WidgetPanel, WidgetRect>("WidgetPanel")
        .Field<&WidgetPanel::GetDepth, &WidgetPanel::SetDepth>("depth")
        .Field<&WidgetPanel::clipping>("clipping")
        .Field<&WidgetPanel::clipSoftness>("clipSoftness")
        .Field<&WidgetPanel::clipTexture>("clipTexture")
        .Field<&WidgetPanel::GetBaseClipRegion, &WidgetPanel::SetBaseClipRegion>("baseClipRegion")
        .Field<&WidgetPanel::GetClipOffset, &WidgetPanel::SetClipOffset>("clipOffset")
        .Field<&WidgetPanel::renderQueue>("renderQueue")
        .Field<&WidgetPanel::startingRenderQueue>("startingRenderQueue")
        .Field<&WidgetPanel::sortingOrder>("sortingOrder")
        .Field<&WidgetPanel::sortingLayerName>("sortingLayerName")
        .Field<&WidgetPanel::ignoreSkipLateUpdate>("ignoreSkipLateUpdate")
        .Field<&WidgetPanel::cullOutsideClip>("cullOutsideClip")
        .Property<&WidgetPanel::mSkipLateUpdateFrame>("mSkipLateUpdateFrame")
        .Property<&WidgetPanel::FinalClipRegion>("finalClipRegion")
        .Property<&WidgetPanel::HasClipping>("hasClipping")
        .Property<&WidgetPanel::ClipCount>("clipCount")
        .Property<&WidgetPanel::ParentPanel>("parentPanel")
        .Property<&WidgetPanel::Widgets>("widgets")
        .Property<[](const WidgetPanel& panel) {
            // The list is built anew on each read and holds plain pointers. It does not own the
            // draw calls and does not follow later changes, so it should be read again after the
            // panel has been rebuilt.
            std::vector<WidgetDrawCall*> calls;
            // Empty entries are left out here, while drawCallCount takes the size of the panel's
            // whole list. With three entries of which one is empty, this gives two pointers and
            // drawCallCount gives 3.
            for (const auto& call : panel.DrawCalls())
                if (call) calls.push_back(call);
            return calls;
        }>("drawCalls")
        .Property<[](const WidgetPanel& panel) { return int(panel.DrawCalls().size()); }>("drawCallCount")
        .Property<&WidgetPanel::List>("list")
        .Method<static_cast<bool (WidgetPanel::*)(Vector3) const>(&WidgetPanel::IsVisible)>("IsVisible",
                                                                                            "worldPoint")
        .Method<&WidgetPanel::Rebuild>("Rebuild")
        .Method<&WidgetPanel::SortWidgets>("SortWidgets")
        .Function<&WidgetPanel::UpdateAll>("UpdateAll")
        .Function<[](SceneObject& object) { return WidgetPanel::Find(object.GetTransform()); }>("Find",
                                                                                                "object");
}

void DeclareRoot(Classes& classes) {
    // The scaling settings are plain members, so writing one names no setter that would apply it;
    // UpdateScale is registered as a method of its own. activeHeight, activeScaling and
    // pixelSizeAdjustment are read through member functions and have no setter. Find takes a scene
    // object, because WidgetRoot::Find itself wants a transform.
    classes.Add<WidgetRoot, Component>("WidgetRoot")
        .Field<&WidgetRoot::scalingStyle>("scalingStyle")
        .Field<&WidgetRoot::manualWidth>("manualWidth")
        .Field<&WidgetRoot::manualHeight>("manualHeight")
        .Field<&WidgetRoot::minimumHeight>("minimumHeight")
        .Field<&WidgetRoot::maximumHeight>("maximumHeight")
        .Field<&WidgetRoot::fitWidth>("fitWidth")
        .Field<&WidgetRoot::fitHeight>("fitHeight")
        .Field<&WidgetRoot::adjustByDPI>("adjustByDPI")
        .Field<&WidgetRoot::shrinkPortraitUI>("shrinkPortraitUI")
        .Field<&WidgetRoot::ignoreScaleResize>("ignoreScaleResize")
        .Property<&WidgetRoot::ActiveHeight>("activeHeight")
        .Property<&WidgetRoot::ActiveScaling>("activeScaling")
        .Property<&WidgetRoot::PixelSizeAdjustment>("pixelSizeAdjustment")
        .Property<&WidgetRoot::List>("list")
        .Method<&WidgetRoot::UpdateScale>("UpdateScale")
        .Function<[](SceneObject& object) { return WidgetRoot::Find(object.GetTransform()); }>("Find",
                                                                                               "object");
}

void DeclareSprites(Classes& classes) {
    // A plain record with no base, its fields bound directly. Code that gets one from
    // WidgetSprite's GetAtlasSprite holds a copy, so changing it there does not change the atlas.
    classes.Add<WidgetSpriteData>("WidgetSpriteData")
        .Field<&WidgetSpriteData::name>("name")
        .Field<&WidgetSpriteData::x>("x")
        .Field<&WidgetSpriteData::y>("y")
        .Field<&WidgetSpriteData::width>("width")
        .Field<&WidgetSpriteData::height>("height")
        .Field<&WidgetSpriteData::borderLeft>("borderLeft")
        .Field<&WidgetSpriteData::borderRight>("borderRight")
        .Field<&WidgetSpriteData::borderTop>("borderTop")
        .Field<&WidgetSpriteData::borderBottom>("borderBottom")
        .Field<&WidgetSpriteData::paddingLeft>("paddingLeft")
        .Field<&WidgetSpriteData::paddingRight>("paddingRight")
        .Field<&WidgetSpriteData::paddingTop>("paddingTop")
        .Field<&WidgetSpriteData::paddingBottom>("paddingBottom");
    // The name spriteMaterial has two entries: Stored binds the data member itself, while Property
    // goes through SpriteMaterial and SetSpriteMaterial. The two may read different values, so
    // both are needed. The replacement also goes through accessors, whereas the sprite list and
    // pixelSize are bound directly, and MarkAsChanged is there to be called by name.
    classes.Add<WidgetAtlas, Component>("WidgetAtlas")
        .Stored<&WidgetAtlas::spriteMaterial>("spriteMaterial")
        .Property<&WidgetAtlas::SpriteMaterial, &WidgetAtlas::SetSpriteMaterial>("spriteMaterial")
        .Field<&WidgetAtlas::spriteList>("spriteList")
        .Field<&WidgetAtlas::pixelSize>("pixelSize")
        .Field<&WidgetAtlas::GetReplacement, &WidgetAtlas::SetReplacement>("replacement")
        .Field<&WidgetAtlas::zOffMatMaterial>("zOffMatMaterial")
        .Field<&WidgetAtlas::combinedMaterial>("combinedMaterial")
        .Field<&WidgetAtlas::matIndex>("matIndex")
        .Field<&WidgetAtlas::isCombineMat>("isCombineMat")
        .Property<&WidgetAtlas::GetTexture>("texture")
        .Method<&WidgetAtlas::GetSprite>("GetSprite", "name")
        .Method<&WidgetAtlas::GetListOfSprites>("GetListOfSprites")
        .Method<&WidgetAtlas::MarkAsChanged>("MarkAsChanged");
    // The registered name centerType stands for the bool that C++ calls GetFillCenter and
    // SetFillCenter, true by default. OuterUV and PixelSize are virtual, and a call through a
    // pointer to member still picks the override, so these two entries give each derived class its
    // own result. PixelSize is 1 where it is not overridden.
    classes.Add<WidgetBasicSprite, Widget>("WidgetBasicSprite")
        .Field<&WidgetBasicSprite::GetType, &WidgetBasicSprite::SetType>("type")
        .Field<&WidgetBasicSprite::GetFlip, &WidgetBasicSprite::SetFlip>("flip")
        .Field<&WidgetBasicSprite::GetFillDirection, &WidgetBasicSprite::SetFillDirection>("fillDirection")
        .Field<&WidgetBasicSprite::GetFillAmount, &WidgetBasicSprite::SetFillAmount>("fillAmount")
        .Field<&WidgetBasicSprite::GetFillCenter, &WidgetBasicSprite::SetFillCenter>("centerType")
        .Field<&WidgetBasicSprite::GetInvert, &WidgetBasicSprite::SetInvert>("invert")
        .Property<&WidgetBasicSprite::OuterUV>("outerUV")
        .Property<&WidgetBasicSprite::PixelSize>("pixelSize");
    // The type, flip and fill settings come with the WidgetBasicSprite base and are not listed
    // again. The atlas and the sprite name go through setters, while considerZOff is a plain
    // member.
    classes.Add<WidgetSprite, WidgetBasicSprite>("WidgetSprite")
        .Field<&WidgetSprite::GetAtlas, &WidgetSprite::SetAtlas>("atlas")
        .Field<&WidgetSprite::GetSpriteName, &WidgetSprite::SetSpriteName>("spriteName")
        .Field<&WidgetSprite::considerZOff>("considerZOff")
        .Property<&WidgetSprite::IsValid>("isValid")
        .Method<[](const WidgetSprite& sprite) -> std::optional<WidgetSpriteData> {
            // The pointer is null when there is no sprite data to give, and the result is then an
            // empty optional. Otherwise the record is copied, so the result stays valid whatever
            // happens to the atlas's list later.
            const WidgetSpriteData* data = sprite.GetAtlasSprite();
            return data ? std::optional(*data) : std::nullopt;
        }>("GetAtlasSprite");
    // Widget already declares mainTexture, shader and border, but with a getter alone. They are
    // declared again here because a texture widget has setters for them; uvRect is new at this
    // level.
    classes.Add<WidgetTexture, WidgetBasicSprite>("WidgetTexture")
        .Field<&WidgetTexture::GetMainTexture, &WidgetTexture::SetMainTexture>("mainTexture")
        .Field<&WidgetTexture::GetShader, &WidgetTexture::SetShader>("shader")
        .Field<&WidgetTexture::GetUVRect, &WidgetTexture::SetUVRect>("uvRect")
        .Field<&WidgetTexture::GetBorder, &WidgetTexture::SetBorder>("border");
}

void DeclareTools(Classes& classes) {
    // Both functions look a shader up by name and need no component at hand. WidgetDrawCall uses
    // the same pair for custom renderers: GetReplaceShader when the stencil reference is set and
    // not 0, GetOriginalShader when it is 0.
    classes.Add<UIDrawCallShaders, Component>("UIDrawCallShaders")
        .Field<&UIDrawCallShaders::OriginalShaders>("OriginalShaders")
        .Field<&UIDrawCallShaders::ReplaceShaders>("ReplaceShaders")
        .Function<&UIDrawCallShaders::GetReplaceShader>("GetReplaceShader", "name")
        .Function<&UIDrawCallShaders::GetOriginalShader>("GetOriginalShader", "name");
    // This entry has no fields and no base, just functions. The defaults are given with Arg:
    // CreateUI called with no arguments gets a null parent, layer 5 and a camera depth of 10. The
    // last three functions read counters, two from the panel statistics and one from the geometry
    // pool.
    classes.Static("WidgetTools")
        .Function<[](SceneObject& parent, std::optional<std::string> name) -> SceneObject& {
            // A name left out arrives as an empty optional, and value_or turns it into
            // "SceneObject". A name that is given, such as "Icon", is passed on unchanged.
            return WidgetTools::AddChild(parent, name.value_or("SceneObject"));
        }>("AddChild", "parent", Arg("name", nullptr))
        .Function<&WidgetTools::AddSprite>("AddSprite", "parent", "atlas", "spriteName", Arg("depth", 0))
        .Function<[](SceneObject& parent, Texture* texture, int depth) -> WidgetTexture& {
            // AddWidget is a template, so the lambda fixes its type to WidgetTexture and the
            // object's name to "Texture", leaving the parent, the texture and the depth to the
            // caller.
            auto& widget = WidgetTools::AddWidget<WidgetTexture>(parent, "Texture", depth);
            widget.SetMainTexture(texture);
            // This comes after SetMainTexture so that it runs with the new texture in place.
            widget.MakePixelPerfect();
            return widget;
        }>("AddTexture", "parent", "texture", Arg("depth", 0))
        .Function<[](SceneObject& parent, int depth) -> WidgetContainer& {
            // Here too the lambda fixes the template's type and the name. No size is set, so a
            // caller that needs a certain one sets it on the returned container.
            return WidgetTools::AddWidget<WidgetContainer>(parent, "Container", depth);
        }>("AddContainer", "parent", Arg("depth", 0))
        .Function<&WidgetTools::AddPanel>("AddPanel", "parent", Arg("depth", 0))
        .Function<&WidgetTools::CreateUI>("CreateUI", Arg("parent", nullptr), Arg("layer", 5),
                                          Arg("cameraDepth", 10.0f))
        .Function<&WidgetTools::FindCamera>("FindCamera", "root")
        .Function<&WidgetTools::MarkChildrenChanged>("MarkChildrenChanged", "object")
        .Function<&WidgetTools::MarkParentAsChanged>("MarkParentAsChanged", "object")
        .Function<&WidgetTools::AdjustDepth>("AdjustDepth", "object", "adjustment")
        .Function<&WidgetTools::CalculateNextDepth>("CalculateNextDepth", "object")
        .Function<[] { return WidgetPanel::Statistics().drawCallsFilled; }>("DrawCallsFilled")
        .Function<[] { return WidgetPanel::Statistics().widgetsFilled; }>("WidgetsFilled")
        .Function<[] { return CachedGeometries::PooledCount(); }>("PooledGeometryCount");
}

}  // namespace

// Bases are declared ahead of the classes that name them: WidgetRect, then Widget, then the
// container and the sprites, with the enums before all classes. A new class belongs after its
// base. Component and Renderer are named as bases too, but none of these helpers declares them.
void DeclareWidgetClasses(Classes& classes) {
    DeclareEnums(classes);
    DeclareRect(classes);
    DeclareWidget(classes);
    // WidgetPanel derives from WidgetRect and not from Widget, so this call depends on DeclareRect
    // alone for its bases within the toolkit.
    DeclarePanel(classes);
    DeclareRoot(classes);
    DeclareSprites(classes);
    DeclareTools(classes);
}

}  // namespace qel
