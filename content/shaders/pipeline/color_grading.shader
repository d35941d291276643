// The grade is baked into a look-up table, a row of square slices, and the picture is passed through it.
// In high dynamic range the table covers values up to 16 and includes the tone mapping; otherwise the picture is
// tone-mapped first and the table covers 0 to 1.
@shader Hidden/Qel/Color Grading
@include fullscreen
@fragment
uniform vec4 _Table;  // size, high dynamic range, tone mapping, exposure
const float Range = 16.0;

vec3 ToneMap(vec3 color) {
    if (_Table.z == 0.0) return saturate(color);
    // Both curves leave the middle tones near where they are and roll the highlights off.
    vec3 rolled = min(color, 0.6) + 0.4 * (1.0 - exp(-max(color - 0.6, 0.0) / 0.4));
    return _Table.z == 1.0 ? rolled : mix(rolled, smoothstep(0.0, 1.0, rolled), 0.5);
}

@pass Bake
@fragment
uniform vec4 _ColorFilter;
uniform vec4 _Grade;  // contrast, saturation, hue shift in radians, warmth

void main() {
    vec2 texel = floor(gl_FragCoord.xy);
    float slice = floor((texel.x + 0.5) / _Table.x);
    vec3 color = vec3(texel.x - slice * _Table.x, texel.y, slice) / (_Table.x - 1.0);
    if (_Table.y > 0.0) color = color * color * color * Range;

    color *= _ColorFilter.rgb * vec3(1.0 + _Grade.w, 1.0, 1.0 - _Grade.w);
    color = (color - 0.5) * _Grade.x + 0.5;
    vec3 grey = vec3(0.57735);
    color = mix(grey * dot(grey, color), color, cos(_Grade.z)) + cross(grey, color) * sin(_Grade.z);
    color = max(mix(vec3(Luminance(color)), color, _Grade.y), 0.0);
    outColor = vec4(_Table.y > 0.0 && _Table.z > 0.0 ? ToneMap(color) : color, 1.0);
}

@pass Apply
@fragment
uniform sampler2D _LookupTable;

void main() {
    vec4 source = texture(_MainTex, uv);
    vec3 color = max(source.rgb, 0.0) * _Table.w;
    vec3 cell = (_Table.y > 0.0 ? pow(saturate(color / Range), vec3(1.0 / 3.0)) : ToneMap(color)) * (_Table.x - 1.0);
    float slice = min(floor(cell.b), _Table.x - 2.0);
    vec2 at = vec2(((cell.r + 0.5) / _Table.x + slice) / _Table.x, (cell.g + 0.5) / _Table.x);
    outColor = vec4(mix(textureLod(_LookupTable, at, 0.0).rgb,
                        textureLod(_LookupTable, at + vec2(1.0 / _Table.x, 0.0), 0.0).rgb, cell.b - slice), source.a);
}
