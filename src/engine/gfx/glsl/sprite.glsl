// The vertex stage of a sprite renderer, and SpriteColor() for the fragment stage.
@instanced vec4 _RendererColor
uniform sampler2D _MainTex;
uniform float _MainTex_MipBias;
uniform vec4 _Color;
varying vec2 uv;
varying vec4 tint;

@vertex
void main() {
    uv = inUv.xy;
    tint = _Color * _RendererColor * inColor;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
vec4 SpriteColor() { return texture(_MainTex, uv, _MainTex_MipBias) * tint; }
