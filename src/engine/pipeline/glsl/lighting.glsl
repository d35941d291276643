// Shading with the camera's lights. The vertex stage calls PassLighting, the fragment stage Shade.
@include shadows
@keywords _MAIN_LIGHT_SHADOWS _SCREEN_SPACE_SHADOWS _ADDITIONAL_LIGHTS _ADDITIONAL_LIGHT_SHADOWS _LIGHT_COOKIES
@keywords _ENVIRONMENT_CUBEMAP _ENVIRONMENTREFLECTIONS_OFF
@keywords _NO_POINT_LIGHT

// x, y: the object's additional lights, five bits each; z: receives shadows; w: the main light reaches it.
flat varying vec4 objectLighting;

@vertex
void PassLighting() { objectLighting = qel_ObjectLighting; }

@fragment
struct Surface {
    vec3 position;
    vec3 normal;
    vec3 albedo;
    float metallic;
    float smoothness;
};

uniform vec4 qel_MainLightDirection;  // towards the light
uniform vec4 qel_MainLightColor;      // w: cookie, or -1
uniform vec4 qel_LightPositions[16];  // w: 1 / range squared; with w = 0 the direction towards the light
uniform vec4 qel_LightColors[16];     // w: cookie, or -1
uniform vec4 qel_LightCones[16];      // the axis and the offset of the cone's fall-off, times its steepness
uniform vec4 qel_LightShadows[16];    // first slice or -1, strength, taps, number of slices
uniform mat4 qel_ShadowSlices[16];
uniform mat4 qel_CookieMatrices[4];
uniform vec4 qel_AmbientSky, qel_AmbientEquator, qel_AmbientGround;
uniform float qel_ReflectionIntensity;
uniform samplerCube qel_Reflection;
uniform vec4 _CustomGlossyEnvironmentColor;  // what glossy surfaces reflect while reflections are off
uniform float _GlobalCubeRotate;              // degrees that the reflection cube turns about the vertical
uniform sampler2D _ScreenSpaceShadowmapTexture;
uniform sampler2D _LightCookieTexture;
uniform sampler2DShadow _AdditionalLightsShadowmapTexture;
uniform vec4 _AdditionalLightsShadowmapTexture_TexelSize;

vec3 Ambient(vec3 normal) {
    return mix(qel_AmbientEquator, normal.y > 0.0 ? qel_AmbientSky : qel_AmbientGround, abs(normal.y)).rgb;
}

vec3 Environment(vec3 direction, float smoothness) {
#if defined(_ENVIRONMENTREFLECTIONS_OFF)
    return _CustomGlossyEnvironmentColor.rgb;
#elif defined(_ENVIRONMENT_CUBEMAP)
    float turn = radians(_GlobalCubeRotate), c = cos(turn), s = sin(turn);
    direction = vec3(c * direction.x + s * direction.z, direction.y, c * direction.z - s * direction.x);
    return textureLod(qel_Reflection, direction, (1.0 - smoothness) * 6.0).rgb * qel_ReflectionIntensity;
#else
    return Ambient(direction) * qel_ReflectionIntensity;
#endif
}

vec3 Cookie(float index, vec3 position) {
#ifdef _LIGHT_COOKIES
    if (index >= 0.0) {
        vec4 projected = qel_CookieMatrices[int(index)] * vec4(position, 1.0);
        vec2 uv = clamp(fract(projected.xy / projected.w * 0.5 + 0.5), 0.002, 0.998);
        return textureLod(_LightCookieTexture, vec2((uv.x + index) / 4.0, uv.y), 0.0).rgb;
    }
#endif
    return vec3(1.0);
}

float MainLightShadow(vec3 position) {
#if defined(_MAIN_LIGHT_SHADOWS) && defined(_SCREEN_SPACE_SHADOWS)
    float shadow = texelFetch(_ScreenSpaceShadowmapTexture, ivec2(gl_FragCoord.xy), 0).r;
#elif defined(_MAIN_LIGHT_SHADOWS)
    float shadow = CascadeShadow(position);
#else
    float shadow = 1.0;
#endif
    return mix(1.0, shadow, objectLighting.z);
}

float AdditionalLightShadow(int light, vec3 position) {
#ifdef _ADDITIONAL_LIGHT_SHADOWS
    vec4 shadow = qel_LightShadows[light];
    if (shadow.x >= 0.0) {
        int slice = int(shadow.x);
        if (shadow.w > 1.0) {  // A point light has the slices +x, -x, +y, -y, +z, -z.
            vec3 ray = position - qel_LightPositions[light].xyz, size = abs(ray);
            int axis = size.x >= max(size.y, size.z) ? 0 : size.y >= size.z ? 1 : 2;
            slice += axis * 2 + (ray[axis] < 0.0 ? 1 : 0);
        }
        return SampleShadow(_AdditionalLightsShadowmapTexture, _AdditionalLightsShadowmapTexture_TexelSize.xy,
                            qel_ShadowSlices[slice] * vec4(position, 1.0), shadow.y * objectLighting.z, shadow.z,
                            position);
    }
#endif
    return 1.0;
}

// The share of one light that the surface sends to the eye.
vec3 Reflectance(Surface surface, vec3 toLight, vec3 toEye) {
    float sharpness = exp2(10.0 * surface.smoothness + 1.0);
    float highlight = pow(saturate(dot(surface.normal, normalize(toLight + toEye))), sharpness) * (sharpness + 8.0) / 8.0;
    vec3 specular = mix(vec3(0.04), surface.albedo, surface.metallic) * surface.smoothness;
    return (surface.albedo * (1.0 - surface.metallic) + specular * highlight) * saturate(dot(surface.normal, toLight));
}

vec3 AdditionalLight(int light, Surface surface, vec3 toEye) {
    vec4 place = qel_LightPositions[light];
    vec3 offset = place.w == 0.0 ? place.xyz : place.xyz - surface.position;
    vec3 toLight = normalize(offset);
    float falloff = saturate(1.0 - dot(offset, offset) * place.w) * saturate(dot(vec4(toLight, 1.0), qel_LightCones[light]));
    if (falloff == 0.0) return vec3(0.0);
    return Reflectance(surface, toLight, toEye) * qel_LightColors[light].rgb * falloff * falloff *
           Cookie(qel_LightColors[light].w, surface.position) * AdditionalLightShadow(light, surface.position);
}

#ifndef MAIN_LIGHT_MASK
#define MAIN_LIGHT_MASK 1.0  // A shader may define it first, as the baked shadow mask.
#endif

// `ambient` is the diffuse light that comes from no light source: Ambient(surface.normal), or baked light.
vec3 Shade(Surface surface, vec3 ambient) {
    vec3 toEye = normalize(qel_CameraPosition - surface.position);
    vec3 color = ambient * surface.albedo * (1.0 - surface.metallic);
    color += Environment(reflect(-toEye, surface.normal), surface.smoothness) *
             mix(vec3(0.04 * surface.smoothness), surface.albedo, surface.metallic);
    color += Reflectance(surface, qel_MainLightDirection.xyz, toEye) * qel_MainLightColor.rgb * objectLighting.w *
             Cookie(qel_MainLightColor.w, surface.position) * MainLightShadow(surface.position) * MAIN_LIGHT_MASK;
#if defined(_ADDITIONAL_LIGHTS) && !defined(_NO_POINT_LIGHT)
    for (int i = 0; i < 8; ++i) {
        int light = ((int(objectLighting[i >> 2]) >> (5 * (i & 3))) & 31) - 1;
        if (light < 0) break;
        color += AdditionalLight(light, surface, toEye);
    }
#endif
    return color;
}
