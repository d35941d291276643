// Moves each pixel of the picture by the offset that the distortion texture holds for it.
@shader Hidden/Qel/Distortion Merge
@pass Merge
@include fullscreen
@fragment
uniform sampler2D _DistortionInformationTexture;
void main() {
    vec4 information = texture(_DistortionInformationTexture, uv);
    vec2 offset = information.b > 0.0 ? (information.xy - 0.5) * 2.0 * 0.05 : vec2(0.0);
    outColor = texture(_MainTex, uv + offset);
}
