/*
 * Keeps the enabled renderers in an unordered list, with a parallel list of visibility flags at
 * the same indices. Enabling appends to both and disabling fills the gap with the last entry, so a
 * renderer's `_place` must follow such a move. While cameras collect, MarkSeen raises a flag;
 * after the frame UpdateVisibility compares it with the known state and lets SetVisible tell the
 * object's listeners.
 */
#include "engine/gfx/renderer.h"

#include "engine/base/log.h"
#include "engine/gfx/graphics.h"

#include <algorithm>

namespace qel {
namespace {

std::vector<Renderer*> renderers;

/// Beside `renderers`, so that the frame's look at every renderer reads one list and not each object: a crowd's
/// renderers lie far apart in memory.
struct Sight {
    bool WasSeen = false, IsVisible = false;
};
std::vector<Sight> sights;

bool ShowsAnyRenderer(const SceneObject& object) {
    return std::ranges::any_of(object.Components(), [](Component* component) {
        const auto* renderer = dynamic_cast<Renderer*>(component);
        return renderer && renderer->IsVisible();
    });
}

}  // namespace

void Renderer::SetSharedMaterial(Material* material) {
    if (SharedMaterials.empty()) SharedMaterials.resize(1);
    SharedMaterials[0] = material;
}

// Swaps the reference for a clone in place, unless it is null or already one of this renderer's
// clones, so repeated calls copy once.
void Renderer::Own(Ref<Material>& material) {
    if (!material || std::ranges::count(_ownMaterials, material) > 0) return;
    material = &material->Clone();
    std::erase(_ownMaterials, nullptr);
    _ownMaterials.push_back(material);
}

Material* Renderer::OwnMaterial() {
    if (!SharedMaterials.empty()) Own(SharedMaterials[0]);
    return SharedMaterial();
}

const std::vector<Ref<Material>>& Renderer::OwnMaterials() {
    for (Ref<Material>& material : SharedMaterials) Own(material);
    return SharedMaterials;
}

Material& Renderer::AddOwnMaterial(Material& original) {
    Own(SharedMaterials.emplace_back(&original));
    return *SharedMaterials.back();
}

Bounds Renderer::WorldBounds() {
    Mesh* shape = Shape();
    return (shape ? ShapeBounds(*shape) : Bounds()).Transformed(DrawMatrix());
}

void Renderer::DrawNow(const Material& material, int subMesh, int pass) {
    Mesh* shape = Shape();
    if (!shape) return;
    // BeforeDraw may fill the shape, so the sub-mesh count is read only after it.
    BeforeDraw(nullptr);
    Graphics::DrawMesh(*shape, DrawMatrix(), material, std::min(subMesh, shape->SubMeshCount() - 1), pass,
                       &Block, &RendererValues);
}

const std::vector<Renderer*>& Renderer::All() {
    return renderers;
}

void Renderer::OnEnable() {
    _place = renderers.size();
    renderers.push_back(this);
    sights.push_back({false, _isVisible});
    _listed = true;
}

void Renderer::OnDisable() {
    // With A, B, C listed, disabling A moves C to place 0 and leaves C, B.
    renderers[_place] = renderers.back();
    sights[_place] = sights.back();
    renderers[_place]->_place = _place;
    renderers.pop_back();
    sights.pop_back();
    // Cleared before SetVisible, which would otherwise write to `sights[_place]`, a slot that now
    // belongs to another renderer or is gone.
    _listed = false;
    SetVisible(false);
}

void Renderer::MarkSeen() {
    if (_listed) sights[_place].WasSeen = true;
}

void Renderer::OnDestroy() {
    for (Material* material : _ownMaterials) DestroyNow(material);
}

void Renderer::SetVisible(bool visible) {
    if (visible == _isVisible) return;
    // Leaves this renderer out of the look at the object: if another one is visible, the object's
    // state stays the same and no listener is told.
    _isVisible = false;
    const bool objectChanges = !ShowsAnyRenderer(GetSceneObject());
    _isVisible = visible;
    if (_listed) sights[_place].IsVisible = visible;
    if (!objectChanges) return;
    std::vector<Ref<Component>> listeners;
    for (Component* component : GetSceneObject().Components()) {
        if (dynamic_cast<VisibilityListener*>(component)) listeners.emplace_back(component);
    }
    for (const Ref<Component>& listener : listeners) {
        if (listener)
            Log::Guard([&] { dynamic_cast<VisibilityListener&>(*listener).OnVisibilityChanged(visible); });
    }
}

void Renderer::UpdateVisibility() {
    static std::vector<Ref<Renderer>> changed;
    changed.clear();
    for (size_t i = 0; i < sights.size(); ++i) {
        if (std::exchange(sights[i].WasSeen, false) != sights[i].IsVisible)
            changed.emplace_back(renderers[i]);
    }
    // Listeners may change `renderers`, hence the separate list. A renderer that an earlier
    // listener disabled is already invisible, and flipping it would mark it visible again.
    for (const Ref<Renderer>& renderer : changed) {
        if (renderer && renderer->IsActiveAndEnabled()) renderer->SetVisible(!renderer->_isVisible);
    }
}

Mesh& MeshFilter::OwnMesh() {
    // After a call both references are equal, so the next call returns the same mesh until another
    // SharedMesh is assigned.
    if (!SharedMesh || SharedMesh != _ownMesh) {
        Destroy(_ownMesh);
        SharedMesh = _ownMesh = SharedMesh ? static_cast<Mesh*>(&SharedMesh->Clone()) : &Create<Mesh>();
    }
    return *_ownMesh;
}

Mesh* MeshRenderer::Shape() {
    if (!_filter) _filter = GetSceneObject().GetComponent<MeshFilter>();
    return _filter ? _filter->SharedMesh.Get() : nullptr;
}

}  // namespace qel
