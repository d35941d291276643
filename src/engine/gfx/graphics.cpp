/*
 * Draws meshes, procedural vertices and full-screen passes into a current target, and copies
 * between targets. SetTarget only remembers its arguments; BindTarget binds them when something is
 * drawn or cleared. Submit is the main path: it uploads the instance records, splits the draws
 * into batches, and for each batch publishes the instanced values, prepares program and state, and
 * draws. DrawMesh and DrawFullscreen go through it, while procedural draws take the same steps
 * without vertex data. The target, the Workspace and the global shader values are shared, so a
 * draw depends on what was set before it.
 */
#include "engine/gfx/graphics.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/lifetime.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <cstring>

namespace qel::Graphics {
namespace {

using Slot = RenderState::Slot;

// The order of the passes counts: DrawFullscreen uses pass 0 by default, and CopyArea asks for
// pass 1.
constexpr std::string_view CopyShader = R"(@shader Hidden/Qel/Copy
@include fullscreen
@pass Whole
@fragment
void main() { outColor = texture(_MainTex, uv); }
@pass Area
@fragment
uniform vec4 _Area;
void main() { outColor = texture(_MainTex, ScaleOffset(uv, _Area)); })";

// As in glsl/core.glsl.
constexpr int ValueTextureWidth = 1024, ValueTextureHeight = 64;
constexpr GLuint NormalAttribute = 1, ColorAttribute = 3;

const ShaderId ViewId = "qel_MatrixV", ProjectionId = "qel_MatrixP", ViewProjectionId = "qel_MatrixVP",
               InverseViewProjectionId = "qel_MatrixInvVP", CameraPositionId = "qel_CameraPosition",
               TargetSizeId = "qel_TargetSize", InstancedValuesId = "qel_InstancedValues",
               InstancedStrideId = "qel_InstancedStride", SharedValuesId = "qel_SharedValues",
               AreaId = "_Area", PerInstanceKeyword = ShaderSource::PerInstanceKeyword;

/// The instanced values of one draw call.
class ValueTexture final : public Texture {
public:
    ValueTexture() { SetShape(ValueTextureWidth, ValueTextureHeight, TextureFormat::RGBAFloat, false); }

    void Fill(std::vector<Vector4>& values) {
        // Rounds up to whole rows, as the upload covers full rows: 1500 vectors take 2 rows and
        // are padded to 2048. BatchLength sees to it that a batch of several draws fits into the
        // texture.
        const int rows = static_cast<int>((values.size() + ValueTextureWidth - 1) / ValueTextureWidth);
        values.resize(size_t(rows) * ValueTextureWidth);
        Bind(ScratchUnit);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ValueTextureWidth, rows, GL_RGBA, GL_FLOAT, values.data());
    }

private:
    void Refresh() override {
        // Storage is made once; later calls of Fill write over it.
        if (!_storage) Allocate(GL_RGBA32F, 128);
    }
};

/// What drawing needs on the device. It is an object so that it ends with all the others.
struct Workspace final : Object {
    GpuObject Instances{GpuObject::Buffer};
    GpuObject MixedFramebuffer{GpuObject::Framebuffer};
    // Bound for procedural draws, so that no arrays of an earlier mesh are read.
    GpuObject NoVertices{GpuObject::VertexArray};
    ValueTexture& BlockValues = CreatePermanent<ValueTexture>();
    // A single triangle that reaches past the screen. Its uv runs from 0 to 2 while x runs from -1
    // to 3, so at the screen's edge, x = 1, it is exactly 1.
    Mesh& Quad = CreatePermanent<Mesh>(MeshData{.Vertices = {{-1, -1, -1}, {-1, 3, -1}, {3, -1, -1}},
                                                .Uv = {{0, 0}, {0, 2}, {2, 0}},
                                                .SubMeshes = {{0, 1, 2}}});
    // These two lists are kept between calls to reuse their memory; whoever fills them clears them
    // first.
    std::vector<InstanceRecord> Records;
    std::vector<Vector4> Values;
    ShaderValues FullscreenValues;

    static Workspace& Get() {
        static Ref<Workspace> workspace;
        // Made on first use, as its GpuObjects open the graphics context.
        if (!workspace) {
            workspace = &CreatePermanent<Workspace>();
            // What a mesh without normals or colours gives.
            glVertexAttrib4f(NormalAttribute, 0, 0, -1, 0);
            // These values belong to the context, not to a vertex array, so setting them once
            // serves all meshes that lack the attribute.
            glVertexAttrib4f(ColorAttribute, 1, 1, 1, 1);
        }
        return *workspace;
    }
};

// No colour means the screen, and no viewport means the whole target.
struct Target {
    Ref<RenderTexture> Color, Depth;
    std::optional<PixelRect> Viewport;
} target;

/// Binds the target anew each time: it may have been resized or released since it was set.
RenderTexture& BindTarget(PixelRect* viewport = nullptr) {
    RenderTexture& color = target.Color ? *target.Color : Screen();
    const GLuint framebuffer = color.Framebuffer();
    // A depth buffer borrowed from another target needs a framebuffer that joins the two.
    if (target.Depth && target.Depth != &color) {
        target.Depth->Create();
        glBindFramebuffer(GL_FRAMEBUFFER, Workspace::Get().MixedFramebuffer);
        // One framebuffer serves all such pairs, so the depth of the previous pair comes off
        // before the new colour goes on.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        color.AttachColor();
        target.Depth->AttachDepth();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    const PixelRect area = target.Viewport.value_or(color.Area());
    // At least 1, because the shader global also holds 1 / size: 800 by 500 gives (800, 500,
    // 0.00125, 0.002).
    const Vector2 size(std::max(area.width, 1), std::max(area.height, 1));
    // GL refuses a negative size.
    glViewport(area.x, area.y, std::max(area.width, 0), std::max(area.height, 0));
    Shader::Globals().SetVector(TargetSizeId, {size, 1.f / size});
    if (viewport) *viewport = area;
    return color;
}

/// A setting may come from a script's number, so whatever lies outside its table takes the nearest entry.
template <size_t Count>
GLenum Pick(const GLenum (&table)[Count], float setting) {
    // Fractions are cut off: in a table of 5 entries, 2.9 takes entry 2, 7 takes entry 4 and -1
    // takes entry 0. The comparison is false for NaN, which therefore takes entry 0 as well.
    return table[setting > 0 ? static_cast<size_t>(std::min(setting, Count - 1.f)) : 0];
}

// Cuts to a whole number from 0 to 255; NaN gives 0.
int Byte(float setting) {
    return setting > 0 ? static_cast<int>(std::min(setting, 255.f)) : 0;
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

// Sets every state that a pass can describe, whether it changed or not, so nothing is left over
// from the draw before.
void ApplyState(const RenderState::Values& state, bool isMirrored) {
    constexpr GLenum Faces[] = {GL_BACK, GL_FRONT, GL_BACK};
    constexpr GLenum Compares[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    constexpr GLenum Factors[] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_ONE_MINUS_SRC_ALPHA};
    constexpr GLenum Equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    constexpr GLenum Operations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

    // Front faces wind clockwise. A mirroring matrix reverses that on the screen, so the other
    // direction counts as front then.
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    Switch(GL_CULL_FACE, state[Slot::Cull] >= 1);
    glCullFace(Pick(Faces, state[Slot::Cull]));

    // The test stays on even when it lets everything pass, since GL writes no depth while it is
    // off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Pick(Compares, state[Slot::DepthTest]));
    glDepthMask(state[Slot::DepthWrite] != 0);
    Switch(GL_POLYGON_OFFSET_FILL, state[Slot::OffsetFactor] != 0 || state[Slot::OffsetUnits] != 0);
    glPolygonOffset(state[Slot::OffsetFactor], state[Slot::OffsetUnits]);

    // Blending is on as soon as one slot from BlendSource to BlendOperation differs from its
    // default. This needs those slots to lie side by side in that order.
    Switch(GL_BLEND, !std::equal(&state[Slot::BlendSource], &state[Slot::BlendOperation + 1],
                                 &RenderState::Defaults[Slot::BlendSource]));
    glBlendFuncSeparate(Pick(Factors, state[Slot::BlendSource]), Pick(Factors, state[Slot::BlendDestination]),
                        Pick(Factors, state[Slot::BlendSourceAlpha]),
                        Pick(Factors, state[Slot::BlendDestinationAlpha]));
    glBlendEquation(Pick(Equations, state[Slot::BlendOperation]));
    // From the highest of four bits down: red, green, blue, alpha. 15 writes all of them, and 14
    // leaves alpha alone.
    const int mask = Byte(state[Slot::ColorMask]);
    glColorMask(mask >> 3 & 1, mask >> 2 & 1, mask >> 1 & 1, mask & 1);

    // A compare of 0 turns the test off, although the table has an entry for it.
    Switch(GL_STENCIL_TEST, state[Slot::StencilCompare] >= 1);
    glStencilFunc(Pick(Compares, state[Slot::StencilCompare]), Byte(state[Slot::StencilReference]),
                  Byte(state[Slot::StencilReadMask]));
    glStencilOp(Pick(Operations, state[Slot::StencilFail]), Pick(Operations, state[Slot::StencilDepthFail]),
                Pick(Operations, state[Slot::StencilPass]));
    glStencilMask(Byte(state[Slot::StencilWriteMask]));
}

RenderState::Values ResolveState(const RenderState& state, const ValueLayers& values,
                                 const StencilState& stencil) {
    RenderState::Values resolved = state.Numbers;
    for (size_t slot = 0; slot < resolved.size(); ++slot) {
        // A slot that names a property takes the first component of its value; the slot's own
        // number is passed along as the fallback.
        if (state.Properties[slot])
            resolved[slot] = values.GetVector(state.Properties[slot], Vector4(resolved[slot])).x;
    }
    // Applied last, so the caller's stencil wins over the shader's. The read and write masks
    // remain those of the shader.
    if (stencil.Enabled) {
        resolved[Slot::StencilReference] = static_cast<float>(stencil.Reference);
        resolved[Slot::StencilCompare] = static_cast<float>(stencil.Compare);
        resolved[Slot::StencilPass] = static_cast<float>(stencil.Pass);
        resolved[Slot::StencilFail] = static_cast<float>(stencil.Fail);
        resolved[Slot::StencilDepthFail] = static_cast<float>(stencil.DepthFail);
    }
    return resolved;
}

// Runs from the draw's own values to the most general ones. Block and RendererValues may be null.
ValueLayers LayersOf(const Draw& draw) {
    return {{draw.Block, draw.RendererValues, &draw.Material->Values, &draw.Shader->Defaults(),
             &Shader::Globals()}};
}

/// Whether two sets agree in all that the pass does not take for each instance.
bool AgreeInSharedValues(const ShaderValues* a, const ShaderValues* b, const Shader::Pass& pass) {
    // Also covers the common case that neither draw has such a set.
    if (a == b) return true;
    const auto covers = [&](const ShaderValues* values, const ShaderValues* other) {
        return !values || std::ranges::all_of(values->All(), [&](const ShaderValues::Value& value) {
            // Instanced values may differ, as each instance gets its own.
            if (std::ranges::count(pass.Instanced, value.Id, &ShaderSource::InstancedValue::Id) > 0)
                return true;
            const ShaderValues::Value* match = other ? other->Find(value.Id) : nullptr;
            return match && *match == value;
        });
    };
    // Asked both ways, since one direction alone would miss a value that only the other set has.
    return covers(a, b) && covers(b, a);
}

// The length of one instance's record in ValueTexture: a colour of 1 vector and a matrix of 4 make
// 5.
int InstancedVectors(const Shader::Pass& pass) {
    int vectors = 0;
    for (const auto& value : pass.Instanced) vectors += value.Vectors;
    return vectors;
}

/// How many of the first draws go into one call.
size_t BatchLength(std::span<const Draw> draws) {
    // Needs at least one draw.
    const Draw& first = draws[0];
    const bool isMirrored = first.Instance->IsMirrored();
    // The texture holds 1024 * 64 = 65536 vectors, so with 5 for each instance a call takes at
    // most 13107 draws. A pass without instanced values counts as 1 to avoid dividing by 0.
    const size_t limit = std::min<size_t>(draws.size(), ValueTextureWidth * ValueTextureHeight /
                                                            std::max(InstancedVectors(*first.Pass), 1));
    size_t length = 1;
    // Stops at the first draw that does not fit, so draws are never reordered. Mirrored and
    // unmirrored ones cannot share a call because the front face is set for the call as a whole.
    for (; length < limit; ++length) {
        const Draw& next = draws[length];
        if (next.Mesh != first.Mesh || next.SubMesh != first.SubMesh || next.Material != first.Material ||
            next.Pass != first.Pass || next.IsTwoSided != first.IsTwoSided ||
            next.Instance->IsMirrored() != isMirrored ||
            !AgreeInSharedValues(first.Block, next.Block, *first.Pass) ||
            !AgreeInSharedValues(first.RendererValues, next.RendererValues, *first.Pass))
            break;
    }
    return length;
}

// Must run before Prepare, so that the keyword and the globals are set when the program is chosen
// and used.
void PublishInstancedValues(std::span<const Draw> batch) {
    const Shader::Pass& pass = *batch[0].Pass;
    if (pass.Instanced.empty()) return;
    // Without a block or renderer values, all draws of a batch take their values from the same
    // material, so those of the first one serve them all.
    const bool differ = batch.size() > 1 && std::ranges::any_of(batch, [](const Draw& draw) {
                            return draw.Block || draw.RendererValues;
                        });
    Workspace& workspace = Workspace::Get();
    std::vector<Vector4>& values = workspace.Values;
    values.clear();
    for (const Draw& draw : differ ? batch : batch.first(1)) {
        const ValueLayers layers = LayersOf(draw);
        for (const auto& [Id, Vectors] : pass.Instanced) {
            // Room is made even for a value that is found nowhere. It stays zero, and the values
            // after it keep their places.
            values.resize(values.size() + Vectors);
            const ShaderValues::Value* value = layers.Find(Id);
            if (!value || value->Numbers().empty()) continue;
            // Copies no more than the value's room: a longer value is cut, and a shorter one
            // leaves zeros behind it.
            std::copy_n(value->Numbers().data(), std::min<size_t>(value->Numbers().size(), Vectors * 4),
                        &(values.end() - Vectors)->x);
        }
    }
    ShaderValues& globals = Shader::Globals();
    Shader::GlobalKeywords().Set(PerInstanceKeyword, differ);
    // One set of values goes out as a plain array; the texture is used only when instances need
    // their own.
    if (!differ) return globals.SetArray<Vector4>(SharedValuesId, values);
    globals.SetFloat(InstancedStrideId, static_cast<float>(InstancedVectors(pass)));
    globals.SetTexture(InstancedValuesId, &workspace.BlockValues);
    // Comes after the list is complete, and pads it to whole rows.
    workspace.BlockValues.Fill(values);
}

/// Sets the program, its values and the state for a draw call.
void Prepare(const Draw& draw, const StencilState& stencil, bool isMirrored) {
    const Shader::Pass* pass = draw.Pass;
    const Program* program = draw.Shader->ProgramFor(*pass, draw.Material->Keywords);
    if (!program) {
        // When the program is not to be had, the error shader stands in. `pass` changes with it,
        // so the state below is the error pass's too.
        pass = &Shader::Error().ActiveTechnique().Passes[0];
        program = Shader::Error().ProgramFor(*pass, {});
        if (!program) throw Failure("the graphics driver compiles no shader");
    }
    const ValueLayers values = LayersOf(draw);
    program->Use(values);
    RenderState::Values state = ResolveState(pass->State, values, stencil);
    // A two-sided draw overrides the cull setting, even one that comes from a property.
    if (draw.IsTwoSided) state[Slot::Cull] = 0;
    // InvertCulling turns the front face round, so together with a mirrored instance it cancels
    // out.
    ApplyState(state, isMirrored != InvertCulling);
}

Material& CopyMaterial() {
    static Ref<Material> copy;
    return Material::BuiltIn(copy, CopyShader);
}

// Draws counts calls to the device, and Instances what they drew: a batch of 30 adds 1 and 30.
void Count(RenderTexture& drawn, size_t instances) {
    drawn.MarkDrawn();
    ++Counters.Draws;
    Counters.Instances += static_cast<int64_t>(instances);
}

}  // namespace

// Touches no GL state. The viewport is replaced along with the target, so one set earlier by
// SetViewport does not last.
void SetTarget(RenderTexture* color, std::optional<PixelRect> viewport, RenderTexture* depth) {
    target = {color, depth, viewport};
}

void SetViewport(PixelRect viewport) {
    target.Viewport = viewport;
}

// Gives null for the screen, whether it was set as null or by its own texture.
RenderTexture* ActiveTarget() {
    return target.Color == &Screen() ? nullptr : target.Color.Get();
}

TargetScope::TargetScope() : _color(target.Color), _depth(target.Depth), _viewport(target.Viewport) {}

// Putting the values back is enough, as the next draw or clear binds the target again.
TargetScope::~TargetScope() {
    target = {_color, _depth, _viewport};
}

void Clear(std::optional<Color> color, bool depth) {
    if (!color && !depth) return;
    PixelRect viewport;
    RenderTexture& cleared = BindTarget(&viewport);
    if (viewport.IsEmpty()) return;
    // Clearing obeys the write masks, and the last draw may have left some of them shut.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    // Clearing ignores the viewport, so the scissor confines it to that area when it is not the
    // whole target.
    Switch(GL_SCISSOR_TEST, viewport != cleared.Area());
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    // Turned off at once, because ApplyState does not touch it and later draws would be cut.
    glDisable(GL_SCISSOR_TEST);
    cleared.MarkDrawn();
}

void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    ShaderValues& globals = Shader::Globals();
    globals.SetMatrix(ViewId, view);
    globals.SetMatrix(ProjectionId, projection);
    // The view applies first, then the projection.
    globals.SetMatrix(ViewProjectionId, projection * view);
    globals.SetMatrix(InverseViewProjectionId, glm::inverse(projection * view));
    // The last column of the inverse view is where the camera's origin lies in the world.
    globals.SetVector(CameraPositionId, glm::inverse(view)[3]);
}

void Submit(std::span<const Draw> draws, const StencilState& stencil) {
    if (draws.empty()) return;
    Workspace& workspace = Workspace::Get();
    RenderTexture& drawn = BindTarget();
    workspace.Records.clear();
    // All records go up in one buffer before the first batch. Each batch then starts at its own
    // offset: after a batch of 3, the next begins at record 3.
    for (const Draw& draw : draws) workspace.Records.push_back(*draw.Instance);
    glBindBuffer(GL_ARRAY_BUFFER, workspace.Instances);
    glBufferData(GL_ARRAY_BUFFER, draws.size() * sizeof(InstanceRecord), workspace.Records.data(),
                 GL_STREAM_DRAW);

    // A batch holds at least one draw, so the loop always moves on.
    for (size_t first = 0; first < draws.size();) {
        const std::span<const Draw> batch = draws.subspan(first, BatchLength(draws.subspan(first)));
        PublishInstancedValues(batch);
        // BatchLength has made sure that the first draw can speak for the whole batch.
        Prepare(batch[0], stencil, batch[0].Instance->IsMirrored());
        batch[0].Mesh->Draw(batch[0].SubMesh, workspace.Instances, first * sizeof(InstanceRecord),
                            static_cast<int>(batch.size()));
        Count(drawn, batch.size());
        first += batch.size();
    }
}

void DrawMesh(Mesh& mesh, const Matrix4x4& matrix, const Material& material, int subMesh, int pass,
              const ShaderValues* block, const ShaderValues* rendererValues) {
    const InstanceRecord instance(matrix);
    // With -1 each pass is submitted by itself, so the passes are drawn in the material's order.
    for (const Shader::Pass& drawn :
         pass == -1 ? std::span(material.Passes()) : std::span(&material.PassAt(pass), 1)) {
        const Draw draw{&mesh,  subMesh,   &material, &material.DrawnShader(),
                        &drawn, &instance, block,     rendererValues};
        Submit({&draw, 1});
    }
}

namespace {

/// Binds the target and the material's pass for a draw without vertex data; gives the target.
RenderTexture& PrepareProcedural(const Material& material, int pass) {
    // This draw has neither mesh nor instance, so it must not go through Submit or BatchLength,
    // which read the instance.
    const Draw draw{nullptr, 0, &material, &material.DrawnShader(), &material.PassAt(pass)};
    RenderTexture& drawn = BindTarget();
    PublishInstancedValues({&draw, 1});
    Prepare(draw, {}, false);
    glBindVertexArray(Workspace::Get().NoVertices);
    return drawn;
}

}  // namespace

void DrawProcedural(Topology topology, int vertices, int instances, const Material& material, int pass) {
    material.PassAt(pass);
    if (vertices <= 0 || instances <= 0) return;
    RenderTexture& drawn = PrepareProcedural(material, pass);
    // Positions must come from the shader, which knows only the numbers of vertex and instance.
    glDrawArraysInstanced(DrawMode(topology), 0, vertices, instances);
    Count(drawn, instances);
}

void DrawProceduralQuads(int vertices, int instances, const Material& material, int pass) {
    // Tested before the count is compared with 0, so 3 vertices are refused even when no instances
    // are asked for.
    if (vertices % 4 != 0)
        throw Failure("DrawProceduralQuads: {} vertices do not make whole quads", vertices);
    material.PassAt(pass);
    if (vertices <= 0 || instances <= 0) return;
    RenderTexture& drawn = PrepareProcedural(material, pass);
    // The device has no quads: each is a fan of two triangles about its first corner.
    for (int first = 0; first < vertices; first += 4) {
        // 12 vertices make three calls, starting at 0, 4 and 8, and gl_VertexID goes on counting
        // across them. All instances of one quad are drawn before the next quad.
        glDrawArraysInstanced(GL_TRIANGLE_FAN, first, 4, instances);
        Count(drawn, instances);
    }
}

void DrawFullscreen(Texture* source, const Material* material, int pass) {
    Workspace& workspace = Workspace::Get();
    // An ordinary shader finds the quad's corners in place already.
    workspace.FullscreenValues.SetMatrix(ViewProjectionId, Matrix4x4(1));
    // Set in the draw's own block, so the material is left unchanged.
    workspace.FullscreenValues.SetTexture(MainTextureId, source);
    const Material& drawn = material ? *material : CopyMaterial();
    const InstanceRecord instance;
    // Without a material, `pass` is ignored and the whole source is copied.
    const Draw draw{&workspace.Quad,
                    0,
                    &drawn,
                    &drawn.DrawnShader(),
                    &drawn.PassAt(material ? pass : 0),
                    &instance,
                    &workspace.FullscreenValues};
    Submit({&draw, 1});
}

void Blit(Texture* source, RenderTexture* destination, const Material* material, int pass) {
    RenderTexture& drawn = destination ? *destination : Screen();
    if (source != &drawn) {
        // The destination stays the current target afterwards, with its whole area as viewport.
        SetTarget(destination);
        return DrawFullscreen(source, material, pass);
    }
    // GL leaves it undefined to read a texture while drawing into it, so the picture takes a
    // detour. Both calls below have a source that differs from their destination, so neither comes
    // back here.
    const TemporaryTexture copy(drawn.Description().Flat());
    Blit(source, copy);
    Blit(copy, destination, material, pass);
}

void CopyArea(Texture& source, PixelRect area) {
    const Vector2 size(source.Width(), source.Height());
    // Turns pixels into shares of the source: in a texture of 512 by 512, an area of 256 by 128 at
    // (64, 0) gives the scale (0.5, 0.25) and the offset (0.125, 0). The result fills the current
    // target's viewport.
    CopyMaterial().Values.SetVector(AreaId,
                                    Vector4(area.width, area.height, area.x, area.y) / Vector4(size, size));
    DrawFullscreen(&source, &CopyMaterial(), 1);
}

void CopyDepth(RenderTexture& source, RenderTexture& destination) {
    // Both framebuffers are fetched before either is bound, so nothing that happens in Framebuffer
    // can disturb the two bindings.
    const GLuint from = source.Framebuffer(), to = destination.Framebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // GL copies depth only with GL_NEAREST. The source's size is used for both rectangles.
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, source.Width(), source.Height(),
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void CopyColor(RenderTexture& source, RenderTexture& destination) {
    // One rectangle serves both sides, and GL resolves a multisampled source only into an equal
    // format and size.
    if (source.Width() != destination.Width() || source.Height() != destination.Height() ||
        source.Format() != destination.Format())
        throw Failure("CopyColor: '{}' and '{}' differ in size or format", source.Name(), destination.Name());
    // The device copies into no target of several samples; it would leave the destination as it was.
    if (destination.Description().Samples > 1)
        throw Failure("CopyColor: '{}' is multisampled", destination.Name());
    const GLuint from = source.Framebuffer(), to = destination.Framebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, source.Width(), source.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The copy is not counted as a draw, but the destination has new content all the same.
    destination.MarkDrawn();
}

void CopyPicture(RenderTexture& source, RenderTexture& destination) {
    const TargetDescription &from = source.Description(), &to = destination.Description();
    // A copy between multisampled targets fails on some devices, so a draw resolves those.
    if (from.Width == to.Width && from.Height == to.Height && from.Format == to.Format && from.Samples == 1 &&
        to.Samples == 1)
        return CopyColor(source, destination);
    // This path makes the destination the current target, while CopyColor leaves the target that
    // SetTarget remembered.
    Blit(&source, &destination);
}

// Blocks until the device has carried out all commands given so far.
void Finish() {
    GraphicsDevice::Get();
    glFinish();
}

}  // namespace qel::Graphics
