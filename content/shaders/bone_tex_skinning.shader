@shader Qel/BoneTex Skinning
@property _Color color
@property _MainTex texture
@property _BoneTex_TextureMatrix texture 0 0 0 0
@property _Metallic float 0
@property _Smoothness float 0.2
@property _BoneTexDissolveColor color 1 0.6 0.2 1
@property _BoneTexDissolveGlowRange float 0.1
@property _BoneTexHeightFactor float 0
@tag RenderType Opaque
@keywords _BLEND_ON _DISSOLVE_EFFECT _BONETEX_LOW_QUALITY
@instanced vec4 _Color
@instanced vec4 _BaseColor
@instanced vec4 _BoneTex_FrameIndex_PixelSegmentation
@instanced vec4 _BoneTex_FrameIndex_PixelSegmentation_Blend_CrossFade
@instanced mat4 _BoneTex_RootMotion
@instanced mat4 _BoneTex_RootMotion_CrossFade

// Each bone of each baked frame is three texels: the rows of its matrix. A frame starts at texel
// (clip's first texel + frame × texels a frame); the players say which frame each character shows.
uniform sampler2D _BoneTex_TextureMatrix;
uniform vec4 _BoneTex_TextureSize_NumPixelsPerFrame;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
varying vec2 uv;
varying vec4 tint;
varying vec3 bindPosition;
varying float dissolveAlpha;

@vertex
vec4 BoneRow(int texel) {
    int width = int(_BoneTex_TextureSize_NumPixelsPerFrame.x);
    return texelFetch(_BoneTex_TextureMatrix, ivec2(texel % width, texel / width), 0);
}

mat4 BoneMatrix(vec4 frame, float bone) {
    int texel = int(frame.y + frame.x * _BoneTex_TextureSize_NumPixelsPerFrame.z + bone * 3.0 + 0.5);
    vec4 r0 = BoneRow(texel), r1 = BoneRow(texel + 1), r2 = BoneRow(texel + 2);
    return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0), vec4(r0.z, r1.z, r2.z, 0.0),
                vec4(r0.w, r1.w, r2.w, 1.0));
}

/// An unset root-motion matrix is all zeros, and stands for none.
mat4 RootMotion(mat4 m) { return m[3][3] == 0.0 ? mat4(1.0) : m; }

mat4 Skin(vec4 frame) {
#ifdef _BONETEX_LOW_QUALITY
    return BoneMatrix(frame, inBoneIndices.x);
#else
    mat4 m = BoneMatrix(frame, inBoneIndices.x) * inBoneWeights.x;
    if (inBoneWeights.y > 0.0) m += BoneMatrix(frame, inBoneIndices.y) * inBoneWeights.y;
    if (inBoneWeights.z > 0.0) m += BoneMatrix(frame, inBoneIndices.z) * inBoneWeights.z;
    if (inBoneWeights.w > 0.0) m += BoneMatrix(frame, inBoneIndices.w) * inBoneWeights.w;
    return m;
#endif
}

/// The skinned position and normal of the vertex, in the object's space.
void SkinVertex(out vec3 position, out vec3 normal) {
    mat4 m = RootMotion(_BoneTex_RootMotion) * Skin(_BoneTex_FrameIndex_PixelSegmentation);
#ifdef _BLEND_ON
    vec4 fade = _BoneTex_FrameIndex_PixelSegmentation_Blend_CrossFade;
    mat4 from = RootMotion(_BoneTex_RootMotion_CrossFade) * Skin(fade);
    vec3 p0 = (from * vec4(inPosition, 1.0)).xyz, p1 = (m * vec4(inPosition, 1.0)).xyz;
    position = mix(p0, p1, fade.z);
    normal = normalize(mix(mat3(from) * inNormal, mat3(m) * inNormal, fade.z));
#else
    position = (m * vec4(inPosition, 1.0)).xyz;
    normal = mat3(m) * inNormal;
#endif
}

void PassSurface() {
    uv = ScaleOffset(inUv.xy, _MainTex_ST);
    tint = _Color * inColor;
    bindPosition = inPosition;
    dissolveAlpha = _BaseColor.a;
}

@fragment
uniform vec4 _BoneTexDissolveColor;
uniform float _BoneTexDissolveGlowRange;
uniform float _BoneTexHeightFactor;

float Noise(vec3 p) {
    vec3 cell = floor(p * 12.0);
    return fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

/// How far the dissolve has eaten into this point: above the alpha it is gone.
float Dissolved() {
    float height = clamp(bindPosition.y / 2.0, 0.0, 1.0);
    return mix(Noise(bindPosition), 1.0 - height, _BoneTexHeightFactor);
}

vec4 BaseColor() { return texture(_MainTex, uv) * tint; }

@pass Forward
@tag Forward
@include baked
@include lighting
@include fog
uniform float _Metallic, _Smoothness;
varying vec3 position, normal;

@vertex
void main() {
    PassSurface();
    PassLighting();
    PassBaked(inUv1.xy);
    vec3 skinned, skinnedNormal;
    SkinVertex(skinned, skinnedNormal);
    position = ObjectToWorld(skinned);
    normal = normalize(NormalToWorld(skinnedNormal));
    gl_Position = WorldToClip(position);
}

@fragment
void main() {
    vec4 base = BaseColor();
    vec3 glow = vec3(0.0);
#ifdef _DISSOLVE_EFFECT
    float eaten = Dissolved();
    if (eaten > dissolveAlpha) discard;
    if (eaten > dissolveAlpha - _BoneTexDissolveGlowRange) glow = _BoneTexDissolveColor.rgb;
#endif
    vec3 facing = normalize(gl_FrontFacing ? normal : -normal);
    vec3 color = Shade(Surface(position, facing, base.rgb, _Metallic, _Smoothness), BakedAmbient(facing, Ambient(facing)));
    outColor = vec4(ApplyFog(color + glow, position), base.a);
}

@pass ShadowCaster
@include shadow_caster

@vertex
void main() {
    PassSurface();
    vec3 skinned, skinnedNormal;
    SkinVertex(skinned, skinnedNormal);
    gl_Position = ShadowCasterToClip(ObjectToWorld(skinned), NormalToWorld(skinnedNormal));
}

@fragment
void main() {
#ifdef _DISSOLVE_EFFECT
    if (Dissolved() > dissolveAlpha) discard;
#endif
    outColor = vec4(0.0);
}
