// The ALPHA_TEST variant of an atlas: hard edges, so that sprites can sort by depth.
@shader Custom/Sprites Alpha Test Shader
@property _Color color
@property _MainTex texture
@property _RendererColor color
@property _Cutoff float 0.5
@property _ZWriteOp float 0
@property _ZTestOp float 4
@queue 2450
@cull off
@zwrite [_ZWriteOp]
@ztest [_ZTestOp]

@pass Sprite
@include sprite
@fragment
uniform float _Cutoff;
void main() {
    vec4 color = SpriteColor();
    if (color.a < _Cutoff) discard;
    outColor = vec4(color.rgb, 1.0);
}
