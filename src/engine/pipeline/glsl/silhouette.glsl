// A rim light that scenes set through their SilhouetteLight: it lights the edges that face its direction, in view
// space, brighter the more the surface turns away from the eye. With an intensity of 0 it adds nothing.
@fragment
uniform vec4 _SilhouetteLight;
uniform float _SilhouetteLightIntensity, _SilhouetteLightBand, _SilhouetteLightSpecular;
uniform float _SilhouetteLightDir, _Use_SilhouetteLightDirFreeAngle;
uniform vec4 _SilhouetteLightDirAngle;

vec3 SilhouetteLight(vec3 normal, vec3 position, vec3 albedo) {
    if (_SilhouetteLightIntensity <= 0.0) return vec3(0.0);
    vec3 direction = _Use_SilhouetteLightDirFreeAngle > 0.5 ? _SilhouetteLightDirAngle.xyz : vec3(_SilhouetteLightDir, 0.0, 0.0);
    vec3 inView = normalize(mat3(qel_MatrixV) * normal);
    vec3 toEye = normalize(qel_CameraPosition - position);
    float rim = pow(1.0 - saturate(dot(normal, toEye)), max(_SilhouetteLightBand, 0.01));
    float side = saturate(dot(inView.xy, normalize(direction.xy + vec2(1e-5, 0.0))));
    // The specular share keeps the light's own colour; the rest is tinted by the surface.
    vec3 tint = mix(albedo, vec3(1.0), saturate(_SilhouetteLightSpecular));
    return _SilhouetteLight.rgb * tint * (_SilhouetteLightIntensity * rim * side);
}
