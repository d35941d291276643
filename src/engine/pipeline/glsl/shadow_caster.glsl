// For the vertex stage of a ShadowCaster pass.
@tag ShadowCaster
uniform vec4 _LightDirection;  // towards the light; with w = 1 the light's position
uniform vec4 _ShadowBias;      // along the light and along the normal; per unit of distance for w = 1

@vertex
vec4 ShadowCasterToClip(vec3 position, vec3 normal) {
    vec3 toLight = _LightDirection.xyz - position * _LightDirection.w;
    float reach = length(toLight);
    normal /= max(length(normal), 1e-20);
    float slope = 1.0 - saturate(dot(normal, toLight) / max(reach, 1e-6));
    return WorldToClip(position + toLight * _ShadowBias.x + normal * (slope * reach * _ShadowBias.y));
}
