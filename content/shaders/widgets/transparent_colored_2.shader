@shader Hidden/Unlit/Transparent Colored 2
@property _MainTex texture
@property _ColorScale float 1
@property _StencilRef float 0
@property _StencilComp float 0
@property _StencilOp float 0
@property _ClipRange0 vector 0 0 1 1
@property _ClipArgs0 vector 1000 1000 0 1
@property _ClipRange1 vector 0 0 1 1
@property _ClipArgs1 vector 1000 1000 0 1
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@blend src-alpha one-minus-src-alpha one one-minus-src-alpha
@stencil [_StencilRef] [_StencilComp] [_StencilOp]

@pass Unlit
uniform sampler2D _MainTex;
uniform float _ColorScale;
uniform vec4 _ClipRange0, _ClipArgs0;
varying vec2 clip0;
uniform vec4 _ClipRange1, _ClipArgs1;
varying vec2 clip1;
varying vec2 uv;
varying vec4 tint;

@vertex
void main() {
    uv = inUv.xy;
    tint = inColor * _ColorScale;
    clip0 = inPosition.xy * _ClipRange0.zw + _ClipRange0.xy;
    clip1 = inPosition.xy * _ClipRange1.zw + _ClipRange1.xy;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() {
    vec4 color = texture(_MainTex, uv) * tint;
    vec2 factor0 = (vec2(1.0) - abs(clip0)) * _ClipArgs0.xy;
    color.a *= clamp(min(factor0.x, factor0.y), 0.0, 1.0);
    vec2 factor1 = (vec2(1.0) - abs(clip1)) * _ClipArgs1.xy;
    color.a *= clamp(min(factor1.x, factor1.y), 0.0, 1.0);
    outColor = color;
}
