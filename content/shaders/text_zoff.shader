@shader Unlit/Text Zoff
@property _MainTex texture
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@offset 0 0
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

// The same as Unlit/Text without its depth offset, for text that lies among other widgets at one depth.
@fragment
void main() { outColor = texture(_MainTex, uv) * tint; }
