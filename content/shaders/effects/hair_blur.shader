// Blurs the hair-shadow texture: nine taps across "_BlurSize" texels each way.
@shader Character/Hair/Gaussian Blur Flow
@pass Blur
@include fullscreen
@fragment
uniform float _BlurSize;
void main() {
    vec2 step = _MainTex_TexelSize.xy * _BlurSize;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += texture(_MainTex, uv + vec2(x, y) * step).r * (x == 0 && y == 0 ? 0.25 : 0.09375);
    outColor = vec4(sum, sum, sum, 1.0);
}
