@shader Unlit/Transparent Colored
@property _MainTex texture
@property _ColorScale float 1
@property _StencilRef float 0
@property _StencilComp float 0
@property _StencilOp float 0
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@blend src-alpha one-minus-src-alpha one one-minus-src-alpha
@stencil [_StencilRef] [_StencilComp] [_StencilOp]

@pass Unlit
uniform sampler2D _MainTex;
uniform float _ColorScale;
varying vec2 uv;
varying vec4 tint;

@vertex
void main() {
    uv = inUv.xy;
    tint = inColor * _ColorScale;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() { outColor = texture(_MainTex, uv) * tint; }
