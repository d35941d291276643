/*
 * Describes the graphics device by asking the driver: limits come from OpenGL ES queries, optional
 * features from the extensions it names, and some answers are fixed because the API guarantees
 * them. ReportOf puts these into one list of names and values and adds the set of compressed
 * formats. The helpers call OpenGL directly, so a context must be current on the calling thread.
 */
#include "engine/gfx/device_report.h"

#include <GLES3/gl32.h>

namespace qel {
namespace {

// Starts from 0 because OpenGL leaves the variable untouched when it rejects a name, so a limit
// the driver does not know reads as 0.
int Limit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// This limit has a value for each axis, 0 to 2 for x to z, and so needs the indexed form of the
// query.
int WorkGroupSize(GLuint axis) {
    GLint size = 0;
    glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_SIZE, axis, &size);
    return size;
}

/// In megabytes. OpenGL ES itself has no such query, so only some drivers tell.
int MemorySize(const GraphicsDevice& device) {
    constexpr GLenum DedicatedKilobytes = 0x9047;
    // The driver answers in kilobytes: 8388608 becomes 8192. The extension is tested first because
    // the name means nothing to a driver without it; 0 then stands for not known.
    return device.HasExtension("GL_NVX_gpu_memory_info") ? Limit(DedicatedKilobytes) / 1024 : 0;
}

std::set<std::string, std::less<>> CompressedFormats(const GraphicsDevice& device) {
    // ETC2 belongs to OpenGL ES 3.0 itself, so the set is never empty. The comparator std::less<>
    // allows a lookup by string_view without building a string.
    std::set<std::string, std::less<>> formats{"ETC2_RGB", "ETC2_RGBA8"};
    if (device.HasBlockCompression) formats.insert({"DXT1", "DXT5"});
    // One extension brings the whole family, so these block sizes come or go together.
    if (device.HasExtension("GL_KHR_texture_compression_astc_ldr"))
        formats.insert({"ASTC_4x4", "ASTC_5x5", "ASTC_6x6", "ASTC_8x8", "ASTC_10x10", "ASTC_12x12"});
    if (device.HasExtension("GL_IMG_texture_compression_pvrtc"))
        formats.insert({"PVRTC_RGB4", "PVRTC_RGBA4"});
    return formats;
}

}  // namespace

SystemInfo::Graphics ReportOf(const GraphicsDevice& device) {
    const auto has = [&](std::string_view extension) { return device.HasExtension(extension); };
    // Each of these decides several answers: its own support flag, the storage block limits of its
    // stages and, only when both are present, the higher shader level.
    const bool hasGeometry = has("GL_EXT_geometry_shader"),
               hasTessellation = has("GL_EXT_tessellation_shader");
    // Limits of the geometry and tessellation stages are queried only with their extension and are
    // 0 without it. Value types matter as well: two of the "supports" answers are numbers, not
    // booleans.
    Json::Object answers = {
        {"constantBufferOffsetAlignment", Limit(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT)},
        {"copyTextureSupport", has("GL_EXT_copy_image") ? "Basic" : "None"},
        {"graphicsDeviceName", device.Name},
        {"graphicsDeviceType", "OpenGLES3"},
        {"graphicsDeviceVendor", device.Vendor},
        {"graphicsDeviceVersion", device.Version},
        {"graphicsMemorySize", MemorySize(device)},
        // Ten times the shader model: compute shaders make it 4.5, and the two further stages 5.
        {"graphicsShaderLevel", hasGeometry && hasTessellation ? 50 : 45},
        {"maxComputeBufferInputsCompute", Limit(GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS)},
        {"maxComputeBufferInputsDomain",
         hasTessellation ? Limit(GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS) : 0},
        {"maxComputeBufferInputsFragment", Limit(GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS)},
        {"maxComputeBufferInputsGeometry", hasGeometry ? Limit(GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS) : 0},
        {"maxComputeBufferInputsHull",
         hasTessellation ? Limit(GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS) : 0},
        {"maxComputeBufferInputsVertex", Limit(GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS)},
        {"maxComputeWorkGroupSize", Limit(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS)},
        {"maxComputeWorkGroupSizeX", WorkGroupSize(0)},
        {"maxComputeWorkGroupSizeY", WorkGroupSize(1)},
        {"maxComputeWorkGroupSizeZ", WorkGroupSize(2)},
        {"maxCubemapSize", Limit(GL_MAX_CUBE_MAP_TEXTURE_SIZE)},
        {"maxTextureSize", device.MaxTextureSize},
        {"npotSupport", "Full"},
        {"renderingThreadingMode", "Direct"},
        {"supportedRandomWriteTargetCount", Limit(GL_MAX_COMPUTE_IMAGE_UNIFORMS)},
        {"supportedRenderTargetCount", Limit(GL_MAX_DRAW_BUFFERS)},
        {"supportsCompressed3DTextures", has("GL_KHR_texture_compression_astc_sliced_3d")},
        {"supportsConservativeRaster", has("GL_NV_conservative_raster")},
        {"supportsCubemapArrayTextures", has("GL_EXT_texture_cube_map_array")},
        {"supportsGeometryShaders", hasGeometry},
        {"supportsGpuRecorder", has("GL_EXT_disjoint_timer_query")},
        {"supportsMultisampleAutoResolve", has("GL_EXT_multisampled_render_to_texture")},
        {"supportsMultisampled2DArrayTextures", has("GL_OES_texture_storage_multisample_2d_array")},
        {"supportsMultisampledTextures", 1},
        {"supportsMultiview", has("GL_OVR_multiview")},
        {"supportsSeparatedRenderTargetsBlend", has("GL_EXT_draw_buffers_indexed")},
        {"supportsSparseTextures", has("GL_EXT_sparse_texture")},
        {"supportsTessellationShaders", hasTessellation},
        {"supportsTextureWrapMirrorOnce", int(has("GL_EXT_texture_mirror_clamp_to_edge"))},
    };
    // Every OpenGL ES 3.1 driver has these.
    for (const char* query :
         {"hasDynamicUniformArrayIndexingInFragmentShaders", "hasMipMaxLevel", "supports2DArrayTextures",
          "supports32bitsIndexBuffer", "supports3DRenderTextures", "supports3DTextures",
          "supportsComputeShaders", "supportsGraphicsFence", "supportsInstancing",
          "supportsRawShadowDepthSampling", "supportsSetConstantBuffer", "supportsShadows"}) {
        // Appending does not look for a duplicate, so a name belongs either here or in the list
        // above.
        answers.emplace_back(query, true);
    }
    return {std::move(answers), CompressedFormats(device)};
}

}  // namespace qel
