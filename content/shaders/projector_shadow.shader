@shader Qel/Projector Shadow
@property _ShadowTex texture 1 1 1 0
@queue 2450
@tag RenderType Projector

@pass Shadow
@blend dst-color zero
@zwrite off
@offset -1 -1
uniform sampler2D _ShadowTex;
uniform mat4 _GlobalProjector;
// Bytes as they are, 0 to 255.
uniform vec4 _ShadowColor;
varying vec4 projected;

@vertex
void main() {
    projected = _GlobalProjector * vec4(inPosition, 1.0);
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() {
    vec2 uv = projected.xy;
    // Outside the shadow camera's square nothing is cast.
    float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0);
    float shade = texture(_ShadowTex, uv).a * inside * (_ShadowColor.a / 255.0);
    outColor = vec4(mix(vec3(1.0), _ShadowColor.rgb / 255.0, shade), 1.0);
}
