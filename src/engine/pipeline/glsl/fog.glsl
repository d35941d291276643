@keywords _FOG
uniform vec4 qel_FogColor;
uniform vec4 qel_FogParameters;  // mode, density, start, end

vec3 ApplyFog(vec3 color, vec3 position) {
#ifdef _FOG
    vec4 fog = qel_FogParameters;
    float depth = max(ViewDepth(position), 0.0);
    float thickness = fog.y * depth;
    float clarity = fog.x == 1.0 ? saturate((fog.w - depth) / max(fog.w - fog.z, 1e-4))
                                 : exp(-thickness * (fog.x == 2.0 ? 1.0 : thickness));
    return mix(qel_FogColor.rgb, color, clarity);
#else
    return color;
#endif
}
