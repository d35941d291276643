@shader Qel/Unlit
@property _Color color
@property _MainTex texture
@property _Cull float 2
@property _ZWrite float 1
@property _SrcBlend float 1
@property _DstBlend float 0
@tag RenderType Opaque
@cull [_Cull]

@pass Unlit
@zwrite [_ZWrite]
@blend [_SrcBlend] [_DstBlend]
@include fog
@instanced vec4 _Color
uniform sampler2D _MainTex;
uniform float _MainTex_MipBias;
uniform vec4 _MainTex_ST;
varying vec2 uv;
varying vec4 tint;
varying vec3 position;

@vertex
void main() {
    uv = ScaleOffset(inUv.xy, _MainTex_ST);
    tint = _Color * inColor;
    position = ObjectToWorld(inPosition);
    gl_Position = WorldToClip(position);
}

@fragment
void main() {
    vec4 color = texture(_MainTex, uv, _MainTex_MipBias) * tint;
    outColor = vec4(ApplyFog(color.rgb, position), color.a);
}

@pass ShadowCaster
@include shadow_caster
@vertex
void main() { gl_Position = ShadowCasterToClip(ObjectToWorld(inPosition), NormalToWorld(inNormal)); }
@fragment
void main() { outColor = vec4(0.0); }
