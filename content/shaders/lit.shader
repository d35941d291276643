@shader Qel/Lit
@property _Color color
@property _MainTex texture
@property _NormalMap texture 0.5 0.5 1 1
@property _EmissionColor color 0 0 0 1
@property _Metallic float 0
@property _Smoothness float 0.2
@property _Cutoff float 0.5
@property _Cull float 2
@property _ZWrite float 1
@property _SrcBlend float 1
@property _DstBlend float 0
@property custom_ShadowMask texture 1 1 1 1
@tag RenderType Opaque
@cull [_Cull]
@keywords _ALPHATEST
@instanced vec4 _Color

uniform sampler2D _MainTex;
uniform float _MainTex_MipBias;
uniform vec4 _MainTex_ST;
uniform float _Cutoff;
varying vec2 uv;
varying vec4 tint;

@vertex
void PassSurface() {
    uv = ScaleOffset(inUv.xy, _MainTex_ST);
    tint = _Color * inColor;
}

@fragment
vec4 BaseColor() {
    vec4 color = texture(_MainTex, uv, _MainTex_MipBias) * tint;
#ifdef _ALPHATEST
    if (color.a < _Cutoff) discard;
#endif
    return color;
}

@pass Forward
@tag Forward
@zwrite [_ZWrite]
@blend [_SrcBlend] [_DstBlend]
@keywords _NORMALMAP
@include baked
#define MAIN_LIGHT_MASK BakedShadowMask()
@include lighting
@include silhouette
@include fog
uniform sampler2D _NormalMap;
uniform vec4 _EmissionColor;
uniform float _Metallic, _Smoothness;
varying vec3 position, normal;
varying vec4 tangent;

@vertex
void main() {
    PassSurface();
    PassLighting();
    PassBaked(inUv1.xy);
    position = ObjectToWorld(inPosition);
    normal = normalize(NormalToWorld(inNormal));
    tangent = vec4(vec4(inTangent.xyz, 0.0) * qel_ObjectRows, inTangent.w);
    gl_Position = WorldToClip(position);
}

@fragment
void main() {
    vec4 base = BaseColor();
    vec3 facing = normalize(gl_FrontFacing ? normal : -normal);
#ifdef _NORMALMAP
    vec3 along = normalize(tangent.xyz);
    facing = normalize(mat3(along, cross(facing, along) * tangent.w, facing) * (texture(_NormalMap, uv).xyz * 2.0 - 1.0));
#endif
    vec3 color = Shade(Surface(position, facing, base.rgb, _Metallic, _Smoothness), BakedAmbient(facing, Ambient(facing)));
    color += SilhouetteLight(facing, position, base.rgb);
    outColor = vec4(ApplyFog(color + _EmissionColor.rgb, position), base.a);
}

@pass ShadowCaster
@include shadow_caster

@vertex
void main() {
    PassSurface();
    gl_Position = ShadowCasterToClip(ObjectToWorld(inPosition), NormalToWorld(inNormal));
}

@fragment
void main() {
#ifdef _ALPHATEST
    BaseColor();
#endif
    outColor = vec4(0.0);
}

// How far each pixel moved on the screen since the frame before, in texture coordinates, for temporal
// anti-aliasing: by the camera's last matrices and where the object stood then.
@pass MotionVector
@tag MotionVector
uniform mat4 qel_MatrixVjitteredP, qel_MatrixPrevVjitteredP, _PrevObjectToWorld;
varying vec4 now, before;

@vertex
void main() {
    PassSurface();
    vec3 world = ObjectToWorld(inPosition);
    now = qel_MatrixVjitteredP * vec4(world, 1.0);
    before = qel_MatrixPrevVjitteredP * (_PrevObjectToWorld * vec4(inPosition, 1.0));
    gl_Position = WorldToClip(world);
}

@fragment
void main() {
#ifdef _ALPHATEST
    BaseColor();
#endif
    outColor = vec4((now.xy / now.w - before.xy / before.w) * 0.5, 0.0, 1.0);
}
