/*
 * Recycles vertex, UV and colour lists between widgets, and carries a widget's vertices from its
 * own space through its panel's space into draw buffers. A geometry pulls lists with room for its
 * vertices, ApplyTransform derives the panel copy, WriteToBuffers appends it with the UVs and
 * colours, and PushToCachedGeometries gives the lists back. Three pools, one per element type,
 * share one pair of counters. Nothing here takes a lock, so calls from several threads could
 * corrupt the pools.
 */
#include "engine/widgets/cached_geometries.h"

#include <cmath>

namespace qel {

void WidgetGeometry::Clear() {
    if (verts) verts->Clear();
    if (uvs) uvs->Clear();
    if (cols) cols->Clear();
    if (panelVerts) panelVerts->Clear();
}

void WidgetGeometry::ApplyTransform(const Matrix4x4& widgetToPanel) {
    if (!verts) return;
    const int count = verts->Count();
    if (!panelVerts) {
        // A count of 0 still asks for one element, because Pull ignores 0 and would leave
        // panelVerts null for the calls below.
        CachedGeometries::Pull(std::max(count, 1), panelVerts);
    } else if (panelVerts->Capacity() < count) {
        CachedGeometries::Pull(count, panelVerts);
    }
    panelVerts->Clear();
    panelVerts->SetCount(count);
    const Vector3* from = verts->begin();
    Vector3* to = panelVerts->begin();
    // A w of 1 makes the matrix's translation apply to the points.
    for (int i = 0; i < count; ++i) to[i] = Vector3(widgetToPanel * Vector4(from[i], 1));
}

void WidgetGeometry::WriteToBuffers(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const {
    // The smallest of the three counts is appended to each buffer, so they stay parallel: 8
    // vertices, 8 UVs and 4 colours give 4 of each.
    const int count = BufferedCount();
    if (count == 0) return;
    v.AddRange(panelVerts->begin(), count);
    u.AddRange(uvs->begin(), count);
    c.AddRange(cols->begin(), count);
}

namespace CachedGeometries {
namespace {

Counts counts;

template <class List>
struct Pool {
    std::array<std::vector<std::unique_ptr<List>>, SMALL_LIST_COUNT> small;
    std::list<std::unique_ptr<List>> big;  ///< Ascending by capacity.

    void Push(std::unique_ptr<List> list) {
        if (!list) return;
        list->Clear();
        const int capacity = list->Capacity();
        if (capacity <= smallListCapacityLimit) {
            // A capacity of 2,048 gives level 11, the last bucket; 0 gives -1, and the list is
            // freed uncounted.
            const int level = WhichPowerOfTwo(capacity);
            if (level < 0) return;
            small[level].push_back(std::move(list));
            ++counts.received;
            return;
        }
        // The ascending order makes the first fit in Pull the tightest one: with 3,000 and 5,000
        // pooled, a pull of 4,000 takes the 5,000.
        auto at = big.begin();
        while (at != big.end() && (*at)->Capacity() < capacity) ++at;
        big.insert(at, std::move(list));
        ++counts.received;
    }

    void Pull(int count, std::unique_ptr<List>& list) {
        // A pull of nothing takes nothing from the pool.
        if (count <= 0) return;
        if (list && list->Capacity() >= count) return;
        std::unique_ptr<List> taken;
        if (count <= smallListCapacityLimit) {
            // No list is made smaller than the minimum buffer, so a small count also looks in that class.
            for (const int level : {WhichPowerOfTwo(count), WhichPowerOfTwo(List::MinimumBufferSize)}) {
                auto& bucket = small[level];
                if (bucket.empty()) continue;
                // A bucket spans a range of capacities, so a list of 5 can answer a pull of 8; the
                // check at the end then grows it.
                taken = std::move(bucket.back());
                bucket.pop_back();
                break;
            }
        } else {
            for (auto at = big.begin(); at != big.end(); ++at) {
                if ((*at)->Capacity() >= count) {
                    taken = std::move(*at);
                    big.erase(at);
                    break;
                }
            }
        }
        if (taken) {
            ++counts.served;
            // The old list goes in only after another was taken out. With a capacity of 5 and a
            // count of 7, both level 3, pushing first would hand the same short list back.
            Push(std::move(list));
            list = std::move(taken);
        } else if (!list) {
            list = std::make_unique<List>();
        }
        // Small lists come in powers of two, so that they fit their buckets; a large one is made to measure.
        if (list->Capacity() < count)
            count <= smallListCapacityLimit ? list->MakeLargerThan(count) : list->Reserve(count);
    }

    int Count() const {
        int count = int(big.size());
        for (const auto& bucket : small) count += int(bucket.size());
        return count;
    }
};

Pool<VaryingVector3List> vector3s;
Pool<VaryingVector2List> vector2s;
Pool<VaryingColorList> colors;

}  // namespace

int WhichPowerOfTwo(int capacity) {
    if (capacity <= 0) return -1;
    // Subtracting 1 keeps exact powers in their own class: 4 becomes 3, two bits wide, so level 2,
    // while 5 becomes 4 and gets level 3.
    return int(std::bit_width(unsigned(capacity - 1)));
}

void Push(std::unique_ptr<VaryingVector3List> list) {
    vector3s.Push(std::move(list));
}
void Push(std::unique_ptr<VaryingVector2List> list) {
    vector2s.Push(std::move(list));
}
void Push(std::unique_ptr<VaryingColorList> list) {
    colors.Push(std::move(list));
}

// Moving leaves the four pointers null, so the geometry must pull again before it is filled.
void PushToCachedGeometries(WidgetGeometry& geometry) {
    Push(std::move(geometry.verts));
    Push(std::move(geometry.uvs));
    Push(std::move(geometry.cols));
    Push(std::move(geometry.panelVerts));
}

void Pull(int count, std::unique_ptr<VaryingVector3List>& list) {
    vector3s.Pull(count, list);
}
void Pull(int count, std::unique_ptr<VaryingVector2List>& list) {
    vector2s.Pull(count, list);
}
void Pull(int count, std::unique_ptr<VaryingColorList>& list) {
    colors.Pull(count, list);
}

void PullFromCachedGeometries(int vertexCount, WidgetGeometry& geometry) {
    Pull(vertexCount, geometry.verts);
    Pull(vertexCount, geometry.uvs);
    Pull(vertexCount, geometry.cols);
    if (geometry.panelVerts) Pull(vertexCount, geometry.panelVerts);
}

// Only NaN fails; infinities pass.
bool isV3Ok(const Vector3& v) {
    return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
}

bool isColorOK(const Color& c) {
    return !std::isnan(c.r) && !std::isnan(c.g) && !std::isnan(c.b) && !std::isnan(c.a);
}

void CleanV2Source(VaryingVector2List& list) {
    for (Vector2& v : list) {
        if (std::isnan(v.x)) v.x = 0;
        if (std::isnan(v.y)) v.y = 0;
    }
}

void CleanV3Source(VaryingVector3List& list) {
    for (Vector3& v : list) {
        if (std::isnan(v.x)) v.x = 0;
        if (std::isnan(v.y)) v.y = 0;
        if (std::isnan(v.z)) v.z = 0;
    }
}

const Counts& Statistics() {
    return counts;
}

int PooledCount() {
    return vector3s.Count() + vector2s.Count() + colors.Count();
}

// Frees only the lists waiting in the pools; those held by geometries live on, and the counters
// keep their totals.
void Clear() {
    vector3s = {};
    vector2s = {};
    colors = {};
}

}  // namespace CachedGeometries
}  // namespace qel
