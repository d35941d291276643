@shader Unlit/Text
@property _MainTex texture
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@offset -1 -1
@blend src-alpha one-minus-src-alpha one one-minus-src-alpha

@pass Unlit
uniform sampler2D _MainTex;
varying vec2 uv;
varying vec4 tint;

@vertex
void main() {
    uv = inUv.xy;
    tint = inColor;
    gl_Position = ObjectToClip(inPosition);
}

// A glyph texture of coverage alone is sampled as white with that alpha, so both kinds of font tint alike.
@fragment
void main() { outColor = texture(_MainTex, uv) * tint; }
