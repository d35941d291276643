/*
 * Renders caster meshes into a square texture with an orthographic camera, then draws the
 * receivers again with a material that projects this texture onto them. Initialize sets up the
 * material, camera, texture and the lists of tagged objects; after that, each late update first
 * rebuilds the projection and then queues the receivers with it. The camera is switched on by the
 * first projector and off when the last is removed. The remaining components support this: one
 * keeps a projector over a moving skeleton root, and others find the mesh that a receiver uses
 * when it is part of a static batch.
 */
#include "framework/render/world/projector_shadows.h"

#include "engine/gfx/scene_view.h"
#include "engine/pipeline/pipeline_asset.h"
#include "framework/resources/shader_cache.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace qel {
namespace {

const ShaderId ShadowTex("_ShadowTex"), GlobalProjector("_GlobalProjector"), ShadowColor("_ShadowColor");

/// Of the content: the shader that multiplies the shadow texture onto receivers.
constexpr char ProjectorShadowShader[] = "Qel/Projector Shadow";

// Turns a layer mask into a layer index by its lowest set bit: a mask of 8 gives layer 3. An empty
// mask is caught first, because counting its trailing zeros would give 32.
int SceneLayer() {
    const PipelineAsset* asset = PipelineAsset::Active();
    const int32_t mask = asset ? asset->LayerMask("Scene") : 0;
    return mask ? std::countr_zero(static_cast<uint32_t>(mask)) : 0;
}

// The tolerance grows with the values, about 0.0001 at 100. The tiny floor is needed because the
// comparison is strict: without it, two zeros would not count as equal.
bool Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tolerance;
}

template <class List>
void AddOnce(List& list, MeshFilter* filter) {
    for (const auto& listed : list) {
        if (listed.Get() == filter) return;
    }
    list.emplace_back(filter);
}

}  // namespace

void ShadowCameraCtrl::Initialize() {
    _ProjectorMaterialShadow = &Create<Material>(ShaderCache::LoadShader(ProjectorShadowShader));
    _ProjectorCamera = GetSceneObject().GetComponent<Camera>();
    if (Camera* camera = _ProjectorCamera.Get()) {
        camera->Clearing = ClearFlags::SolidColor;
        // White leaves a receiver's colour unchanged when multiplied, so areas of the texture
        // without a caster cast no shadow.
        camera->BackgroundColor = {1, 1, 1, 0};
        camera->Orthographic = true;
        // A square view matches the square texture and the projection matrix, which scales x and y
        // by the same factor.
        camera->AspectOverride = 1.f;
        camera->Depth = -std::numeric_limits<float>::max();
        camera->AllowMSAA = camera->AllowHDR = false;
        // Stays off until AddProjector brings the first caster.
        camera->SetEnabled(false);
    }
    // GLM holds columns: the bias takes -1..1 to 0..1.
    _BiasMatrix = Matrix4x4(0.5f);
    _BiasMatrix[3] = {0.5f, 0.5f, 0.5f, 1};
    _ProjectorMatrix = Matrix4x4(0);
    _ShadowProjectors.clear();
    _ShadowReceivers.clear();
    // The bytes go to the shaders as they are, 0 to 255.
    Shader::Globals().SetColor(ShadowColor, {float(_shadowColor.r), float(_shadowColor.g),
                                             float(_shadowColor.b), float(_shadowColor.a)});
    // Comes after the material and the camera are set, since the texture is bound to whichever of
    // them exists at this point. The tagged objects are collected last, because adding one may
    // switch the camera on.
    CreateProjectorEyeTexture();
    RefreshMeshRender();
}

void ShadowCameraCtrl::CreateProjectorEyeTexture() {
    RenderTexture& texture = Create<RenderTexture>(TargetDescription{TextureSize, TextureSize});
    texture.Filter = FilterMode::Bilinear;
    texture.Anisotropy = 0;
    _Tex = &texture;
    if (_ProjectorMaterialShadow) _ProjectorMaterialShadow->Values.SetTexture(ShadowTex, &texture);
    if (Camera* camera = _ProjectorCamera.Get()) {
        camera->TargetTexture = &texture;
        camera->ReplacementShader = ShaderCache::LoadShader("Hidden/Shadow");
        camera->ReplacementTag = "RenderType";
    }
}

// Finds only objects that carry the tags at the time of the call; later ones come in through the
// add methods. Calling it again lists nothing twice.
void ShadowCameraCtrl::RefreshMeshRender() {
    for (SceneObject* object : SceneObject::FindAllWithTag("ShadowProjector"))
        AddProjector(object->GetComponent<MeshFilter>());
    for (SceneObject* object : SceneObject::FindAllWithTag("ShadowReciver"))
        AddReceiver(object->GetComponent<MeshFilter>());
}

void ShadowCameraCtrl::AddProjector(MeshFilter* filter) {
    if (!_Tex) CreateProjectorEyeTexture();
    const size_t before = _ShadowProjectors.size();
    AddOnce(_ShadowProjectors, filter);
    // A filter that was already listed leaves the camera's state alone.
    if (_ShadowProjectors.size() == before) return;
    if (_ProjectorCamera && !_ProjectorCamera->IsEnabled()) _ProjectorCamera->SetEnabled(true);
}

void ShadowCameraCtrl::RemoveProjector(MeshFilter* filter) {
    const auto found = std::ranges::find(_ShadowProjectors, filter, &Ref<MeshFilter>::Get);
    if (found == _ShadowProjectors.end()) return;
    _ShadowProjectors.erase(found);
    // With no casters left there is nothing to draw into the texture, so the camera stops
    // rendering.
    if (_ShadowProjectors.empty() && _ProjectorCamera) _ProjectorCamera->SetEnabled(false);
}

void ShadowCameraCtrl::AddReceiver(MeshFilter* filter) {
    AddOnce(_ShadowReceivers, filter);
}

void ShadowCameraCtrl::RemoveReceiver(MeshFilter* filter) {
    const auto found = std::ranges::find(_ShadowReceivers, filter, &Ref<MeshFilter>::Get);
    if (found != _ShadowReceivers.end()) _ShadowReceivers.erase(found);
}

// The order matters: the second call multiplies each receiver's matrix by the projection that the
// first has just computed.
void ShadowCameraCtrl::LateUpdate() {
    RenderProjectors();
    Render();
}

void ShadowCameraCtrl::RenderProjectors() {
    if (!_Tex || !_ProjectorCamera || _ShadowProjectors.empty() || _ShadowReceivers.empty()) return;
    const Camera& camera = *_ProjectorCamera;
    const float size = camera.OrthographicSize, near = camera.NearClip, far = camera.FarClip;
    _ProjectorMatrix = Matrix4x4(0);
    // OrthographicSize is half the view's extent. At size 5, a point 5 units to the side in view
    // space lands at 1, which the bias turns into texture coordinate 1, the edge; the centre lands
    // at 0.5.
    _ProjectorMatrix[0][0] = 1 / size;
    _ProjectorMatrix[1][1] = 1 / size;
    _ProjectorMatrix[2][2] = -2 / (far - near);
    _ProjectorMatrix[3][3] = 1;
    _ViewMatrix = glm::inverse(camera.GetTransform().LocalToWorldMatrix());
    // Applied from right to left: world to camera space, then projection, then bias.
    _BPV = _BiasMatrix * _ProjectorMatrix * _ViewMatrix;
}

void ShadowCameraCtrl::Render() {
    if (!_Tex || !_ProjectorMaterialShadow || _ShadowProjectors.empty() || _ShadowReceivers.empty()) return;
    const int layer = SceneLayer();
    for (const Ref<MeshFilter>& receiver : _ShadowReceivers) {
        // A listed receiver may be gone or have no mesh; it is passed over but stays in the list.
        if (!receiver || !receiver->SharedMesh) continue;
        _ModelMatrix = receiver->GetTransform().LocalToWorldMatrix();
        // Takes the receiver's own vertices straight to shadow texture coordinates, so it has to
        // be set anew for each receiver.
        _FinalMatrix = _BPV * _ModelMatrix;
        _MBP.SetMatrix(GlobalProjector, _FinalMatrix);
        QueueMesh(*receiver->SharedMesh, _ModelMatrix, *_ProjectorMaterialShadow, layer, 0, &_MBP);
    }
}

// The texture and the material were created by this component, so it also destroys them.
void ShadowCameraCtrl::OnDestroy() {
    DestroyNow(_Tex.Get());
    DestroyNow(_ProjectorMaterialShadow.Get());
}

void ProjectorRootFollower::Start() {
    const Transform* parent = GetTransform().Parent();
    Transform* grandparent = parent ? parent->Parent() : nullptr;
    Transform* root = grandparent ? grandparent->Find("Bip001") : nullptr;
    // Only a direct child of the grandparent is accepted. Otherwise the root stays null and Follow
    // does nothing.
    mSkinRoot = root && root->Parent() == grandparent ? root : nullptr;
    // Starting from the object's own position keeps its height, as Follow replaces only x and z.
    mPosition = GetTransform().LocalPosition();
    Follow();
}

void ProjectorRootFollower::Follow() {
    if (!mSkinRoot) return;
    const Vector3 root = mSkinRoot->LocalPosition();
    // The transform is written only when the root has moved sideways; a change in height alone is
    // ignored.
    if (Approximately(root.x, mPosition.x) && Approximately(root.z, mPosition.z)) return;
    mPosition.x = root.x;
    mPosition.z = root.z;
    GetTransform().SetLocalPosition(mPosition);
}

void ShadowProjector::SetRenderMaterial(qel::Material* material) {
    if (!_Renderer) return;
    _Renderer->SetSharedMaterial(material);
    _Renderer->OwnMaterial();
}

void ShadowReceiver::Wake() {
    _meshFilter = GetSceneObject().GetComponent<MeshFilter>();
    _meshRenderer = GetSceneObject().GetComponent<MeshRenderer>();
    // In a static batch the filter's mesh is not taken. Start asks the holder for a copy by id
    // instead, by which time the holder's Wake can have registered it.
    if (_meshFilter && !(_meshRenderer && IsPartOfStaticBatch(*_meshRenderer)))
        _mesh = _meshFilter->SharedMesh;
}

void ShadowReceiver::Start() {
    if (!_meshRenderer || !IsPartOfStaticBatch(*_meshRenderer)) return;
    if (const ProjectorStaticMeshHolder* holder = ProjectorStaticMeshHolder::Get())
        _meshCopy = holder->GetMesh(_id);
}

// Builds the table from the direct children, whose names are the ids. When two children have the
// same number, the later one wins.
void ProjectorStaticMeshHolder::Wake() {
    _instance = this;
    _meshLinks.clear();
    for (int32_t i = 0; i < GetTransform().ChildCount(); ++i) {
        Transform& child = GetTransform().GetChild(i);
        const std::string& name = child.GetSceneObject().Name();
        int id = 0;
        // Only a name that is wholly a number links its mesh: "3b" is no 3.
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        // "12" links id 12, while an empty name or a number too large for an int is skipped.
        if (error != std::errc() || end != name.data() + name.size()) continue;
        const MeshFilter* filter = child.GetSceneObject().GetComponent<MeshFilter>();
        _meshLinks[id] = filter ? filter->SharedMesh.Get() : nullptr;
    }
}

// Null means either an unknown id or a child that had no mesh to offer.
Mesh* ProjectorStaticMeshHolder::GetMesh(int id) const {
    const auto found = _meshLinks.find(id);
    return found == _meshLinks.end() ? nullptr : found->second.Get();
}

}  // namespace qel
