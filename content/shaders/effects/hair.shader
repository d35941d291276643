// Hair cards, with the four passes that its shadows need: "ShadowCaster" into the hair's depth map,
// "DeepOpacityPass" for the layers of the deep-opacity method, "HairShadingMarschnerPreDepth" and
// "ShadowPassTransparent" into the screen's hair-shadow texture, whose red channel is how lit the hair is. The hair
// itself is drawn by the Forward pass, after the opaque objects, so that this frame's hair shadow is ready.
// The shadow method decides how the hair between a strand and its light darkens it: _HAIRSHADOW_SHADOWMAP at all
// or not at all, _HAIRSHADOW_EXPFALLOFF fading with that hair's depth, _HAIRSHADOW_DEEPOPACITY by the layers of
// hair counted in "_DeepOpacityTexture"; _HAIRSHADOW_SOFT takes the map over four texels.
@shader Qel/Hair
@property _Color color 0.3 0.17 0.08 1
@keywords _HAIRSHADOW_SHADOWMAP _HAIRSHADOW_EXPFALLOFF _HAIRSHADOW_DEEPOPACITY _HAIRSHADOW_SOFT
@queue 3000
@cull off
uniform vec4 _Color;
uniform mat4 Hair_WorldToShadow;
uniform sampler2D _HairDepthTexture;
varying vec3 position;

@vertex
void main() {
    position = ObjectToWorld(inPosition);
    gl_Position = WorldToClip(position);
}

@pass Hair
@tag Forward
@fragment
uniform sampler2D _HairShadowTexture;
void main() {
    // Without a hair-shadow texture (alpha 0) the hair is fully lit.
    vec4 shadow = texture(_HairShadowTexture, gl_FragCoord.xy * qel_TargetSize.zw);
    float lit = shadow.a > 0.5 ? saturate(shadow.r) : 1.0;
    outColor = vec4(_Color.rgb * mix(0.45, 1.0, lit), _Color.a);
}

@pass ShadowCaster
@tag ShadowCaster
@fragment
void main() { outColor = vec4(1.0); }

@pass DeepOpacityPass
@tag HairShadow
@zwrite off
@blend one one
@fragment
void main() {
    vec4 inLight = Hair_WorldToShadow * vec4(position, 1.0);
    float layer = saturate((inLight.z - texture(_HairDepthTexture, inLight.xy).r) * 50.0);
    outColor = vec4(1.0 - layer, layer, 0.0, 0.0) * 0.25;
}

@pass HairShadingMarschnerPreDepth
@tag HairShadow
@colormask 0
@fragment
void main() { outColor = vec4(0.0); }

@pass ShadowPassTransparent
@tag HairShadow
@ztest less-equal
@zwrite off
@fragment
uniform sampler2D _DeepOpacityTexture;
uniform float Hair_TexelSize;

// How much hair lies between this point and the light, from 0 to 1.
float Cover(vec3 inLight, vec2 offset) {
    float behind = max(inLight.z - texture(_HairDepthTexture, inLight.xy + offset).r - 0.01, 0.0);
#if defined(_HAIRSHADOW_DEEPOPACITY)
    // The near layer lies in front of every strand behind the first, the far one only of those deeper in.
    vec2 layers = texture(_DeepOpacityTexture, inLight.xy + offset).rg * 4.0;
    return saturate((layers.x * step(0.0001, behind) + layers.y * saturate((behind - 0.01) * 50.0)) * 0.35);
#elif defined(_HAIRSHADOW_EXPFALLOFF)
    return 1.0 - exp(-behind * 200.0);
#else
    return behind > 0.0 ? 1.0 : 0.0;
#endif
}

void main() {
    vec4 inLight = Hair_WorldToShadow * vec4(position, 1.0);
    float cover = 0.0;
#ifdef _HAIRSHADOW_SOFT
    for (int i = 0; i < 4; ++i) cover += 0.25 * Cover(inLight.xyz, (vec2(i % 2, i / 2) - 0.5) * Hair_TexelSize);
#else
    cover = Cover(inLight.xyz, vec2(0.0));
#endif
    outColor = vec4(1.0 - 0.6 * cover, 0.0, 0.5, 1.0);
}
