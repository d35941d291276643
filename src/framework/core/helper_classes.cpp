#include "engine/reflect/classes.h"
#include "engine/world/time.h"
#include "framework/core/core_classes.h"
#include "framework/core/scene_object_ext.h"
#include "framework/core/script_helpers.h"

namespace qel {
namespace {

template <class Receiver>
ClassBuilder<Receiver> DeclareNodeOperations(Classes& classes) {
    using Ext = NodeOperations<Receiver>;
    return classes.Extend<Receiver>()
        .template Method<&Ext::NodeByName>("NodeByName", "name")
        .template Method<&Ext::ComponentByName>("ComponentByName", "name", "type")
        .template Method<&Ext::ComponentsByName>("ComponentsByName", "type")
        .template Method<&Ext::SetLocalPosition>("SetLocalPosition", "x", "y", "z")
        .template Method<&Ext::SetLocalScale>("SetLocalScale", "x", "y", "z")
        .template Method<&Ext::SetLocalEulerAngles>("SetLocalEulerAngles", "x", "y", "z")
        .template Method<&Ext::SetPosition>("SetPosition", "x", "y", "z")
        .template Method<&Ext::SetLocalRotation>("SetLocalRotation", "x", "y", "z", "w")
        .template Method<&Ext::SetRotation>("SetRotation", "x", "y", "z", "w");
}

void DeclareExtensions(Classes& classes) {
    DeclareNodeOperations<SceneObject>(classes);
    DeclareNodeOperations<Component>(classes)
        .Method<&ComponentExt::AddComponent>("AddComponent", "type")
        .Method<&ComponentExt::GetComponent>("GetComponent", "type")
        .Method<&ComponentExt::SetActive>("SetActive", "active");
    DeclareNodeOperations<Transform>(classes)
        .Method<&TransformExt::GetPosition>("GetPosition")
        .Method<&TransformExt::GetLocalPosition>("GetLocalPosition")
        .Method<&TransformExt::GetLossyScale>("GetLossyScale")
        .Method<&TransformExt::GetLocalScale>("GetLocalScale")
        .Method<&TransformExt::GetRotation>("GetRotation")
        .Method<&TransformExt::GetLocalRotation>("GetLocalRotation")
        .Method<&TransformExt::GetEulerAngles>("GetEulerAngles")
        .Method<&TransformExt::GetLocalEulerAngles>("GetLocalEulerAngles")
        .Method<&TransformExt::AddPosition>("AddPosition", "x", "y", "z", "isLocal")
        .Method<&TransformExt::MulScale>("MulScale", "x", "y", "z")
        .Method<&TransformExt::InverseTransformPoint>("InverseTransformPoint", "x", "y", "z");
}

void SetParentOfObject(SceneObject& child, SceneObject& parent) {
    QelUtils::SetTransformParent(child.GetTransform(), &parent.GetTransform());
}

/// Takes the texts one by one, or as one table.
int Translate(lua_State* L) {
    std::vector<std::string> texts;
    if (lua_gettop(L) == 1 && lua_istable(L, 1)) {
        texts = Lua::Type<std::vector<std::string>>::Get(L, 1);
    } else {
        for (int i = 1; i <= lua_gettop(L); ++i) texts.push_back(Lua::Type<std::string>::Get(L, i));
    }
    Lua::Push(L, QelUtils::DoTranslate(texts));
    return 1;
}

void DeclareHelpers(Classes& classes) {
    using namespace QelUtils;
    classes.Static("QelUtils")
        .Function<&SceneObject::Create>("CreateSceneObject", "name")
        .Function<&SceneObject::FindWithTag>("FindSceneObject", "tag")
        .Function<&SetParentOfObject>("SetTransformParent", "child", "parent")
        .Function<&SetTransformParent>("SetTransformParent", "child", "parent")
        .Function<&SmoothDamp1>("SmoothDamp1", "current", "target", "velocity", "smoothTime")
        .Function<&SmoothDamp3>("SmoothDamp3", "current", "target", "velocity", "smoothTime")
        .Function<&FindChild>("FindChild", "object", "name")
        .Function<&FindDeepChild>("FindDeepChild", "object", "name")
        .Function<&GetFullPath>("GetFullPath", "object")
        .Function<&GetChildPath>("GetChildPath", "object", "rootName")
        .Function<&Str2Byte>("Str2Byte", "text")
        .Function<&TimeStamp>("TimeStamp")
        .Function<&GetNowTicks>("GetNowTicks")
        .Function<&CollectGarbage>("CollectGarbage")
        .Function<&QuitGame>("QuitGame")
        .RawFunction("DoTranslate", Translate)
        .Function<[](int32_t) {}>("SetQuitCntValue", "value")
        .Function<&Time::FrameCount>("GetFrameCount")
        .Property<&MaxInt>("MaxInt");
}

}  // namespace

void DeclareHelperClasses(Classes& classes) {
    DeclareExtensions(classes);
    DeclareHelpers(classes);
}

}  // namespace qel
