// Light that was worked out ahead, as each renderer gets it: its lightmap, or its light from the probes.
// Surfaces that have neither take the scene's ambient light. The vertex stage calls PassBaked with the second
// texture coordinates; the fragment stage calls BakedAmbient and BakedShadowMask.
uniform vec4 qel_Baked;  // x: lightmapped, y: lit by probes
varying vec2 lightmapUv;

@vertex
uniform vec4 qel_LightmapST;
void PassBaked(vec2 uv1) { lightmapUv = uv1 * qel_LightmapST.xy + qel_LightmapST.zw; }

@fragment
uniform sampler2D qel_Lightmap;
uniform sampler2D custom_ShadowMask;  // declare it as a white texture property, so that none means no shadow
uniform float qel_SH[27];             // nine coefficients of red, then of green, then of blue
uniform vec4 qel_MainLightOcclusion;  // the main light's channel of the shadow mask, or zero

vec3 ProbeLight(vec3 n) {
    float basis[9] = float[9](0.282095, 0.488603 * n.y, 0.488603 * n.z, 0.488603 * n.x, 1.092548 * n.x * n.y,
                              1.092548 * n.y * n.z, 0.315392 * (3.0 * n.z * n.z - 1.0), 1.092548 * n.x * n.z,
                              0.546274 * (n.x * n.x - n.y * n.y));
    vec3 light = vec3(0.0);
    for (int i = 0; i < 9; ++i) light += vec3(qel_SH[i], qel_SH[i + 9], qel_SH[i + 18]) * basis[i];
    return max(light, vec3(0.0));
}

vec3 BakedAmbient(vec3 normal, vec3 ambient) {
    if (qel_Baked.x > 0.0) return texture(qel_Lightmap, lightmapUv).rgb;
    if (qel_Baked.y > 0.0) return ProbeLight(normal);
    return ambient;
}

// How much of the main light reaches a lightmapped surface, by the shadow mask that was baked for it.
float BakedShadowMask() {
    float channels = dot(qel_MainLightOcclusion, vec4(1.0));
    if (qel_Baked.x <= 0.0 || channels == 0.0) return 1.0;
    return dot(texture(custom_ShadowMask, lightmapUv), qel_MainLightOcclusion);
}
