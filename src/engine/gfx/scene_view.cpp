/*
 * Turns the renderers and the meshes queued for this frame into sorted draw calls for one camera.
 * Collect must come first: it fills `_items` and keeps the camera and depth row that later steps
 * use. Draw and DrawShadowCasters then pick items, AddDraws makes an entry for each matching pass,
 * and Flush sorts the entries and submits them. Entries point into `_items` and the items point to
 * their renderers or queue entries, so these must stay in place until the submit.
 */
#include "engine/gfx/scene_view.h"

#include "engine/base/failure.h"
#include "engine/gfx/baked_lighting.h"

#include <algorithm>
#include <bit>
#include <deque>

namespace qel {
namespace {

struct QueuedMesh : Drawable {
    Ref<qel::Mesh> Mesh;
    Matrix4x4 Matrix;
    int Layer, SubMesh;
};

/// The first `queuedCount` are in use; the others keep their memory for later frames.
std::deque<QueuedMesh> queued;
size_t queuedCount = 0;

bool InMask(int32_t mask, int layer) {
    return mask >> layer & 1;
}

const ShaderValues* UnlessEmpty(const ShaderValues& values) {
    return values.IsEmpty() ? nullptr : &values;
}

/// A number that falls as the depth grows.
uint32_t FarFirst(float depth) {
    // The bits of positive floats rise with their value, so inverting them puts the farthest
    // first: depth 2 gives 0x3FFFFFFF and depth 1 gives 0x407FFFFF. Negative depths, behind the
    // camera, keep their sign bit and so come after all positive ones.
    const uint32_t bits = std::bit_cast<uint32_t>(depth);
    return bits >> 31 ? bits : ~bits & 0x7FFFFFFF;
}

}  // namespace

void QueueMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int layer, int subMesh,
               const ShaderValues* block) {
    // The layer is used as a shift into a 32-bit mask.
    if (layer < 0 || layer > 31) throw Failure("there is no layer {}", layer);
    // Growing a deque at its end leaves the existing entries where they are, so items that point
    // to them stay valid.
    if (queuedCount == queued.size()) queued.emplace_back();
    QueuedMesh& entry = queued[queuedCount++];
    entry.SharedMaterials.assign(1, &material);
    if (block)
        entry.Block = *block;
    else
        entry.Block.Clear();
    entry.Mesh = &mesh;
    entry.Matrix = matrix;
    entry.Layer = layer;
    entry.SubMesh = std::clamp(subMesh, 0, mesh.SubMeshCount());
}

void ClearQueuedMeshes() {
    queuedCount = 0;
}

void SceneView::Collect(Camera& camera) {
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const Frustum frustum(camera.ProjectionMatrix() * view);
    _camera = &camera;
    // This is the view matrix's third row, negated: its dot product with a point gives the
    // distance ahead of a camera that looks down -z. A point at view z -5 has depth 5.
    _depthRow = -glm::transpose(view)[2];
    _items.clear();
    for (Renderer* renderer : Renderer::All()) {
        const int layer = renderer->GetSceneObject().Layer();
        Mesh* mesh = InMask(camera.CullingMask, layer) ? renderer->Shape() : nullptr;
        if (!mesh) continue;
        const Matrix4x4 matrix = renderer->DrawMatrix();
        Add({matrix, renderer->ShapeBounds(*mesh).Transformed(matrix), renderer, renderer, mesh,
             renderer->Id(), layer},
            frustum);
    }
    for (size_t i = 0; i < queuedCount; ++i) {
        QueuedMesh& entry = queued[i];
        if (!entry.Mesh || !InMask(camera.CullingMask, entry.Layer)) continue;
        // The age starts at 2^40, so on a tie queued meshes come after renderers with smaller ids,
        // in the order they were queued.
        Add({entry.Matrix, entry.Mesh->GetBounds().Transformed(entry.Matrix), &entry, nullptr, entry.Mesh,
             (int64_t{1} << 40) + int64_t(i), entry.Layer, entry.SubMesh},
            frustum);
    }
}

void SceneView::Add(Item item, const Frustum& frustum) {
    // ShadowsOnly things are never seen, so they are not marked visible either. What is out of
    // view stays in the list only if it casts shadows.
    item.IsSeen =
        item.Source->ShadowCasting != ShadowCastingMode::ShadowsOnly && frustum.Intersects(item.Bounds);
    item.Instance.Lighting.z = item.Source->ReceiveShadows;
    if (item.IsSeen && item.Renderer) item.Renderer->MarkSeen();
    if (item.IsSeen || item.Source->ShadowCasting != ShadowCastingMode::Off) _items.push_back(item);
}

void SceneView::Draw(const DrawFilter& filter) {
    _entries.clear();
    for (const Item& item : _items) {
        if (item.IsSeen && InMask(filter.LayerMask, item.Layer)) AddDraws(item, filter, false);
    }
    Flush(filter.Stencil);
}

void SceneView::DrawShadowCasters(const DrawFilter& filter, const Frustum& frustum) {
    _entries.clear();
    for (const Item& item : _items) {
        if (item.Source->ShadowCasting != ShadowCastingMode::Off && InMask(filter.LayerMask, item.Layer) &&
            frustum.Intersects(item.Bounds))
            AddDraws(item, filter, true);
    }
    Flush(filter.Stencil);
}

SceneView::Key SceneView::SortKey(const Item& item, int queue, uint64_t step, const Material* byState) const {
    // Adding 0x8000 makes the signed 16-bit values sort correctly as unsigned ones: an order of -1
    // becomes 0x7FFF, just below 0 at 0x8000. Layer outranks order, and order outranks queue.
    const uint64_t group = uint64_t(item.Source->SortingLayer + 0x8000) << 48 |
                           uint64_t(item.Source->SortingOrder + 0x8000) << 32 | uint32_t(queue);
    // By state, the step counts first, then the material, then the mesh, so that draws sharing
    // these end up side by side.
    const uint64_t place =
        byState ? step << 48 | uint64_t(byState->Slot() & 0xFFFFFF) << 24 | (item.Mesh->Slot() & 0xFFFFFF)
                : FarFirst(glm::dot(_depthRow, {item.Bounds.center, 1}));
    return {group, place, uint64_t(item.Age) << 16 | step};
}

void SceneView::AddDraws(const Item& item, const DrawFilter& filter, bool isShadow) {
    const Drawable& source = *item.Source;
    bool isPrepared = false;
    for (size_t slot = 0; slot < source.SharedMaterials.size(); ++slot) {
        const Material* material = source.SharedMaterials[slot];
        // A missing material gets -1, which lies below a FirstQueue of 0 or more, so its slot is
        // skipped before the pointer is used.
        const int queue = material ? material->Queue() : -1;
        if (queue < filter.FirstQueue || queue > filter.LastQueue) continue;

        Shader* shader = &material->DrawnShader();
        const Shader::Technique* technique = &shader->ActiveTechnique();
        if (_camera->ReplacementShader && !isShadow) {
            const std::string& tag = _camera->ReplacementTag;
            shader = _camera->ReplacementShader;
            // With a tag, the replacement technique is chosen by the material's own value for it,
            // and a material without a match is not drawn.
            technique = tag.empty() ? &shader->ActiveTechnique()
                                    : shader->TechniqueTagged(tag, material->GetTag(tag));
            if (!technique) continue;
        }

        int step = 0;
        const auto add = [&](const Material& drawn, Shader& drawnShader, const Shader::Pass& pass) {
            // Runs once per item, and only when a pass is really drawn. It has to precede the
            // sub-mesh count and the value blocks below, which BeforeDraw may change.
            if (item.Renderer && !std::exchange(isPrepared, true)) {
                ApplyBakedLighting(*item.Renderer);
                item.Renderer->BeforeDraw(_camera);
            }
            // With two sub-meshes, slots 0, 1 and 2 draw sub-meshes 0, 1 and 1.
            const int subMesh = std::min(item.FirstSubMesh + int(slot), item.Mesh->SubMeshCount() - 1);
            const bool byState = isShadow || queue <= RenderQueue::LastOpaque;
            // The slot fills the upper byte and the pass count the lower: the second draw of slot
            // 2 gets 2 * 256 + 1 = 513.
            _entries.push_back({SortKey(item, queue, std::min<size_t>(slot, 255) << 8 | (step++ & 255),
                                        byState ? &drawn : nullptr),
                                {item.Mesh, subMesh, &drawn, &drawnShader, &pass, &item.Instance,
                                 UnlessEmpty(source.Block), UnlessEmpty(source.RendererValues),
                                 isShadow && source.ShadowCasting == ShadowCastingMode::TwoSided}});
        };
        for (const ShaderId tag : filter.PassTags) {
            for (const Shader::Pass& pass : technique->Passes) {
                if (pass.Tag != tag || !material->IsPassEnabled(tag)) continue;
                const Material* other = filter.OverrideMaterial;
                // `step` starts at 0 for each slot, so an override draws once per material slot,
                // however many passes match.
                if (!other)
                    add(*material, *shader, pass);
                else if (step == 0)
                    add(*other, other->DrawnShader(), other->PassAt(filter.OverridePass));
            }
        }
    }
}

void SceneView::Flush(const StencilState& stencil) {
    if (!std::ranges::is_sorted(_entries, {}, &Entry::Order)) std::ranges::sort(_entries, {}, &Entry::Order);
    _draws.clear();
    for (const Entry& entry : _entries) _draws.push_back(entry.Draw);
    Graphics::Submit(_draws, stencil);
}

}  // namespace qel
