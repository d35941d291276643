// A blur out from "_Center", which counts from the middle of the screen in shares of its size. Pass 0 smears the
// picture towards the centre, pass 1 lays the smear over it, more with the distance from the centre.
@shader Hidden/Qel/Radial Blur
@include fullscreen
@fragment
uniform vec4 _Center;
uniform float _SampleDistance, _Intensity;
uniform sampler2D _BlurTex;

@pass Smear
@fragment
void main() {
    vec2 toCentre = vec2(0.5) + _Center.xy - uv;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i) sum += texture(_MainTex, uv + toCentre * _SampleDistance * 0.02 * float(i));
    outColor = sum / 8.0;
}

@pass Merge
@fragment
void main() {
    float reach = saturate(length(vec2(0.5) + _Center.xy - uv) * 2.0 * _Intensity);
    outColor = mix(texture(_MainTex, uv), texture(_BlurTex, uv), reach);
}
