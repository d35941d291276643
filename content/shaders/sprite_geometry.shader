// The GEOMETRY variant of an atlas: blended, but drawn among the opaque objects.
@shader Custom/Sprites Default Shader
@property _Color color
@property _MainTex texture
@property _RendererColor color
@property _ZWriteOp float 0
@property _ZTestOp float 4
@cull off
@zwrite [_ZWriteOp]
@ztest [_ZTestOp]
@blend src-alpha one-minus-src-alpha one one-minus-src-alpha

@pass Sprite
@include sprite
@fragment
void main() { outColor = SpriteColor(); }
