// One direction of the hero blur: five taps along "_Offset", which is given in texture coordinates.
@shader Hidden/Qel/Hero Blur
@pass Blur
@include fullscreen
@fragment
uniform vec4 _Offset;
void main() {
    vec2 step = _Offset.xy;
    outColor = texture(_MainTex, uv) * 0.375 + (texture(_MainTex, uv + step) + texture(_MainTex, uv - step)) * 0.25 +
               (texture(_MainTex, uv + 2.0 * step) + texture(_MainTex, uv - 2.0 * step)) * 0.0625;
}
