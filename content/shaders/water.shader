@shader Qel/Water
@property _Color color 0.1 0.25 0.35 1
@property _Reflectivity float 0.7
@property _Roughness float 0
@property _WaterReflectTex texture 0 0 0 1
@tag RenderType Opaque

@pass Water
@include fog
uniform sampler2D _WaterReflectTex;
uniform vec4 _Color;
uniform float _Reflectivity, _Roughness;
varying vec4 clip;
varying vec3 position;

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
    outColor = vec4(ApplyFog(mix(_Color.rgb, mirrored.rgb, _Reflectivity), position), 1.0);
}
