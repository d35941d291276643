/*
 * Registers the scene-effect components with the class registry: particle layers, Lua event
 * components, sprite animation, spring bones and particle control. DeclareSceneEffectClasses
 * passes one registry through a helper for each group. Members that scripts may use are declared
 * as fields, properties and methods, while values that only scene content sets are declared as
 * stored, often on a class without a script global. Accessors stand in for plain fields where a
 * write has to do more than store a value.
 */
#include "framework/scene/effects/effects_classes.h"

#include "engine/reflect/classes.h"
#include "engine/reflect/lua_types.h"
#include "framework/scene/effects/particle_controller.h"
#include "framework/scene/events/lua_callback_events.h"
#include "framework/scene/events/lua_table_events.h"
#include "framework/scene/springs/spring_bones.h"
#include "framework/scene/sprites/sprite_animation.h"
#include "framework/ui/layers/particle_layer.h"

namespace qel {
namespace {

/// What a write-only callback reads as: nothing.
template <class T, class D>
D Nothing(const T&) {
    // Value-initialises D, which gives an empty delegate. D appears only in the return type and
    // cannot be deduced, so each use has to spell out both template arguments.
    return {};
}

void DeclareEvents(Classes& classes) {
    // Both delegate types are named here ahead of the components whose callback properties take
    // them.
    classes.DelegateType("StringDelegate");
    classes.DelegateType("SceneObjectDelegate");
    // The getter returns the table by value and the setter moves its argument in, so no reference
    // to the member gets out.
    classes.Add<LuaBehaviourEvent, Component>("LuaBehaviourEvent")
        .Property<[](const LuaBehaviourEvent& e) { return e.luaTable; },
                  [](LuaBehaviourEvent& e, LuaTable table) { e.luaTable = std::move(table); }>("luaTable");
    using Cam = CameraBrainLuaEvent;
    classes.Add<Cam, Component>("CameraBrainLuaEvent")
        .Property<[](const Cam& e) { return e.luaTable; },
                  [](Cam& e, LuaTable table) { e.luaTable = std::move(table); }>("luaTable")
        .Method<&Cam::CallLuaCameraCutFunc>("CallLuaCameraCutFunc")
        .Method<&Cam::CallLuaCameraActivatedFunc>("CallLuaCameraActivatedFunc")
        .Method<&Cam::CallLuaCameraLateCutFunc>("CallLuaCameraLateCutFunc")
        .Method<&Cam::CallLuaCameraUpdateFunc>("CallLuaCameraUpdateFunc");
    // The callback can be set but not read back: a script that wants to chain to an earlier
    // callback must keep that one itself.
    classes.Add<LuaAnimationEvent, Component>("LuaAnimationEvent")
        .Method<&LuaAnimationEvent::AnimationEvent>("AnimationEvent", "name")
        .Property<&Nothing<LuaAnimationEvent, StringDelegate>, &LuaAnimationEvent::SetCallback>("callback");
    // Writing "complete" has to go through SetComplete, which also clears didComplete. A plain
    // field would store the new callback but leave a component that has already fired silent.
    classes.Add<LuaParticleEvent, Component>("LuaParticleEvent")
        .Property<&Nothing<LuaParticleEvent, SceneObjectDelegate>, &LuaParticleEvent::SetComplete>("complete")
        .Method<&LuaParticleEvent::Reset>("Reset")
        .Method<&LuaParticleEvent::Pause>("Pause", "value");
    // Scene content sets its two limits; scripts do not reach it.
    classes.Add<ShakeTest, Component>("ShakeTest")
        .WithoutGlobal()
        .Stored<&ShakeTest::DistanceLimit>("DistanceLimit")
        .Stored<&ShakeTest::TimeInterval>("TimeInterval");
}

void DeclareSprites(Classes& classes) {
    // A plain value type, not a component; it is declared just ahead of the animation class.
    classes.Add<FrameEvent>("FrameEvent").Field<&FrameEvent::frame>("frame").Field<&FrameEvent::name>("name");
    using A = Sprite2DAnimation;
    // frame2Event goes through a getter and a setter, unlike the plain fields around it, so reads
    // and writes of it run the class's own code.
    classes.Add<A, Component>("Sprite2DAnimation")
        .Field<&A::atlas>("atlas")
        .Field<&A::sprites>("sprites")
        .Field<&A::frame>("frame")
        .Field<&A::flip>("flip")
        .Field<&A::loop>("loop")
        .Field<&A::frameEvents>("frameEvents")
        .Property<&A::Frame2Event, &A::SetFrame2Event>("frame2Event")
        .Method<&A::GetFrameEventName>("GetFrameEventName", "index")
        .Method<&A::HasFrameEvent>("HasFrameEvent");
    using S = Sprite2DAnimator;
    // VEC3_FLIP is read through a lambda that takes no object and has no setter, so it belongs to
    // the class and is read-only. Three C++ methods share the script name "Play" and differ in
    // their first argument: an animation, a name or an index. In each, "normalize" may be left out
    // and is then 0. Mind the case of the first letter further down: "isPlaying" is a property
    // without arguments, "IsPlaying" a method that takes a name.
    classes.Add<S, Component>("Sprite2DAnimator")
        .Property<[] { return S::VEC3_FLIP; }>("VEC3_FLIP")
        .Field<&S::currAnimation>("currAnimation")
        .Field<&S::animations>("animations")
        .Field<&S::spRenderer>("spRenderer")
        .Field<&S::luaAnimeEvent>("luaAnimeEvent")
        .Field<&S::flip>("flip")
        .Field<&S::autoPlay>("autoPlay")
        .Field<&S::clip>("clip")
        .Field<&S::zOff>("zOff")
        .Field<&S::mTimer>("mTimer")
        .Field<&S::mIndex>("mIndex")
        .Field<&S::mFrame>("mFrame")
        .Field<&S::mIsPlaying>("mIsPlaying")
        .Method<&S::Play>("Play", "animation", Arg("normalize", 0.0f))
        .Method<&S::PlayByName>("Play", "name", Arg("normalize", 0.0f))
        .Method<&S::PlayByIndex>("Play", "index", Arg("normalize", 0.0f))
        .Method<&S::Pause>("Pause")
        .Method<&S::Resume>("Resume")
        .Method<&S::Stop>("Stop")
        .Method<&S::GetAnimation>("GetAnimation", "name")
        .Property<[](const S& s) { return s.isPlaying(); }>("isPlaying")
        .Method<[](const S& s, const std::string& name) { return s.IsPlaying(name); }>("IsPlaying", "name")
        .Method<&S::OnAtlasLoaded>("OnAtlasLoaded", "atlas", "success", "obj", "loader");
}

void DeclareSprings(Classes& classes) {
    // The bones and colliders are content, which scripts reach through their manager only.
    classes.Add<SpringCollider, Component>("SpringCollider")
        .WithoutGlobal()
        .Stored<&SpringCollider::radius>("radius")
        .Stored<&SpringCollider::offset>("offset");
    using B = SpringBone;
    // stiffnessForce and dragForce exist here and on the manager under the same names. The bone's
    // are stored values for content, the manager's are fields that scripts can change.
    classes.Add<B, Component>("SpringBone")
        .WithoutGlobal()
        .Stored<&B::child>("child")
        .Stored<&B::boneAxis>("boneAxis")
        .Stored<&B::radius>("radius")
        .Stored<&B::isUseEachBoneForceSettings>("isUseEachBoneForceSettings")
        .Stored<&B::stiffnessForce>("stiffnessForce")
        .Stored<&B::dragForce>("dragForce")
        .Stored<&B::springForce>("springForce")
        .Stored<&B::colliders>("colliders")
        .Stored<&B::debug>("debug")
        .Stored<&B::threshold>("threshold")
        .Stored<&B::awake>("awake");
    using M = SpringManager;
    // The only one of the three spring classes that keeps its script global. The others are
    // declared with stored values alone, without methods.
    classes.Add<M, Component>("SpringManager")
        .Field<&M::dynamicRatio>("dynamicRatio")
        .Field<&M::stiffnessForce>("stiffnessForce")
        .Field<&M::stiffnessCurve>("stiffnessCurve")
        .Field<&M::dragForce>("dragForce")
        .Field<&M::dragCurve>("dragCurve")
        .Field<&M::awake>("awake")
        .Field<&M::springBones>("springBones")
        .Method<&M::Reset>("Reset")
        .Method<&M::ResetPosition>("ResetPosition");
}

// GetSpeed and the two speed factors behind it are not declared, so scripts change the speed only
// through Pause, Play and UpdateSpeed. The two resizing functions take the particle system as
// their first parameter, which lets them act as methods of it. They pass no options on: Scale uses
// the defaults, shape included. includeChildren has no default in C++; the true given here holds
// for script calls only.
void DeclareParticleControl(Classes& classes) {
    using C = ParticleController;
    classes.Add<C, Component>("ParticleController")
        .Field<&C::particles>("particles")
        .Field<&C::animations>("animations")
        .Method<&C::Pause>("Pause")
        .Method<&C::Play>("Play")
        .Method<&C::Stop>("Stop")
        .Method<&C::Restart>("Restart")
        .Method<&C::UpdateSpeed>("UpdateSpeed", "speed");
    // The resizing, offered on the systems themselves.
    classes.Extend<ParticleSystem>()
        .Method<&ParticleExt::Scale>("Scale", "scale", Arg("includeChildren", true))
        .Method<&ParticleExt::ScaleByTransform>("ScaleByTransform", "scale", Arg("includeChildren", true));
}

void DeclareLayers(Classes& classes) {
    using L = ParticleLayer;
    // "target" unwraps the reference to a plain widget pointer for scripts and wraps it again on
    // writing. Depth and the stencil values use the same getters and setters for scripts and for
    // stored content, under two names such as "depth" and "mDepth". Whatever a setter does besides
    // storing therefore also happens when content is applied, and a change to it affects both ways
    // in.
    classes.Add<L, Component>("ParticleLayer")
        .Property<[](const L& l) { return l.mTarget.Get(); }, [](L& l, Widget* w) { l.mTarget = w; }>(
            "target")
        .Property<[](const L& l) { return l.mType; }, [](L& l, L::RenderType t) { l.mType = t; }>("type")
        .Field<&L::useRenderQueue>("useRenderQueue")
        .Property<&L::GetDepth, &L::SetDepth>("depth")
        .Field<&L::useSharedMatrl>("useSharedMatrl")
        .Field<&L::checkVisible>("checkVisible")
        .Field<&L::checkWidgetSize>("checkWidgetSize")
        .Property<&L::GetStencilRef, &L::SetStencilRef>("stencilRef")
        .Property<&L::GetStencilComp, &L::SetStencilComp>("stencilComp")
        .Property<&L::GetStencilOp, &L::SetStencilOp>("stencilOp")
        .Field<&L::bindWidgets>("bindWidgets")
        .Method<&L::UpdateUISort>("UpdateUISort", Arg("force", false))
        .Method<&L::RefreshBindWidgets>("RefreshBindWidgets")
        // Binding from a transform of the caller's choosing stays inside the layer.
        .Stored<&L::mTarget>("mTarget")
        .Stored<&L::mType>("mType")
        .Stored<&L::GetDepth, &L::SetDepth>("mDepth")
        .Stored<&L::GetStencilRef, &L::SetStencilRef>("mStencilRef")
        .Stored<&L::GetStencilComp, &L::SetStencilComp>("mStencilComp")
        .Stored<&L::GetStencilOp, &L::SetStencilOp>("mStencilOp");
    // The dotted name places the enum under its class. These are the values that the "type"
    // property above takes and returns.
    classes.Enum<L::RenderType>(
        "ParticleLayer.RenderType",
        {{"NONE", L::RenderType::NONE}, {"FRONT", L::RenderType::FRONT}, {"BACK", L::RenderType::BACK}});
    // Declared by name alone, with no members and no global: there is nothing on it for scripts to
    // call or for content to set.
    classes.Add<SPRenderModify, Component>("SPRenderModify").WithoutGlobal();
}

}  // namespace

// The helpers are in the unnamed namespace, so nothing outside can call them: a new group has no
// effect until its call is added here.
void DeclareSceneEffectClasses(Classes& classes) {
    DeclareLayers(classes);
    DeclareEvents(classes);
    DeclareSprites(classes);
    DeclareSprings(classes);
    DeclareParticleControl(classes);
}

}  // namespace qel
