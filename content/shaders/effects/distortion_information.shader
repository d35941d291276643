// Draws a distorting object's offset into the distortion texture: its surface's tilt towards the camera, and its
// normal map's, times the power; the mask is in blue.
@shader Hidden/Qel/Distortion Information
@pass Information
@zwrite off
@ztest less-equal
@property _DistortionNormalMap texture 0.5 0.5 1 1
uniform sampler2D _DistortionNormalMap;
uniform float _DistortionPower;
varying vec2 uv;
varying vec3 normal;

@vertex
void main() {
    uv = inUv.xy;
    normal = (qel_MatrixV * vec4(NormalToWorld(inNormal), 0.0)).xyz;
    gl_Position = ObjectToClip(inPosition);
}

@fragment
void main() {
    vec2 tilt = normalize(normal).xy + texture(_DistortionNormalMap, uv).xy * 2.0 - 1.0;
    outColor = vec4(clamp(tilt * _DistortionPower * 0.5 + 0.5, 0.0, 1.0), 1.0, 1.0);
}
