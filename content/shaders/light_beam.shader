@shader Qel/Light Beam
@queue 3000
@tag RenderType Transparent

@pass Beam
@blend one one
@zwrite off
@cull off
uniform vec4 _BeamColor;
varying float along;
varying vec3 normal, position;

@vertex
void main() {
    along = inUv.y;
    normal = normalize(NormalToWorld(inNormal));
    position = ObjectToWorld(inPosition);
    gl_Position = WorldToClip(position);
}

@fragment
void main() {
    // Brightest at the apex and where the side faces the eye, as air lit through its middle would be.
    float facing = abs(dot(normalize(normal), normalize(qel_CameraPosition - position)));
    float glow = (1.0 - along) * (1.0 - along) * facing;
    outColor = vec4(_BeamColor.rgb * _BeamColor.a * glow, 1.0);
}
