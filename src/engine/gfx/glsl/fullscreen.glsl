// The state and the vertex stage of a shader that is drawn by a blit.
@cull off
@ztest always
@zwrite off
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
varying vec2 uv;

@vertex
void main() {
    uv = inUv.xy;
    gl_Position = vec4(inPosition, 1.0);
}
