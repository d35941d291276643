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
@include sprite
@fragment
uniform float _SpriteColorMask;
void main() {
    outColor = SpriteColor();
    if (_SpriteColorMask == 0.0 && outColor.a < 0.5) discard;
}
