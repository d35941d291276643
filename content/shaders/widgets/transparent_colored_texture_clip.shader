@shader Hidden/Unlit/Transparent Colored (TextureClip)
@property _MainTex texture
@property _ColorScale float 1
@property _StencilRef float 0
@property _StencilComp float 0
@property _StencilOp float 0
@property _ClipTex texture 1 1 1 1
@property _ClipRange0 vector 0 0 1 1
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@blend src-alpha one-minus-src-alpha one one-minus-src-alpha
@stencil [_StencilRef] [_StencilComp] [_StencilOp]

@pass Unlit
uniform sampler2D _MainTex, _ClipTex;
uniform float _ColorScale;
uniform vec4 _ClipRange0;
varying vec2 uv, clipUv;
varying vec4 tint;

@vertex
void main() {
    uv = inUv.xy;
    tint = inColor * _ColorScale;
    clipUv = (inPosition.xy * _ClipRange0.zw + _ClipRange0.xy) * 0.5 + 0.5;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() {
    vec4 color = texture(_MainTex, uv) * tint;
    color.a *= texture(_ClipTex, clipUv).a;
    outColor = color;
}
