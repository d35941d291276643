@shader Qel/Water
@property _Color color 0.1 0.25 0.35 1
@property _Reflectivity float 0.7
@property _Roughness float 0
@property _WaterReflectTex texture 0 0 0 1
@tag RenderType Opaque
@keywords GAMMA_CORRECTION_CONTEXT_ON
uniform vec4 _Color;
varying vec3 position;

@fragment
// Colours are display values; with gamma-corrected content the water is given in linear values.
vec3 Output(vec3 color) {
#ifdef GAMMA_CORRECTION_CONTEXT_ON
    return pow(color, vec3(1.0 / 2.2));
#else
    return color;
#endif
}

// From detail 300 on, the water mirrors what "_WaterReflectTex" holds.
@technique 300
@pass Water
@include fog
uniform sampler2D _WaterReflectTex;
uniform float _Reflectivity, _Roughness;
varying vec4 clip;

@vertex
void main() {
    position = ObjectToWorld(inPosition);
    clip = WorldToClip(position);
    gl_Position = clip;
}

@fragment
void main() {
    // The mirror image was drawn with this view's projection, so it is read where this pixel lies on screen.
    vec2 screen = clip.xy / clip.w * 0.5 + 0.5;
    vec4 mirrored = texture(_WaterReflectTex, screen, _Roughness * 6.0);
    outColor = vec4(Output(ApplyFog(mix(_Color.rgb, mirrored.rgb, _Reflectivity), position)), 1.0);
}

// Below it, plain water.
@technique 0
@pass Water
@include fog

@vertex
void main() {
    position = ObjectToWorld(inPosition);
    gl_Position = WorldToClip(position);
}

@fragment
void main() { outColor = vec4(Output(ApplyFog(_Color.rgb, position)), 1.0); }
