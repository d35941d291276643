// The blur behind UI windows. Pass 0 copies "_SourceTex" as a combine material would; passes 1 and 2 blur
// vertically and horizontally, pass 3 keeps the sharp "_SourceTexture" where the mask is black, and pass 4
// copies "_SourceTex" into the capture.
@shader NF/Mobile RapidBlur
@property _BlurMaskTex texture 1 1 1 1
@include fullscreen
@fragment
uniform sampler2D _SourceTex;
uniform float _DownSampleValue;

vec4 Gaussian(vec2 step) {
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(_MainTex, uv) * weights[0];
    for (int i = 1; i < 4; ++i) {
        vec2 offset = step * float(i);
        sum += (texture(_MainTex, uv + offset) + texture(_MainTex, uv - offset)) * weights[i];
    }
    return sum;
}

@pass Combine
@fragment
void main() { outColor = texture(_SourceTex, uv); }

@pass Vertical
@fragment
void main() { outColor = Gaussian(vec2(0.0, _MainTex_TexelSize.y * _DownSampleValue)); }

@pass Horizontal
@fragment
void main() { outColor = Gaussian(vec2(_MainTex_TexelSize.x * _DownSampleValue, 0.0)); }

@pass Masked
@fragment
uniform sampler2D _BlurMaskTex, _SourceTexture;
void main() { outColor = mix(texture(_SourceTexture, uv), texture(_MainTex, uv), texture(_BlurMaskTex, uv).r); }

@pass Capture
@fragment
void main() { outColor = texture(_SourceTex, uv); }
