// A face that the hair above it shades: "_FaceShadowmap" is the hair's depth map from its light, and
// "Hair_WorldToShadow" leads into it. With _HAIRSHADOW_EXPFALLOFF the shade fades with the depth of hair
// between the face and the light, and with _HAIRSHADOW_SOFT it is taken over four texels.
@shader Qel/Hair Face
@property _Color color 0.93 0.76 0.62 1
@property _FaceShadowmap texture 1 1 1 1
@keywords _HAIRSHADOW_EXPFALLOFF _HAIRSHADOW_SOFT
@pass Face
@tag Forward
@include lighting
uniform vec4 _Color;
uniform mat4 Hair_WorldToShadow;
uniform sampler2D _FaceShadowmap;
uniform float Hair_TexelSize;
varying vec3 position;
varying vec3 normal;

@vertex
void main() {
    PassLighting();
    position = ObjectToWorld(inPosition);
    normal = NormalToWorld(inNormal);
    gl_Position = WorldToClip(position);
}

@fragment
float HairCover(vec3 inLight, vec2 offset) {
    float hair = texture(_FaceShadowmap, inLight.xy + offset).r;
    float depth = max(inLight.z - hair - 0.002, 0.0);
#ifdef _HAIRSHADOW_EXPFALLOFF
    return 1.0 - exp(-depth * 200.0);
#else
    return depth > 0.0 ? 1.0 : 0.0;
#endif
}

void main() {
    vec4 inLight = Hair_WorldToShadow * vec4(position, 1.0);
    float cover = 0.0;
    if (all(greaterThan(inLight.xy, vec2(0.0))) && all(lessThan(inLight.xy, vec2(1.0))) && inLight.z < 1.0) {
#ifdef _HAIRSHADOW_SOFT
        for (int i = 0; i < 4; ++i) cover += 0.25 * HairCover(inLight.xyz, (vec2(i % 2, i / 2) - 0.5) * Hair_TexelSize);
#else
        cover = HairCover(inLight.xyz, vec2(0.0));
#endif
    }
    Surface surface = Surface(position, normalize(normal), _Color.rgb, 0.0, 0.5);
    vec3 shaded = Shade(surface, Ambient(surface.normal));
    outColor = vec4(shaded * (1.0 - 0.65 * cover), 1.0);
}
