// Shows the range copy, "_MapRangeTexture", on an object: a small map of what its camera sees.
@shader Qel/Map Range View
@pass Map
uniform sampler2D _MapRangeTexture;
varying vec2 uv;

@vertex
void main() {
    uv = inUv.xy;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() { outColor = vec4(texture(_MapRangeTexture, uv).rgb, 1.0); }
