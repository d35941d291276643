// Reading the shadow maps. Each function gives 1 in the light and less in the shade.
uniform sampler2DShadow _MainLightShadowmapTexture;
uniform vec4 _MainLightShadowmapTexture_TexelSize;
uniform mat4 qel_CascadeMatrices[4];
uniform vec4 qel_CascadeSpheres[4];  // centre and squared radius, nearest first
uniform vec4 qel_MainShadow;         // strength, taps along each side of the filter
uniform float qel_ShadowDistance;

float SampleShadow(sampler2DShadow map, vec2 texel, vec4 coordinates, float strength, float taps, vec3 position) {
    vec3 centre = coordinates.xyz / coordinates.w;
    float lit = 0.0;
    for (float y = 0.5; y < taps; ++y) {
        for (float x = 0.5; x < taps; ++x)
            lit += textureLod(map, centre + vec3((vec2(x, y) - taps * 0.5) * texel, 0.0), 0.0);
    }
    float fade = saturate((1.0 - ViewDepth(position) / qel_ShadowDistance) * 10.0);
    return mix(1.0, lit / (taps * taps), strength * fade);
}

float CascadeShadow(vec3 position) {
    int cascade = 4;
    for (int i = 3; i >= 0; --i) {
        vec3 offset = position - qel_CascadeSpheres[i].xyz;
        if (dot(offset, offset) < qel_CascadeSpheres[i].w) cascade = i;
    }
    if (cascade == 4) return 1.0;
    return SampleShadow(_MainLightShadowmapTexture, _MainLightShadowmapTexture_TexelSize.xy,
                        qel_CascadeMatrices[cascade] * vec4(position, 1.0), qel_MainShadow.x, qel_MainShadow.y,
                        position);
}
