// The ocean's inverse fast Fourier transform and what follows from it. Passes 3 and 4 are one butterfly stage,
// "_IFFTStage" of "_IFFTStageCount", along the rows and along the columns, on the two complex numbers of each
// texel; "_Butterfly" gives the twiddle factor and the two points that each point reads. Pass 5 writes the
// displacement (sideways x, height, sideways z) and pass 6 the normal, from the displacement's slopes. Passes
// 0 to 2 copy.
@shader Qel/Ocean Transform
@include fullscreen
@fragment
uniform sampler2D _Butterfly;
uniform float _IFFTStage;

vec2 Mul(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }

vec4 Butterfly(int point, int other, bool alongRows) {
    vec4 entry = texelFetch(_Butterfly, ivec2(int(_IFFTStage), point), 0);
    ivec2 first = alongRows ? ivec2(int(entry.z), other) : ivec2(other, int(entry.z));
    ivec2 second = alongRows ? ivec2(int(entry.w), other) : ivec2(other, int(entry.w));
    vec4 a = texelFetch(_MainTex, first, 0), b = texelFetch(_MainTex, second, 0);
    return vec4(a.xy + Mul(entry.xy, b.xy), a.zw + Mul(entry.xy, b.zw));
}

@pass Copy
@fragment
void main() { outColor = texture(_MainTex, uv); }

@pass Copy
@fragment
void main() { outColor = texture(_MainTex, uv); }

@pass Copy
@fragment
void main() { outColor = texture(_MainTex, uv); }

@pass Rows
@fragment
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    outColor = Butterfly(at.x, at.y, true);
}

@pass Columns
@fragment
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    outColor = Butterfly(at.y, at.x, false);
}

@pass Displacement
@fragment
uniform sampler2D _hTildeTex, _hTildeDisplaceTex;
uniform float _OceanPrecision, _OceanSideways;
void main() {
    ivec2 at = ivec2(floor(uv * _OceanPrecision));
    // The spectrum's middle lies at the texture's middle, which flips the sign of every other point.
    float sign = (at.x + at.y) % 2 == 0 ? 1.0 : -1.0;
    float height = texelFetch(_hTildeTex, at, 0).r * sign;
    vec2 sideways = _OceanSideways > 0.5 ? texelFetch(_hTildeDisplaceTex, at, 0).rb * sign : vec2(0.0);
    outColor = vec4(sideways.x, height, sideways.y, 1.0);
}

@pass Normal
@fragment
uniform float _OceanScale1;
void main() {
    vec2 texel = _MainTex_TexelSize.xy;
    float step = _OceanScale1 * texel.x;
    float east = texture(_MainTex, uv + vec2(texel.x, 0.0)).g, west = texture(_MainTex, uv - vec2(texel.x, 0.0)).g;
    float north = texture(_MainTex, uv + vec2(0.0, texel.y)).g, south = texture(_MainTex, uv - vec2(0.0, texel.y)).g;
    vec3 normal = normalize(vec3((west - east) / (2.0 * step), 1.0, (south - north) / (2.0 * step)));
    outColor = vec4(normal * 0.5 + 0.5, 1.0);
}
