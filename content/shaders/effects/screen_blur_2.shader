// The screen blur of passes 0 to 2, and in pass 3 the blurred background inside a UI frame with a timed effect
// over it: a radial smear towards the centre and a noisy distortion along the frame's edge mask.
@shader Hidden/Custom/Screen Blur 2
@property _MaskTex texture 1 1 1 1
@property _EffectEdgeMaskTex texture 0 0 0 0
@property _EffectMaskSampleAndDistortNoiseTex texture 0.5 0.5 0.5 0.5
@include fullscreen
@fragment
uniform float _DownSampleValue, _ColorMultiplier;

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

@pass Effect
@fragment
uniform sampler2D _BlurBackgroundTex, _MaskTex, _EffectEdgeMaskTex, _EffectMaskSampleAndDistortNoiseTex;
uniform float _MaskWeight, _MaskScale, _NeedEffect, _Aspect, _UsingTime;
uniform vec4 _MaskBias, _UVScaleParameters, _RadialBlurColor, _DistortColor;
void main() {
    vec4 background = texture(_BlurBackgroundTex, uv);
    if (_NeedEffect > 0.5) {
        // Inside the frame the coordinates run from 0 to 1.
        vec2 inFrame = vec2((uv.x - _UVScaleParameters.y) * _UVScaleParameters.x,
                            (uv.y - 0.5) * _UVScaleParameters.z + 0.5);
        float edge = texture(_EffectEdgeMaskTex, inFrame).r;
        vec2 noise = texture(_EffectMaskSampleAndDistortNoiseTex,
                             inFrame * vec2(1.0, _Aspect) + vec2(0.0, 0.05 * _UsingTime)).rg - 0.5;
        float rise = smoothstep(0.0, 0.6, _UsingTime);
        vec2 toCentre = (vec2(0.5) - uv) * 0.06 * rise;
        vec4 smear = vec4(0.0);
        for (int i = 0; i < 6; ++i) smear += texture(_BlurBackgroundTex, uv + toCentre * float(i) + noise * 0.02 * edge);
        smear = smear / 6.0 * _RadialBlurColor;
        vec4 distorted = mix(smear, _DistortColor, saturate(edge * (0.5 + noise.x) * rise));
        background = mix(background, distorted, saturate(edge * rise + 0.5 * rise));
    }
    vec2 maskUv = (uv - 0.5) * _MaskScale + 0.5 + _MaskBias.xy;
    float amount = saturate(texture(_MaskTex, maskUv).r * _MaskWeight);
    outColor = mix(texture(_MainTex, uv), background, amount);
}
