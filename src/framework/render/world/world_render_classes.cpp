/*
 * Registers the world rendering classes with the reflection registry under the names that scripts
 * and content use. Each helper adds one group, and DeclareWorldRenderClasses at the end runs them
 * in turn. An entry ties a C++ member, given as a template argument, to a string: the compiler
 * checks the member but not the string, so renaming a member in C++ must leave its string alone.
 * Odd spellings in the strings are part of those names.
 */
#include "engine/reflect/classes.h"
#include "framework/render/render_classes.h"
#include "framework/render/world/lighting_calls.h"
#include "framework/render/world/lod_environment_switcher.h"
#include "framework/render/world/lod_mesh_manager.h"
#include "framework/render/world/projector_shadows.h"
#include "framework/render/world/scene_lighting.h"
#include "framework/render/world/universal_lod_mesh.h"
#include "framework/render/world/water_reflection.h"

namespace qel {
namespace {

// The members follow the four levels of LodType: each level has a sky, an equator and a ground
// colour, twelve in all, and one object. A further level would need its enum name, three colours
// and an object added here together.
void DeclareLodEnvironmentSwitcher(Classes& classes) {
    using S = LodEnvironmentSwitcher;
    // The enum is declared ahead of the class that works with it. Each name is paired with its
    // enumerator explicitly, so the order of this list carries no meaning.
    classes
        .Enum<LodType>(
            "LodType",
            {{"TOP", LodType::TOP}, {"HIGH", LodType::HIGH}, {"MID", LodType::MID}, {"LOW", LodType::LOW}})
        .WithoutGlobal();
    // Only stored members are declared, with no method or constructor, and the class has no
    // global. The strings keep the m and s prefixes, which tell apart pairs such as mHasFog and
    // sHasFog; dropping a prefix would make two names the same.
    classes.Add<S, Component>("LodEnvironmentSwitcher")
        .WithoutGlobal()
        .Stored<&S::mLodType>("mLodType")
        .Stored<&S::lastType>("lastType")
        .Stored<&S::mPointLightNum>("mPointLightNum")
        .Stored<&S::mRendererScale>("mRendererScale")
        .Stored<&S::mOpenTAA>("mOpenTAA")
        .Stored<&S::sOpenTAA>("sOpenTAA")
        .Stored<&S::mHasPostProcessing>("mHasPostProcessing")
        .Stored<&S::sHasPostProcessing>("sHasPostProcessing")
        .Stored<&S::mHasFog>("mHasFog")
        .Stored<&S::sHasFog>("sHasFog")
        .Stored<&S::mHasEnvCube>("mHasEnvCube")
        .Stored<&S::sHasEnvCube>("sHasEnvCube")
        .Stored<&S::mShaderLod>("mShaderLod")
        .Stored<&S::mCustomEnvColor>("mCustomEnvColor")
        .Stored<&S::mInnerGammaCorrectionOn>("mInnerGammaCorrectionOn")
        .Stored<&S::mIsGammaCorrectionContentOn>("mIsGammaCorrectionContentOn")
        .Stored<&S::sIsGammaCorrectionContentOn>("sIsGammaCorrectionContentOn")
        .Stored<&S::UseLodEnvironmentLighting>("UseLodEnvironmentLighting")
        .Stored<&S::TopSkyColor>("TopSkyColor")
        .Stored<&S::TopEquatorColor>("TopEquatorColor")
        .Stored<&S::TopGroundColor>("TopGroundColor")
        .Stored<&S::HighSkyColor>("HighSkyColor")
        .Stored<&S::HighEquatorColor>("HighEquatorColor")
        .Stored<&S::HighGroundColor>("HighGroundColor")
        .Stored<&S::MidSkyColor>("MidSkyColor")
        .Stored<&S::MidEquatorColor>("MidEquatorColor")
        .Stored<&S::MidGroundColor>("MidGroundColor")
        .Stored<&S::LowSkyColor>("LowSkyColor")
        .Stored<&S::LowEquatorColor>("LowEquatorColor")
        .Stored<&S::LowGroundColor>("LowGroundColor")
        .Stored<&S::TopObj>("TopObj")
        .Stored<&S::HighObj>("HighObj")
        .Stored<&S::MidObj>("MidObj")
        .Stored<&S::LowObj>("LowObj")
        .Stored<&S::GlobalCubeRotate>("GlobalCubeRotate");
}

// Holds the level state that both kinds of LodList inherit, so their own entries need not repeat
// it. A member added here reaches both of them.
void DeclareLodListState(Classes& classes) {
    using L = LodListState;
    // The minimum level is declared as a property with a reader alone, so a change goes through
    // SetMinLevel; the other four are plain fields that can be assigned directly.
    classes.Add<L>("LodListState")
        .WithoutGlobal()
        .Field<&L::isImportant>("isImportant")
        .Field<&L::fixLevel>("fixLevel")
        .Field<&L::currLevel>("currLevel")
        .Field<&L::changed>("changed")
        .Property<&L::minLevel>("minLevel")
        .Method<&L::SetMinLevel>("SetMinLevel", "level")
        .Method<&L::GetMinLevel>("GetMinLevel");
}

// The nested types come first and the manager last, so its lists and load entries have their
// classes declared before a member uses them.
void DeclareLodMeshManager(Classes& classes) {
    using M = LodMeshManager;
    using Info = M::lodMeshInfo;
    using List = M::LodList;
    using Load = M::LoadInfo;
    // The count is spelt trangleNum here but triangleNum in the entry for
    // UniversalLodMeshItem.LodMeshInfo. Code that handles both kinds of level must use the right
    // name for each.
    classes.Add<Info>("LodMeshManager.lodMeshInfo")
        .Constructor()
        .Field<&Info::lodMeshRendererPath>("lodMeshRendererPath")
        .Field<&Info::lodMeshFilterPath>("lodMeshFilterPath")
        .Field<&Info::lodMeshRenderer>("lodMeshRenderer")
        .Field<&Info::lodMeshFilter>("lodMeshFilter")
        .Field<&Info::trangleNum>("trangleNum")
        .Field<&Info::lodBones>("lodBones")
        .Field<&Info::isLoading>("isLoading");
    // The name carries its outer class because UniversalLodMeshItem has a LodList too; a bare
    // LodList would stand for both. The base given here brings in isImportant, fixLevel, currLevel
    // and the rest.
    classes.Add<List, LodListState>("LodMeshManager.LodList")
        .Constructor()
        .Field<&List::name>("name")
        .Field<&List::targetMeshRenderer>("targetMeshRenderer")
        .Field<&List::targetRenderer>("targetRenderer")
        .Field<&List::targetMeshFilter>("targetMeshFilter")
        .Field<&List::lodMeshInfos>("lodMeshInfos")
        .Field<&List::animator>("animator");
    // Has no constructor, unlike the two types above, so entries come out of asyncLoadInfos rather
    // than being built by scripts.
    classes.Add<Load>("LodMeshManager.LoadInfo")
        .Field<&Load::lodList>("lodList")
        .Field<&Load::level>("level");
    // A property with two arguments has a reader and a writer. For refreshLod both are the member
    // itself, while asyncLoadInfos goes through a pair of methods. The flag refreshDelaySign is
    // the one member here that is declared as stored.
    classes.Add<M, Component>("LodMeshManager")
        .Field<&M::Camera>("Camera")
        .Property<&M::refreshLod, &M::refreshLod>("refreshLod")
        .Stored<&M::refreshDelaySign>("refreshDelaySign")
        .Field<&M::useActive>("useActive")
        .Field<&M::maxTriangles>("maxTriangles")
        .Field<&M::LodLists>("LodLists")
        .Field<&M::setLodMeshGo>("setLodMeshGo")
        .Field<&M::asyncLoad>("asyncLoad")
        .Property<&M::GetAsyncLoadInfos, &M::SetAsyncLoadInfos>("asyncLoadInfos")
        .Method<&M::Refresh>("Refresh")
        .Method<&M::RefreshDelay>("RefreshDelay")
        .Method<&M::RefreshLod>("RefreshLod")
        .Method<&M::getLodList>("getLodList", "name")
        .Method<&M::setSceneObjectMesh>("setSceneObjectMesh")
        .Method<&M::Step>("Step");
}

// Declares the counterpart of LodMeshManager in which items and manager are separate components.
// Native helpers such as Show, LoadMesh on a list, HasMesh and TriangleCount are left out, so
// scripts reach them only through the methods declared here.
void DeclareUniversalLodMesh(Classes& classes) {
    using Item = UniversalLodMeshItem;
    using Info = Item::LodMeshInfo;
    using List = Item::LodList;
    using M = UniversalLodMeshManager;
    using Load = M::LoadInfo;
    // The class itself never clears isLoading, so the writer given here is how the flag can go
    // back to false.
    classes.Add<Info>("UniversalLodMeshItem.LodMeshInfo")
        .Constructor()
        .Field<&Info::lodMeshPath>("lodMeshPath")
        .Field<&Info::lodMeshName>("lodMeshName")
        .Field<&Info::lodMesh>("lodMesh")
        .Field<&Info::triangleNum>("triangleNum")
        .Field<&Info::lodBones>("lodBones")
        .Property<&Info::isLoading, &Info::isLoading>("isLoading");
    // Scripts can read parent, manager and isDisposed but not assign them, as each has a reader
    // alone. The targets and lodMeshInfos are plain fields, so a script can build a list and fill
    // it; the number of levels is the length of lodMeshInfos.
    classes.Add<List, LodListState>("UniversalLodMeshItem.LodList")
        .Constructor()
        .Property<&List::parent>("parent")
        .Property<&List::manager>("manager")
        .Field<&List::targetSkinnedMeshRenderer>("targetSkinnedMeshRenderer")
        .Field<&List::targetRenderer>("targetRenderer")
        .Field<&List::targetMeshFilter>("targetMeshFilter")
        .Field<&List::lodMeshInfos>("lodMeshInfos")
        .Property<&List::isDisposed>("isDisposed")
        .Method<&List::IsManagerAsyncLoad>("IsManagerAsyncLoad");
    // An item joins the manager of its key when it starts, so a script that adds one has to set
    // the key before then. The private link to the joined manager is not declared.
    classes.Add<Item, Component>("UniversalLodMeshItem")
        .Field<&Item::key>("key")
        .Field<&Item::animator>("animator")
        .Field<&Item::lodLists>("lodLists")
        .Field<&Item::useItemLod>("useItemLod")
        .Property<&Item::isDisposed>("isDisposed")
        .Method<&Item::RefreshLodMeshRenderers>("RefreshLodMeshRenderers");
    // Pairs a list with the number of the level to load. As in the other manager, no constructor
    // is declared.
    classes.Add<Load>("UniversalLodMeshManager.LoadInfo")
        .Field<&Load::lodList>("lodList")
        .Field<&Load::level>("level");
    // Reading asyncLoadInfos copies the queue into a new list, so editing that list changes
    // nothing until it is assigned back, which replaces the whole queue. Assigning key2Managers
    // likewise replaces the entire registry. Update does nothing but call Step, so a script that
    // calls Step adds a further step to that frame. RefreshDelay just raises a flag, which is not
    // declared itself.
    classes.Add<M, Component>("UniversalLodMeshManager")
        .Function<&M::GetManager>("GetManager", "key")
        .Property<&M::key2Managers, &M::SetKey2Managers>("key2Managers")
        .Field<&M::key>("key")
        .Field<&M::camera>("camera")
        .Property<&M::refreshLod, &M::refreshLod>("refreshLod")
        .Field<&M::useActive>("useActive")
        .Field<&M::useItemLod>("useItemLod")
        .Field<&M::maxTriangles>("maxTriangles")
        .Field<&M::setLodMeshGo>("setLodMeshGo")
        .Field<&M::asyncLoad>("asyncLoad")
        .Field<&M::updateRefresh>("updateRefresh")
        .Field<&M::dfxRanges>("dfxRanges")
        .Property<&M::GetAsyncLoadInfos, &M::SetAsyncLoadInfos>("asyncLoadInfos")
        .Method<&M::Refresh>("Refresh")
        .Method<&M::RefreshDelay>("RefreshDelay")
        .Method<&M::RefreshLod>("RefreshLod")
        .Method<&M::RefreshLoadMesh>("RefreshLoadMesh")
        .Method<&M::AddLoadInfo>("AddLoadInfo", "list")
        .Method<&M::LoadMesh>("LoadMesh", "path", "name")
        .Method<&M::AddItem>("AddItem", "item")
        .Method<&M::RemoveItem>("RemoveItem", "item")
        .Method<&M::EditorSetSceneObjectMesh>("EditorSetSceneObjectMesh")
        .Method<&M::Step>("Step");
}

// The plane type goes first, then the component that owns the planes. The accessors TargetPlanes
// and ReflectionCamera are not declared, so scripts work through the plane object they registered.
void DeclareWaterReflection(Classes& classes) {
    using W = WaterReflectionConfigurator;
    using Plane = W::TargetPlane;
    // The members have readers alone. The texture changes through SetMaterials, which sets rt
    // along with the materials and so also decides which planes count as holding it.
    classes.Add<Plane>("WaterReflectionConfigurator.TargetPlane")
        .Property<&Plane::camera>("camera")
        .Property<&Plane::plane>("plane")
        .Property<&Plane::rt>("rt")
        .Property<&Plane::renderer>("renderer")
        .Property<&Plane::layer>("layer")
        .Method<&Plane::SetMaterials>("SetMaterials", "texture");
    // The fields take effect at different times: renderScale is read when a new texture is made,
    // clipPlaneOffset on every render. While useFixedMatrix is off, each render overwrites
    // fixedMatrix, so a script must turn the flag on before the next render for its own matrix to
    // last. GetReflectionRT takes the whole-number height key, 2 for a plane at 2.9, and may make
    // a texture that the caller then has to bind.
    classes.Add<W, Component>("WaterReflectionConfigurator")
        .Field<&W::renderScale>("renderScale")
        .Field<&W::clipPlaneOffset>("clipPlaneOffset")
        .Field<&W::respondToRoughness>("respondToRoughness")
        .Field<&W::useFixedMatrix>("useFixedMatrix")
        .Field<&W::fixedMatrix>("fixedMatrix")
        .Property<&W::WaterReflectTexPpid>("WaterReflectTexPpid")
        .Method<&W::AddCameraPlane>("AddCameraPlane", "camera", "plane", "layer")
        .Method<&W::RemoveCameraPlane>("RemoveCameraPlane", "plane")
        .Method<&W::UpdateReflectionLayer>("UpdateReflectionLayer")
        .Method<&W::GetReflectionRT>("GetReflectionRT", "y", "camera");
}

// These five components declare stored members at most, and no global, method or constructor. The
// leading underscores belong to the stored names.
void DeclareProjectorShadows(Classes& classes) {
    classes.Add<ShadowCameraCtrl, Component>("ShadowCameraCtrl")
        .WithoutGlobal()
        .Stored<&ShadowCameraCtrl::_shadowColor>("_shadowColor")
        .Stored<&ShadowCameraCtrl::_editorShaderColor>("_editorShaderColor");
    // Declares no members, but the entry still makes the class known by its name.
    classes.Add<ProjectorRootFollower, Component>("ProjectorRootFollower").WithoutGlobal();
    using P = ShadowProjector;
    // The base is Component, as for its neighbours. The three freeze flags, one for each axis, are
    // separate entries, so each can be set without the others.
    classes.Add<P, Component>("ShadowProjector")
        .WithoutGlobal()
        .Stored<&P::_GlobalProjectionDir>("_GlobalProjectionDir")
        .Stored<&P::_GlobalShadowResolution>("_GlobalShadowResolution")
        .Stored<&P::_EnableCutOff>("_EnableCutOff")
        .Stored<&P::_GlobalCutOffDistance>("_GlobalCutOffDistance")
        .Stored<&P::_ShadowSize>("_ShadowSize")
        .Stored<&P::_ShadowColor>("_ShadowColor")
        .Stored<&P::_ShadowOpacity>("_ShadowOpacity")
        .Stored<&P::_Material>("_Material")
        .Stored<&P::_IsLight>("_IsLight")
        .Stored<&P::_ShadowLocalOffset>("_ShadowLocalOffset")
        .Stored<&P::_RotationAngleOffset>("_RotationAngleOffset")
        .Stored<&P::_FreezeXRot>("_FreezeXRot")
        .Stored<&P::_FreezeYRot>("_FreezeYRot")
        .Stored<&P::_FreezeZRot>("_FreezeZRot")
        .Stored<&P::_UVRect>("_UVRect")
        .Stored<&P::_AutoSizeOpacity>("_AutoSizeOpacity")
        .Stored<&P::_AutoSOCutOffDistance>("_AutoSOCutOffDistance")
        .Stored<&P::_AutoSORayOriginOffset>("_AutoSORayOriginOffset")
        .Stored<&P::_AutoSOMaxScaleMultiplier>("_AutoSOMaxScaleMultiplier")
        .Stored<&P::_AutoSORaycastLayer>("_AutoSORaycastLayer")
        .Stored<&P::_Renderer>("_Renderer");
    classes.Add<ShadowReceiver, Component>("ShadowReceiver")
        .WithoutGlobal()
        .Stored<&ShadowReceiver::_id>("_id");
    // The identifier is called receiverID here but _id on ShadowReceiver, so the two strings are
    // not interchangeable.
    classes.Add<ProjectorStaticMeshHolder, Component>("ProjectorStaticMeshHolder")
        .WithoutGlobal()
        .Stored<&ProjectorStaticMeshHolder::receiverID>("receiverID");
}

// Two kinds of entry stand here: data classes with stored members and no global, then three static
// groups that hold functions and have no instances.
void DeclareSceneLighting(Classes& classes) {
    // A lighting asset that scripts hand over by path through ResCache.SetSceneData; they never touch it.
    using D = SceneData;
    // Derives from Object where the classes below derive from Component, so it is not attached to
    // a scene object.
    classes.Add<D, Object>("SceneData")
        .WithoutGlobal()
        .Stored<&D::Skybox>("Skybox")
        .Stored<&D::Fog>("Fog")
        .Stored<&D::FogColor>("FogColor")
        .Stored<&D::AmbientMode>("AmbientMode")
        .Stored<&D::AmbientLight>("AmbientLight")
        .Stored<&D::AmbientEquatorColor>("AmbientEquatorColor")
        .Stored<&D::AmbientGroundColor>("AmbientGroundColor")
        .Stored<&D::AmbientIntensity>("AmbientIntensity")
        .Stored<&D::DefaultReflectionMode>("DefaultReflectionMode")
        .Stored<&D::CustomReflection>("CustomReflection")
        .Stored<&D::ReflectionIntensity>("ReflectionIntensity")
        .Stored<&D::FogDensity>("FogDensity")
        .Stored<&D::FogMode>("FogMode")
        .Stored<&D::FogStartDistance>("FogStartDistance")
        .Stored<&D::FogEndDistance>("FogEndDistance")
        .Stored<&D::UseLoadScene>("UseLoadScene")
        .Stored<&D::LightmapColors>("LightmapColors")
        .Stored<&D::ShadowMasks>("ShadowMasks")
        .Stored<&D::LightProbes>("LightProbes")
        .Stored<&D::RendererRefs>("RendererRefs");
    using B = LightmapBehaviour;
    // RendererRefs appears in SceneData as well; the two entries are independent, and a change to
    // one string leaves the other as it is.
    classes.Add<B, Component>("LightmapBehaviour")
        .WithoutGlobal()
        .Stored<&B::RendererRefs>("RendererRefs")
        .Stored<&B::MeshRenderers>("MeshRenderers")
        .Stored<&B::SceneLightmapNum>("SceneLightmapNum")
        .Stored<&B::SetShadowMask>("SetShadowMask");
    classes.Add<TrickySpotLight, Component>("TrickySpotLight")
        .WithoutGlobal()
        .Stored<&TrickySpotLight::range>("range")
        .Stored<&TrickySpotLight::spotAngle>("spotAngle")
        .Stored<&TrickySpotLight::spotCookie>("spotCookie");
    // Registered for its name alone, with no stored settings.
    classes.Add<ColorCorrectionUpdator, Component>("ColorCorrectionUpdator").WithoutGlobal();
    using S = SilhouetteLight;
    classes.Add<S, Component>("SilhouetteLight")
        .WithoutGlobal()
        .Stored<&S::color>("color")
        .Stored<&S::Intensity>("Intensity")
        .Stored<&S::Side>("Side")
        .Stored<&S::LightRotation>("LightRotation")
        .Stored<&S::BandWidth>("BandWidth")
        .Stored<&S::CustomSpecularLerpValue>("CustomSpecularLerpValue");
    // The spelling PSSInfluenceVolumne is the same in the member and the string; correcting only
    // the member is harmless, while changing the string gives the value another name.
    classes.Add<RectLight, Component>("RectLight")
        .WithoutGlobal()
        .Stored<&RectLight::AreaLightIntensity>("AreaLightIntensity")
        .Stored<&RectLight::AreaLightColor>("AreaLightColor")
        .Stored<&RectLight::PSSInfluenceVolumne>("PSSInfluenceVolumne");
    classes.Add<RectLightUploader, Component>("RectLightUploader")
        .WithoutGlobal()
        .Stored<&RectLightUploader::LtcMat>("LtcMat")
        .Stored<&RectLightUploader::LtcMag>("LtcMag");
    classes.Add<ReflectionProbeProxy, Component>("ReflectionProbeProxy")
        .WithoutGlobal()
        .Stored<&ReflectionProbeProxy::probe>("probe")
        .Stored<&ReflectionProbeProxy::cube>("cube");
    // The strings after a function's name label its parameters in order, so r, g, b and a must
    // follow the C++ signature. A parameter added there needs a label here.
    classes.Static("SceneUtils")
        .Function<&SceneUtils::SetGlobalShadowColor>("SetGlobalShadowColor", "r", "g", "b", "a")
        .Function<&SceneUtils::SetLightProbeEnable>("SetLightProbeEnable", "go", "enable")
        .Function<&SceneUtils::SetGlobalShadowDirAndShader>("SetGlobalShadowDirAndShader", "dir", "isEnable")
        .Function<&SceneUtils::SetGlobalShadowCameraEnable>("SetGlobalShadowCameraEnable", "isEnable");
    // A change to the parameters of AddLightBeamToObj or SetLightBeamData has to be made in both
    // of its entries, or the labels under one of the names go stale.
    classes.Static("QelUtils")
        .Function<&QelUtils::OutPutLightProbos>("OutPutLightProbos", "position", "extreInfo")
        .Function<&QelUtils::AddLightBeamToObj>("AddLightBeamToObj", "obj")
        .Function<&QelUtils::SetLightBeamData>("SetLightBeamData", "obj", "lightColor", "spotAngle",
                                               "fallOffEnd")
        // The same two calls, under the names that the list of script functions gives them.
        .Function<&QelUtils::AddLightBeamToObj>("AddVolumetricLightBeamToObj", "obj")
        .Function<&QelUtils::SetLightBeamData>("SetVolumetricLightBeamData", "obj", "lightColor", "spotAngle",
                                               "fallOffEnd");
    // SetSceneData takes a path instead of a SceneData object, which fits that class having no
    // global.
    classes.Static("ResCache")
        .Function<&ResCache::SetSceneData>("SetSceneData", "go", "path")
        .Function<&ResCache::ClearLightmaps>("ClearLightmaps")
        .Function<&ResCache::SetLightProbes>("SetLightProbes", "lightProbes")
        .Function<&ResCache::SetLightBaking>("SetLightBaking", "light")
        .Function<&ResCache::IsSceneUseShadowmask>("IsSceneUseShadowmask");
}

}  // namespace

// The helpers above are local to this file, so this is their one way in: a new helper that is not
// called here leaves its classes unregistered.
void DeclareWorldRenderClasses(Classes& classes) {
    DeclareLodEnvironmentSwitcher(classes);
    // Runs before the two mesh helpers because both name LodListState as the base of their lists.
    DeclareLodListState(classes);
    DeclareLodMeshManager(classes);
    DeclareUniversalLodMesh(classes);
    DeclareWaterReflection(classes);
    DeclareProjectorShadows(classes);
    DeclareSceneLighting(classes);
}

}  // namespace qel
