// The ocean's wave spectrum at this moment, "_OceanPrecision" points a side over a patch of "_OceanScale1"
// metres: each wave number gets a fixed random complex height of a wind-driven spectrum, turning at the speed
// of deep-water waves. Waves shorter than the patch over "_OceanScale2" die away. Pass 0 writes the heights'
// spectrum (red, green); pass 1 derives from it the spectra of the sideways movement along x (red, green) and
// z (blue, alpha).
@shader Qel/Ocean Spectrum
@include fullscreen
@fragment
uniform float _OceanPrecision, _OceanScale1, _OceanScale2, _OceanAmplitude;
uniform vec4 _OceanWind;

const float Gravity = 9.81;

// The wave number of this pixel, with the spectrum's middle at the texture's middle.
vec2 WaveNumber() {
    vec2 index = floor(uv * _OceanPrecision) - _OceanPrecision * 0.5;
    return 6.2831853 * index / _OceanScale1;
}

@pass Spectrum
@fragment
float Hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}

// Two independent normal deviates for one wave number.
vec2 Gaussian(vec2 k) {
    vec2 seed = floor(k * _OceanScale1 / 6.2831853 + 0.5) + 512.0;
    float radius = sqrt(-2.0 * log(max(Hash(seed), 1e-6)));
    float angle = 6.2831853 * Hash(seed + vec2(97.0, 13.0));
    return radius * vec2(cos(angle), sin(angle));
}

float Phillips(vec2 k) {
    float length2 = dot(k, k);
    if (length2 < 1e-8) return 0.0;
    float speed = max(length(_OceanWind.xy), 0.01), reach = speed * speed / Gravity;
    float along = dot(k / sqrt(length2), _OceanWind.xy / speed);
    float small = _OceanScale1 / max(_OceanScale2, 1.0), step = 6.2831853 / _OceanScale1;
    // Each point stands for a square of the spectrum `step` a side.
    return _OceanAmplitude * 0.002 * step * step * exp(-1.0 / (length2 * reach * reach)) / (length2 * length2) * along * along *
           exp(-length2 * small * small);
}

vec2 Mul(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }

void main() {
    vec2 k = WaveNumber();
    vec2 ahead = Gaussian(k) * sqrt(Phillips(k) * 0.5), behind = Gaussian(-k) * sqrt(Phillips(-k) * 0.5);
    float turn = sqrt(Gravity * length(k)) * qel_Time.x;
    vec2 spin = vec2(cos(turn), sin(turn));
    vec2 height = Mul(ahead, spin) + Mul(vec2(behind.x, -behind.y), vec2(spin.x, -spin.y));
    outColor = vec4(height, 0.0, 0.0);
}

@pass Sideways
@fragment
void main() {
    vec2 k = WaveNumber();
    float size = length(k);
    vec2 height = textureLod(_MainTex, uv, 0.0).rg, turned = vec2(height.y, -height.x);
    vec2 across = size > 0.0 ? k / size : vec2(0.0);
    outColor = vec4(turned * across.x, turned * across.y);
}
