@shader Qel/Sprite
@property _Color color
@property _MainTex texture
@property _RendererColor color
@property _SpriteColorMask float 15
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@blend src-alpha one-minus-src-alpha one one-minus-src-alpha
@stencil 1 [_SpriteMaskCompare] [_SpriteMaskOperation]
@colormask [_SpriteColorMask]

@pass Sprite
@instanced vec4 _RendererColor
uniform sampler2D _MainTex;
uniform float _MainTex_MipBias;
uniform vec4 _Color;
uniform float _SpriteColorMask;
varying vec2 uv;
varying vec4 tint;

@vertex
void main() {
    uv = inUv.xy;
    tint = _Color * _RendererColor * inColor;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() {
    outColor = texture(_MainTex, uv, _MainTex_MipBias) * tint;
    if (_SpriteColorMask == 0.0 && outColor.a < 0.5) discard;
}
