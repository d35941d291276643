#pragma once

#include "engine/gfx/material.h"
#include "engine/gfx/pixel_texture.h"

namespace qel {

class Camera;
class Light;

/// What draws the cameras. The engine's own is in engine/pipeline.
class RenderPipeline : public Object {
public:
    /// The current quality level's, or else the default one. Without any, cameras only clear their targets.
    static RenderPipeline* Active();
    static inline Ref<RenderPipeline> Default;

    /// Once a frame with the enabled cameras, lowest depth first.
    virtual void RenderFrame(std::span<const Ref<Camera>> cameras) = 0;

    /// May be called again from Camera::BeginRendering.
    virtual void RenderCamera(Camera& camera) = 0;
};

enum class ShadowQuality { Off, HardOnly, All };
enum class ShadowmaskMode { Always, BeyondShadowDistance };
enum class AnisotropicFiltering { Off, PerTexture, Forced };

struct QualityLevel {
    std::string Name;
    ShadowQuality Shadows = ShadowQuality::All;
    int TextureLimit = 0;  ///< How many of their finest levels mipmapped textures leave out.
    AnisotropicFiltering Anisotropy = AnisotropicFiltering::PerTexture;
    Ref<RenderPipeline> Pipeline;

    /// For the window, the level-of-detail users, the lightmaps and the particles to read.
    int VSyncCount = 1;
    float LodBias = 1;
    ShadowmaskMode Shadowmask = ShadowmaskMode::Always;
    int ParticleRaycastBudget = 256;
};

/// "Low", "Medium" and "High", which is current at first.
namespace QualitySettings {

std::span<QualityLevel> Levels();
QualityLevel& Current();
int Level();

/// Throws for a level that does not exist.
QualityLevel& At(int level);
void SetLevel(int level);

}  // namespace QualitySettings

enum class FogMode { Linear = 1, Exponential, ExponentialSquared };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class ReflectionMode { Skybox, Custom };

/// The scene's surroundings.
namespace RenderSettings {

inline bool Fog = false;
inline FogMode FogFalloff = FogMode::ExponentialSquared;
inline Color FogColor{0.5f, 0.5f, 0.5f};
inline float FogDensity = 0.01f, FogStartDistance = 0, FogEndDistance = 300;

/// Flat uses the sky colour alone. Skybox uses the skybox's three colours, and Custom these three, both times
/// the intensity.
inline AmbientMode Ambient = AmbientMode::Flat;
inline Color AmbientSkyColor{0.2f, 0.2f, 0.2f}, AmbientEquatorColor{0.1f, 0.1f, 0.1f}, AmbientGroundColor;
inline float AmbientIntensity = 1;

inline ReflectionMode Reflections = ReflectionMode::Skybox;
inline Ref<Cubemap> CustomReflection;
inline float ReflectionIntensity = 1;

inline Ref<Material> Skybox;
inline float HaloStrength = 0.3f, FlareStrength = 0;  ///< Of the sun in the skybox.

/// The main light, while it is a directional light that shines. Otherwise the brightest such is.
inline Ref<Light> Sun;

/// The names of the renderers' sorting layers, from back to front.
inline std::vector<std::string> SortingLayers = {"Default"};

}  // namespace RenderSettings
}  // namespace qel
