#pragma once

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/render_texture.h"

/// Drawing, at once and into the current target. Main thread only.
namespace qel::Graphics {

/// One sub-mesh with one pass. All of it must outlive the call that draws it.
struct Draw {
    qel::Mesh* Mesh;
    int SubMesh;
    const qel::Material* Material;
    qel::Shader* Shader;  ///< The material's, unless a camera replaces it.
    const qel::Shader::Pass* Pass;
    const InstanceRecord* Instance;
    const ShaderValues* Block = nullptr;           ///< Comes first,
    const ShaderValues* RendererValues = nullptr;  ///< then what the renderer itself sets, then the material.
    bool IsTwoSided = false;
};

/// Since the start of the process.
inline struct Totals { int64_t Draws = 0, Instances = 0, Dispatches = 0; } Counters;

/// Swaps front and back faces, for a mirrored view.
inline bool InvertCulling = false;

/// What stands for the screen: a texture of its size, which a window presents.
RenderTexture& Screen();

/// Null stands for the screen. The depth buffer is that of `depth` when there is one, which must have the
/// same size and samples. The viewport is the whole target unless one is given.
void SetTarget(RenderTexture* color, std::optional<PixelRect> viewport = {}, RenderTexture* depth = nullptr);
void SetViewport(PixelRect viewport);

/// Null for the screen.
RenderTexture* ActiveTarget();

/// Puts the target and the viewport back when it ends.
class TargetScope {
public:
    TargetScope();
    ~TargetScope();

private:
    Ref<RenderTexture> _color, _depth;
    std::optional<PixelRect> _viewport;
};

/// Within the viewport. The stencil buffer is cleared with the depth.
void Clear(std::optional<Color> color, bool depth);

/// Sets the matrix globals.
void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);

/// Draws in the order given. Neighbours become instances of one draw call when they differ only in their
/// records and in values that the pass declares as instanced.
void Submit(std::span<const Draw> draws, const StencilState& stencil = {});

/// A `pass` of -1 draws all the material's passes; any other that it does not have throws.
void DrawMesh(Mesh& mesh, const Matrix4x4& matrix, const Material& material, int subMesh = 0, int pass = -1,
              const ShaderValues* block = nullptr, const ShaderValues* rendererValues = nullptr);

/// For shaders that make their vertices from gl_VertexID and gl_InstanceID.
void DrawProcedural(Topology topology, int vertices, int instances, const Material& material, int pass = 0);

/// The same with quads: each four vertices, in order around their quad, make one; `vertices` is a multiple of 4.
void DrawProceduralQuads(int vertices, int instances, const Material& material, int pass = 0);

/// Covers the viewport with a quad. `source`, if any, is its "_MainTex"; without a material it is copied.
void DrawFullscreen(Texture* source, const Material* material = nullptr, int pass = 0);

/// DrawFullscreen over the whole of `destination`, which stays the target.
void Blit(Texture* source, RenderTexture* destination, const Material* material = nullptr, int pass = 0);

/// Stretches a part of `source` over the viewport.
void CopyArea(Texture& source, PixelRect area);

/// Between targets of one size and depth format. Of several samples it takes one.
void CopyDepth(RenderTexture& source, RenderTexture& destination);

/// Copies the colour between targets of one size and format on the device, without drawing; the destination
/// has one sample. Throws for others.
void CopyColor(RenderTexture& source, RenderTexture& destination);

/// Gives `destination` the picture of `source`: by the device's copy where CopyColor can, else by a draw.
void CopyPicture(RenderTexture& source, RenderTexture& destination);

/// Waits until the device has drawn everything.
void Finish();

}  // namespace qel::Graphics
