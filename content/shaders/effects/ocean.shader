// The ocean's surface: a grid moved by "_OceanDisplacement" and lit by "_OceanNormal", tiled every
// "_OceanScale1" metres. Without _USE_FFT_OCEAN it stays flat.
@shader Qel/Ocean
@property _Color color 0.1 0.35 0.5 1
@property _SkyColor color 0.75 0.85 0.95 1
@keywords _USE_FFT_OCEAN
@pass Ocean
@tag Forward
uniform sampler2D _OceanDisplacement, _OceanNormal;
uniform float _OceanScale1;
uniform vec4 _Color, _SkyColor;
varying vec3 position;
varying vec2 place;

@vertex
void main() {
    position = ObjectToWorld(inPosition);
    place = position.xz / max(_OceanScale1, 1.0);
#ifdef _USE_FFT_OCEAN
    position += textureLod(_OceanDisplacement, place, 0.0).xyz;
#endif
    gl_Position = WorldToClip(position);
}

@fragment
void main() {
    vec3 normal = vec3(0.0, 1.0, 0.0);
#ifdef _USE_FFT_OCEAN
    normal = normalize(texture(_OceanNormal, place).xyz * 2.0 - 1.0);
#endif
    vec3 toEye = normalize(qel_CameraPosition - position);
    float facing = saturate(dot(normal, toEye));
    float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
    vec3 water = mix(_Color.rgb * (0.6 + 0.4 * facing), _SkyColor.rgb, fresnel);
    outColor = vec4(water, 1.0);
}
