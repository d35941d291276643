// Hair cards, with the four passes that its shadows need: "ShadowCaster" into the hair's depth map,
// "DeepOpacityPass" for the layers of the deep-opacity method, "HairShadingMarschnerPreDepth" and
// "ShadowPassTransparent" into the screen's hair-shadow texture. The hair itself is drawn by the Forward pass.
@shader Qel/Hair
@property _Color color 0.3 0.17 0.08 1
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
void main() { outColor = _Color; }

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
void main() {
    vec4 inLight = Hair_WorldToShadow * vec4(position, 1.0);
    float lit = inLight.z - 0.01 > texture(_HairDepthTexture, inLight.xy).r ? 0.4 : 1.0;
    outColor = vec4(lit, 0.0, 0.5, 1.0);
}
