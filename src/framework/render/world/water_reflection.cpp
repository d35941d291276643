/*
 * Renders mirrored views for registered water planes just before their camera draws.
 * AddCameraPlane records a plane and, when there is no reflection camera, makes one and subscribes
 * to the camera event; the handler then drops dead planes, hands out textures by height key and
 * renders each plane of the main camera. That camera belongs to the last entry of _targetPlanes,
 * so adding or removing planes can change it. A texture is held by planes, waits in
 * _reflectionRTPool or is released. When the last plane goes, the camera, the textures and the
 * subscription go too.
 */
#include "framework/render/world/water_reflection.h"

#include "engine/base/log.h"

#include "engine/gfx/graphics.h"
#include "engine/world/scene.h"
#include <fmt/core.h>

namespace qel {
namespace {

const ShaderId WaterReflectTex("_WaterReflectTex");

// Zero counts as positive, so the result is never 0 and always picks a real corner.
float SignOf(float value) {
    return value >= 0 ? 1.f : -1.f;
}

}  // namespace

// Heights 2.1 and 2.9 both give 2. Around zero the band is twice as wide: -0.9 and 0.9 both give
// 0.
int32_t WaterHeightKey(const SceneObject& plane) {
    return static_cast<int32_t>(plane.GetTransform().Position().y);
}

// The normal must have unit length. The plane y = 2 is (0, 1, 0, -2): m[1][1] becomes -1 and
// m[3][1] becomes 4, so a point at y = 5 lands at -5 + 4 = -1.
Matrix4x4 ReflectionMatrix(Vector4 plane) {
    const Vector3 n(plane);
    const float w = plane.w;
    Matrix4x4 m(1);
    // GLM holds columns: m[column][row].
    m[0][0] = 1 - 2 * n.x * n.x, m[1][0] = -2 * n.x * n.y, m[2][0] = -2 * n.x * n.z, m[3][0] = -2 * w * n.x;
    m[0][1] = -2 * n.y * n.x, m[1][1] = 1 - 2 * n.y * n.y, m[2][1] = -2 * n.y * n.z, m[3][1] = -2 * w * n.y;
    m[0][2] = -2 * n.z * n.x, m[1][2] = -2 * n.z * n.y, m[2][2] = 1 - 2 * n.z * n.z, m[3][2] = -2 * w * n.z;
    return m;
}

Matrix4x4 ObliqueProjection(const Matrix4x4& projection, Vector4 clipPlane) {
    // The corner of the view that lies opposite the plane, in view space, taken as a direction.
    const Vector3 corner = Project(glm::inverse(projection), {SignOf(clipPlane.x), SignOf(clipPlane.y), 1});
    const Vector4 q(corner, 0);
    const Vector4 k = clipPlane * (2.f / glm::dot(clipPlane, q));
    Matrix4x4 result = projection;
    // Replaces the depth row alone, so a point keeps its place on the screen. Depth plus w now
    // equals k times the point, which is 0 on the clip plane; depth is then -w, the near limit in
    // OpenGL's convention.
    for (int column = 0; column < 4; ++column) result[column][2] = k[column] - projection[column][3];
    return result;
}

void WaterReflectionConfigurator::TargetPlane::SetMaterials(RenderTexture* texture) {
    // Set before the renderer is tested, so a plane without one still holds its texture when
    // sharing is worked out.
    rt = texture;
    if (!renderer) return;
    for (const Ref<Material>& material : renderer->OwnMaterials()) {
        if (material) material->Values.SetTexture(WaterReflectTex, texture);
    }
}

int32_t WaterReflectionConfigurator::WaterReflectTexPpid() {
    return WaterReflectTex.Number();
}

qel::Camera* WaterReflectionConfigurator::MainCamera() const {
    return _targetPlanes.empty() ? nullptr : _targetPlanes.back()->camera.Get();
}

void WaterReflectionConfigurator::AddCameraPlane(qel::Camera& camera, SceneObject& plane, int32_t layer) {
    for (const auto& entry : _targetPlanes) {
        // A plane keeps its first camera and layer; it must be removed before it can be added with
        // others.
        if (entry->plane.Get() == &plane) return;
    }
    auto& entry = *_targetPlanes.emplace_back(std::make_shared<TargetPlane>());
    entry.camera = &camera;
    entry.plane = &plane;
    entry.layer = layer;
    entry.renderer = plane.GetComponent<Renderer>();
    // The entry must be in the list by now, because the new camera takes its starting place from
    // MainCamera.
    if (!_reflectionCamera) CreateReflectionCamera();
    UpdateReflectionLayer();
}

void WaterReflectionConfigurator::CreateReflectionCamera() {
    SceneObject& object = SceneObject::Create("ReflectionCamera");
    if (const auto scene = SceneManager::FindByName("GuiScene")) scene->Adopt({&object});
    qel::Camera& camera = object.AddComponent<qel::Camera>();
    if (const qel::Camera* main = MainCamera()) {
        object.GetTransform().SetPosition(main->GetTransform().Position());
        object.GetTransform().SetRotation(main->GetTransform().Rotation());
    }
    camera.Depth = 0;
    // Stays disabled because OnBeginRendering renders it by hand, once for each plane.
    camera.SetEnabled(false);
    camera.BackgroundColor = {0, 0, 0, 1};
    _reflectionCamera = &camera;
    Subscribe();
}

void WaterReflectionConfigurator::Subscribe() {
    // A set handler means a live subscription; a second one would render every reflection twice.
    if (_handler) return;
    _handler = [this](qel::Camera* rendering) { OnBeginRendering(rendering); };
    qel::Camera::BeginRendering += _handler;
}

void WaterReflectionConfigurator::Unsubscribe() {
    if (!_handler) return;
    qel::Camera::BeginRendering -= _handler;
    _handler = nullptr;
}

// The planes stay registered, without textures; the next new plane makes the camera and the
// subscription again.
void WaterReflectionConfigurator::DestroyReflectionCamera() {
    if (_reflectionCamera) DestroyNow(&_reflectionCamera->GetSceneObject());
    _reflectionCamera = nullptr;
    Unsubscribe();
    std::set<RenderTexture*> released;
    for (const auto& entry : _targetPlanes) {
        if (!entry->rt) continue;
        // Planes can share a texture, and the set keeps it from being released twice.
        if (released.insert(entry->rt.Get()).second) RenderTexture::ReleaseTemporary(entry->rt.Get());
        entry->SetMaterials(nullptr);
    }
    ClearRTPool();
}

void WaterReflectionConfigurator::UpdateReflectionLayer() {
    if (!_reflectionCamera) return;
    const qel::Camera* main = MainCamera();
    int32_t mask = 0;
    for (const auto& entry : _targetPlanes) {
        // Layers 4 and 8 give 16 + 256 = 272. Bit 31 would be the sign bit. The mask is common to
        // the main camera's planes, so each reflection shows the layers of them all.
        if (entry->camera.Get() == main && entry->layer >= 0 && entry->layer < 31)
            mask |= int32_t(1) << entry->layer;
    }
    _reflectionCamera->CullingMask = mask;
}

void WaterReflectionConfigurator::RemoveCameraPlane(SceneObject* plane) {
    Ref<RenderTexture> texture;
    for (auto entry = _targetPlanes.rbegin(); entry != _targetPlanes.rend(); ++entry) {
        if ((*entry)->plane.Get() != plane) continue;
        // Kept here because SetMaterials clears the entry's own reference.
        texture = (*entry)->rt;
        (*entry)->SetMaterials(nullptr);
        // The base of a reverse iterator lies one past its element, so the base of the next one is
        // the element itself.
        _targetPlanes.erase(std::next(entry).base());
        break;
    }
    if (texture) GiveBackUnlessHeld(texture.Get());
    if (_targetPlanes.empty()) {
        DestroyReflectionCamera();
    } else {
        UpdateReflectionLayer();
    }
}

bool WaterReflectionConfigurator::IsHeld(const RenderTexture* texture) const {
    return std::ranges::any_of(_targetPlanes, [&](const auto& entry) { return entry->rt.Get() == texture; });
}

void WaterReflectionConfigurator::GiveBackUnlessHeld(RenderTexture* texture) {
    if (!IsHeld(texture)) ReturnRT(texture);
}

void WaterReflectionConfigurator::ReturnRT(RenderTexture* texture) {
    // A texture pooled twice could be lent to two heights or released twice.
    if (!texture ||
        std::ranges::any_of(_reflectionRTPool, [&](const auto& pooled) { return pooled.Get() == texture; }))
        return;
    _reflectionRTPool.emplace_back(texture);
    Log::Message(fmt::format("ReturnRT   {}", texture->Id()));
}

void WaterReflectionConfigurator::ClearRTPool() {
    for (const Ref<RenderTexture>& texture : _reflectionRTPool) {
        if (!texture) continue;
        Log::Message(fmt::format("ClearRTPool   {}", texture->Id()));
        RenderTexture::ReleaseTemporary(texture.Get());
    }
    _reflectionRTPool.clear();
}

// Tries a plane of the same camera and height, then the pool, then a new texture. The result is
// not recorded as held until the caller binds it with SetMaterials.
RenderTexture* WaterReflectionConfigurator::GetReflectionRT(int32_t y, qel::Camera& camera) {
    RenderTexture* found = nullptr;
    for (const auto& entry : _targetPlanes) {
        if (entry->camera.Get() == &camera && entry->rt && entry->plane &&
            WaterHeightKey(*entry->plane) == y) {
            found = entry->rt.Get();
            break;
        }
    }
    while (!found && !_reflectionRTPool.empty()) {
        found = _reflectionRTPool.back().Get();
        _reflectionRTPool.pop_back();
    }
    if (!found) {
        const PixelRect area = camera.PixelArea();
        TargetDescription description;
        // An area of 1920 by 1080 at scale 0.3 gives 576 by 324; the lower bound of 1 covers tiny
        // or empty areas.
        description.Width = std::max(1, static_cast<int>(float(area.width) * renderScale));
        description.Height = std::max(1, static_cast<int>(float(area.height) * renderScale));
        description.DepthBits = 16;
        description.Mipmaps = respondToRoughness;
        found = &RenderTexture::GetTemporary(description);
        if (respondToRoughness) {
            // OnBeginRendering makes the mipmaps itself, after each render.
            found->AutoGenerateMips = false;
            found->Filter = FilterMode::Trilinear;
        }
    }
    Log::Message(fmt::format("GetReflectionRT   {}", found->Id()));
    return found;
}

void WaterReflectionConfigurator::CheckPlanes() {
    std::vector<Ref<RenderTexture>> dropped;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = _targetPlanes.size(); i-- > 0;) {
        const auto& entry = _targetPlanes[i];
        if (entry && entry->plane) continue;
        if (entry && entry->rt) dropped.push_back(entry->rt);
        _targetPlanes.erase(_targetPlanes.begin() + std::ptrdiff_t(i));
    }
    // Waits until all dead entries are gone, or two dead planes sharing a texture would each count
    // as its holder.
    for (const Ref<RenderTexture>& texture : dropped) {
        if (texture) GiveBackUnlessHeld(texture.Get());
    }
    if (_targetPlanes.empty()) {
        DestroyReflectionCamera();
    } else {
        UpdateReflectionLayer();
    }
}

void WaterReflectionConfigurator::OnBeginRendering(qel::Camera* camera) {
    if (!camera || camera->Type == CameraType::Reflection || camera->Type == CameraType::Preview) return;
    CheckPlanes();
    qel::Camera* main = MainCamera();
    // This also turns away the reflection camera, which the type test lets through because it
    // carries the main camera's type.
    if (!main || camera != main) return;
    // The reflection camera lies in a scene of the game's, which may have been unloaded under it.
    if (!_reflectionCamera) {
        CreateReflectionCamera();
        UpdateReflectionLayer();
    }
    // Mirroring reverses the winding of triangles, so culling must be reversed with it, and set
    // back before the main camera draws.
    Graphics::InvertCulling = true;
    qel::Camera& reflection = *_reflectionCamera;
    reflection.AspectOverride = main->Aspect();
    reflection.Type = main->Type;
    reflection.Clearing = main->Clearing;
    reflection.FieldOfView = main->FieldOfView;
    reflection.Depth = main->Depth;
    reflection.FarClip = main->FarClip;
    reflection.NearClip = main->NearClip;
    AssignTextures(*main);
    // Lists may change while the reflection renders a script's component.
    const auto planes = _targetPlanes;
    for (const auto& entry : planes) {
        // Tested again for each plane, since a script run by an earlier render may have removed
        // planes or the camera.
        if (entry->camera.Get() != main || !entry->rt || !entry->plane || !_reflectionCamera) continue;
        PlaceReflectionCamera(*main, *entry);
        Log::Guard([&] { reflection.Render(); });
        if (respondToRoughness && entry->rt) entry->rt->GenerateMips();
    }
    if (_reflectionCamera) _reflectionCamera->GetTransform().SetPosition(main->GetTransform().Position());
    Graphics::InvertCulling = false;
}

void WaterReflectionConfigurator::AssignTextures(qel::Camera& main) {
    _reflectionCamera->TargetTexture = nullptr;
    _y2RTs.clear();
    const auto heldByAnother = [&](const TargetPlane& self, const RenderTexture* texture) {
        return std::ranges::any_of(_targetPlanes, [&](const auto& entry) {
            return entry.get() != &self && entry->rt.Get() == texture;
        });
    };
    // The first pass settles the textures already held. If planes at 2.1 and 2.8 hold A and B, the
    // first enters A under key 2, and the second switches to A and gives B back.
    for (const auto& entry : _targetPlanes) {
        if (!entry->plane) continue;
        const Ref<RenderTexture> held = entry->rt;
        if (entry->camera.Get() != &main) {
            if (!held) continue;
            entry->SetMaterials(nullptr);
            if (!heldByAnother(*entry, held.Get())) ReturnRT(held.Get());
            continue;
        }
        const int32_t key = WaterHeightKey(*entry->plane);
        const auto shared = _y2RTs.find(key);
        if (shared != _y2RTs.end() && shared->second) {
            if (held && held != shared->second) {
                entry->SetMaterials(shared->second.Get());
                if (!heldByAnother(*entry, held.Get())) ReturnRT(held.Get());
            }
        } else if (held) {
            // A plane that moved from height 2 to 3 may still share the texture entered under 2;
            // it lets go here and gets another below.
            const bool ofAnotherHeight = std::ranges::any_of(
                _y2RTs, [&](const auto& pair) { return pair.second.Get() == held.Get(); });
            if (ofAnotherHeight) {
                entry->SetMaterials(nullptr);
            } else {
                _y2RTs[key] = held;
            }
        }
    }
    for (const auto& entry : _targetPlanes) {
        if (!entry->plane || entry->camera.Get() != &main || entry->rt) continue;
        const int32_t key = WaterHeightKey(*entry->plane);
        Ref<RenderTexture>& shared = _y2RTs[key];
        if (!shared) shared = GetReflectionRT(key, main);
        entry->SetMaterials(shared.Get());
    }
    // Whatever the second pass did not take from the pool is released here.
    ClearRTPool();
}

void WaterReflectionConfigurator::PlaceReflectionCamera(qel::Camera& main, const TargetPlane& entry) {
    qel::Camera& reflection = *_reflectionCamera;
    reflection.TargetTexture = entry.rt;
    const Transform& plane = entry.plane->GetTransform();
    const Vector3 normal = plane.Up(), point = plane.Position();
    const Matrix4x4 mirror = ReflectionMatrix({normal, -glm::dot(normal, point)});
    const Vector3 position = Project(mirror, main.GetTransform().Position());
    Matrix4x4 view;
    if (useFixedMatrix) {
        view = fixedMatrix * mirror;
    } else {
        // Points are mirrored first and then seen from the main camera, so the reflection lines up
        // with its screen.
        view = main.WorldToCameraMatrix() * mirror;
        // Saved on every pass, so turning useFixedMatrix on freezes the last view.
        fixedMatrix = main.WorldToCameraMatrix();
    }
    reflection.ViewOverride = view;
    // The clip plane lies clipPlaneOffset along the normal from the water. What is beneath it is
    // cut away, or it would block the mirrored view.
    const Vector3 onPlane = Project(view, point + normal * clipPlaneOffset);
    const Vector3 inView = glm::normalize(Vector3(view * Vector4(normal, 0))) * 1.f;
    const Vector4 clip(inView, -glm::dot(onPlane, inView));
    reflection.ProjectionOverride = ObliqueProjection(main.ProjectionMatrix(), clip);
    Transform& transform = reflection.GetTransform();
    transform.SetPosition(position);
    const Vector3 angles = main.GetTransform().EulerAngles();
    transform.SetEulerAngles({0, angles.y, angles.z});
}

}  // namespace qel
