// Fast approximate anti-aliasing of one camera's finished picture. Pass 0 puts the luminance into alpha;
// pass 1 finds the edge through each pixel by its contrast, walks to the edge's ends and moves the sample across
// the edge by how near the step is; it draws only the pixels near an edge, over a target that holds the picture
// already. It reads the luminance from green with LUMINANCE_GREEN, else from alpha.
@shader Hidden/PostProcess/FastApproximateAntiAliasing
@include fullscreen

@pass Luminance
@fragment
void main() {
    vec4 color = texture(_MainTex, uv);
    outColor = vec4(color.rgb, Luminance(saturate(color.rgb)));
}

@pass FXAA
@keywords LUMINANCE_GREEN
@fragment
uniform float _ContrastThreshold, _RelativeThreshold, _SubpixelBlending;

#ifdef LUMINANCE_GREEN
#define LUMA_OF(color) (color).g
#define LUMA_COMPONENT 1
#else
#define LUMA_OF(color) (color).a
#define LUMA_COMPONENT 3
#endif

float Luma(vec2 at) { return LUMA_OF(textureLod(_MainTex, at, 0.0)); }

// The lumas of the 2 x 2 texels whose corner lies half a texel from this pixel's centre towards `corner`. One
// gather costs about what one filtered read does, and gives four.
vec4 LumaQuad(vec2 corner) {
    return textureGather(_MainTex, uv + 0.5 * corner * _MainTex_TexelSize.xy, LUMA_COMPONENT);
}

// The distance in pixels to where the edge ends, and how the brightness differs there.
vec2 FindEnd(vec2 start, vec2 along, float edgeLuma, float threshold) {
    vec2 end = vec2(0.0);
    for (int i = 0; i < 10 && abs(end.y) < threshold; ++i) {
        end.x += i < 4 ? 1.0 : 2.0;
        end.y = Luma(start + along * end.x) - edgeLuma;
    }
    return end;
}

void main() {
    vec2 x = vec2(_MainTex_TexelSize.x, 0.0), y = vec2(0.0, _MainTex_TexelSize.y);
    // A gather gives its texels in the order: up left, up right, down right, down left.
    vec4 upRight = LumaQuad(vec2(1.0, 1.0)), downLeft = LumaQuad(vec2(-1.0, -1.0));
    float m = upRight.w, n = upRight.x, e = upRight.z, s = downLeft.z, w = downLeft.x;
    float highest = max(max(max(n, s), max(e, w)), m);
    float contrast = highest - min(min(min(n, s), min(e, w)), m);
    // The target already holds the picture. A discarded pixel keeps it, and a software rasteriser skips the
    // rest of the work for a block of them, so the pixel's own colour is read only past this point.
    if (contrast < max(_ContrastThreshold, _RelativeThreshold * highest)) discard;
    vec4 own = textureLod(_MainTex, uv, 0.0);
    float ne = upRight.y, sw = downLeft.w;
    float nw = LumaQuad(vec2(-1.0, 1.0)).x, se = LumaQuad(vec2(1.0, -1.0)).z;
    bool horizontal = 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w) >=
                      2.0 * abs(e + w - 2.0 * m) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    vec2 sides = horizontal ? vec2(n, s) : vec2(e, w);
    bool positive = abs(sides.x - m) >= abs(sides.y - m);
    float other = positive ? sides.x : sides.y;
    vec2 along = horizontal ? x : y, across = (horizontal ? y : x) * (positive ? 1.0 : -1.0);

    float edgeLuma = 0.5 * (m + other), threshold = 0.25 * abs(other - m);
    vec2 ahead = FindEnd(uv + across * 0.5, along, edgeLuma, threshold);
    vec2 behind = FindEnd(uv + across * 0.5, -along, edgeLuma, threshold);
    vec2 nearest = ahead.x < behind.x ? ahead : behind;
    float shift = (nearest.y < 0.0) == (m < edgeLuma) ? 0.0 : 0.5 - nearest.x / (ahead.x + behind.x);

    float speck = smoothstep(0.0, 1.0, abs((2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0 - m) / contrast);
    speck = speck * speck * _SubpixelBlending;
    outColor = vec4(textureLod(_MainTex, uv + across * max(shift, 0.5 * speck), 0.0).rgb, own.a);
}
