// A gradient with the sun in it, tinted by a cubemap.
@shader Qel/Skybox
@property _SkyColor color 0.3 0.5 0.85 1
@property _HorizonColor color 0.75 0.82 0.9 1
@property _GroundColor color 0.35 0.33 0.3 1
@property _Cubemap cubemap
@queue 1000
@cull off
@zwrite off

@pass Skybox
uniform vec4 _SkyColor, _HorizonColor, _GroundColor;
uniform samplerCube _Cubemap;
uniform vec4 qel_MainLightDirection, qel_MainLightColor;
uniform vec4 qel_SunGlow;  // the strengths of the halo and of the flare
varying vec2 uv;

@vertex
void main() {
    uv = inUv.xy;
    gl_Position = vec4(inPosition.xy, 1.0, 1.0);
}

@fragment
void main() {
    vec3 ray = normalize(DepthToWorld(uv, 0.9) - DepthToWorld(uv, 0.0));
    vec3 sky = mix(_HorizonColor, ray.y > 0.0 ? _SkyColor : _GroundColor, 1.0 - pow(1.0 - min(abs(ray.y), 0.999), 4.0)).rgb;
    vec3 offset = ray - qel_MainLightDirection.xyz;
    float disc = 1.0 - smoothstep(0.02, 0.03, length(offset));
    float halo = exp(-5.0 * length(offset)) * qel_SunGlow.x;
    float flare = exp(-length(offset * vec3(4.0, 90.0, 4.0))) * qel_SunGlow.y;
    outColor = vec4(sky * texture(_Cubemap, ray).rgb + qel_MainLightColor.rgb * (disc + halo + flare), 1.0);
}
