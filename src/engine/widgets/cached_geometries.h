#pragma once

#include "engine/widgets/buffered_list.h"

#include <list>
#include <vector>

namespace qel {

/// A widget's own vertices, as its fill makes them, and the same vertices in its panel's space.
struct WidgetGeometry {
    std::unique_ptr<VaryingVector3List> verts;
    std::unique_ptr<VaryingVector2List> uvs;
    std::unique_ptr<VaryingColorList> cols;
    std::unique_ptr<VaryingVector3List> panelVerts;  ///< The second vertex list.

    bool HasVertices() const { return verts && verts->Count() > 0; }

    /// How many vertices WriteToBuffers appends.
    int BufferedCount() const {
        return panelVerts && uvs && cols ? std::min({panelVerts->Count(), uvs->Count(), cols->Count()}) : 0;
    }

    /// Empties the lists, keeping their memory.
    void Clear();

    /// Fills the panel-space vertices from the widget's own.
    void ApplyTransform(const Matrix4x4& widgetToPanel);

    /// Appends the panel-space vertices, UVs and colours.
    void WriteToBuffers(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const;
};

/// Lists of geometry recycled by size class, so that widgets and draw calls that come and go reuse memory
/// instead of allocating it. Lists up to 2,048 elements go into twelve buckets by power of two; larger ones
/// into a chain kept in ascending order of capacity. Main thread only.
namespace CachedGeometries {

inline constexpr int SMALL_LIST_COUNT = 12;
inline constexpr int smallListCapacityLimit = 2048;

/// 0 for 1, 1 for 2, 2 for 3..4, ..., 11 for 1,025..2,048; -1 for 0 or less.
int WhichPowerOfTwo(int capacity);

/// Hands a list back; a missing or empty-capacity list is dropped.
void Push(std::unique_ptr<VaryingVector3List> list);
void Push(std::unique_ptr<VaryingVector2List> list);
void Push(std::unique_ptr<VaryingColorList> list);

/// Hands all of a geometry's lists back.
void PushToCachedGeometries(WidgetGeometry& geometry);

/// Gives `list` room for `count` elements: from the pool when it has a list of that class, else the list
/// itself or a new one. The list that was replaced goes back to the pool. A count of 0 or less leaves the
/// list as it is and the pool untouched.
void Pull(int count, std::unique_ptr<VaryingVector3List>& list);
void Pull(int count, std::unique_ptr<VaryingVector2List>& list);
void Pull(int count, std::unique_ptr<VaryingColorList>& list);

/// Pulls the vertex, UV and colour lists, and the second vertex list when the geometry has one.
void PullFromCachedGeometries(int vertexCount, WidgetGeometry& geometry);

/// False when a component is not a number.
bool isV3Ok(const Vector3& v);
bool isColorOK(const Color& c);

/// Replaces what is not a number by 0.
void CleanV2Source(VaryingVector2List& list);
void CleanV3Source(VaryingVector3List& list);

/// How many lists each element kind holds, for tests.
int PooledCount();

/// How many lists the pool handed out and took back since the process began, for tests.
struct Counts {
    int64_t served = 0, received = 0;
};
const Counts& Statistics();

/// Drops every pooled list.
void Clear();

}  // namespace CachedGeometries
}  // namespace qel
