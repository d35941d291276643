// Blurs the scene camera's picture at a reduced size. Pass 0 takes the picture down, passes 1 and 2 blur it
// vertically and horizontally, and pass 3 lays it over the sharp picture where the mask is white.
@shader Hidden/Custom/Screen Blur
@property _BlurMaskTex texture 1 1 1 1
@include fullscreen
@fragment
uniform float _DownSampleValue, _ColorMultiplier;

// Seven taps of a Gaussian, `step` texels apart.
vec4 Gaussian(vec2 step) {
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(_MainTex, uv) * weights[0];
    for (int i = 1; i < 4; ++i) {
        vec2 offset = step * float(i);
        sum += (texture(_MainTex, uv + offset) + texture(_MainTex, uv - offset)) * weights[i];
    }
    return sum;
}

@pass Down Sample
@fragment
void main() {
    vec2 reach = _MainTex_TexelSize.xy * max(_DownSampleValue, 0.5);
    outColor = 0.25 * _ColorMultiplier *
               (texture(_MainTex, uv + reach) + texture(_MainTex, uv - reach) +
                texture(_MainTex, uv + vec2(reach.x, -reach.y)) + texture(_MainTex, uv + vec2(-reach.x, reach.y)));
}

@pass Vertical
@fragment
void main() { outColor = Gaussian(vec2(0.0, _MainTex_TexelSize.y * _DownSampleValue)); }

@pass Horizontal
@fragment
void main() { outColor = Gaussian(vec2(_MainTex_TexelSize.x * _DownSampleValue, 0.0)); }

@pass Masked
@fragment
uniform sampler2D _BlurTex, _BlurMaskTex;
uniform float _MaskWeight, _MaskScale;
uniform vec4 _MaskBias;
void main() {
    vec2 maskUv = (uv - 0.5) * _MaskScale + 0.5 + _MaskBias.xy;
    float amount = saturate(texture(_BlurMaskTex, maskUv).r * _MaskWeight);
    outColor = mix(texture(_MainTex, uv), texture(_BlurTex, uv), amount);
}
