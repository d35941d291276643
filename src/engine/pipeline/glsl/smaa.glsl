// Subpixel morphological anti-aliasing. Passes 0 to 2 find the edges and 3 to 5 their blend weights, each in low,
// medium and high quality; pass 6 blends. The two tables are made by engine/pipeline/antialiasing.cpp.
@include fullscreen
@fragment
uniform sampler2D _AreaTex, _SearchTex, _BlendTex;

vec4 At(sampler2D picture, vec2 offset) { return textureLod(picture, uv + offset * _MainTex_TexelSize.xy, 0.0); }
float Luma(float x, float y) { return Luminance(saturate(At(_MainTex, vec2(x, y)).rgb)); }

// Red marks an edge at the pixel's left side, green one at its bottom. An edge beside a much stronger one is dropped.
vec4 Edges(float threshold) {
    float own = Luma(0.0, 0.0);
    vec2 before = vec2(Luma(-1.0, 0.0), Luma(0.0, -1.0));
    vec2 contrast = abs(before - own);
    vec2 strongest = max(max(contrast, abs(vec2(Luma(1.0, 0.0), Luma(0.0, 1.0)) - own)),
                         abs(vec2(Luma(-2.0, 0.0), Luma(0.0, -2.0)) - before));
    return vec4(step(threshold, contrast) * step(max(strongest.x, strongest.y), 2.0 * contrast), 0.0, 0.0);
}

// The marks at an offset: x for an edge that crosses the line, y for the line itself.
vec2 Marks(vec2 offset, vec2 along) {
    vec2 edges = At(_MainTex, offset).rg;
    return along.x > 0.0 ? edges : edges.yx;
}

// Counts the line's pixels from `first` on. One filtered sample holds the marks of two by two pixels, and the
// search table tells how many of the two belong to the line; 3 means both, and that it goes on.
float Search(vec2 along, float direction, float first, int steps) {
    float count = 0.0;
    for (int i = 0; i < steps; ++i) {
        vec2 marks = Marks(along * direction * (first + count + 0.25) - along.yx * 0.125, along);
        vec2 found = round(texelFetch(_SearchTex, ivec2(round(marks * 32.0)), 0).rg * 3.0);
        float advance = direction < 0.0 ? found.x : found.y;
        count += min(advance, 2.0);
        if (advance < 3.0) break;
    }
    return count;
}

// Which crossing edges lie at an end of the line: 1 on this pixel's side, 2 on the other.
float Crossing(vec2 offset, vec2 along) { return Marks(offset, along).x + 2.0 * Marks(offset - along.yx, along).x; }

// How much this pixel takes from its neighbour across the line, and the neighbour from it.
vec2 Weights(vec2 along, int steps) {
    if (Marks(vec2(0.0), along).y < 0.5) return vec2(0.0);
    vec2 reach = vec2(Search(along, -1.0, 0.0, steps) - 1.0, Search(along, 1.0, 1.0, steps));
    vec2 ends = round(vec2(Crossing(-along * reach.x, along), Crossing(along * (reach.y + 1.0), along)));
    return texelFetch(_AreaTex, ivec2(ends * 33.0 + clamp(reach, 0.0, 32.0)), 0).rg;
}

// A pixel on no line keeps the zero weights that its target was cleared to, and a software rasteriser skips the
// searches for a block of them.
vec4 Weights(int steps) {
    vec2 marks = At(_MainTex, vec2(0.0)).rg;
    if (max(marks.x, marks.y) < 0.5) discard;
    return vec4(Weights(vec2(1.0, 0.0), steps), Weights(vec2(0.0, 1.0), steps));
}

@pass Edges Low
@fragment
void main() { outColor = Edges(0.15); }

@pass Edges Medium
@fragment
void main() { outColor = Edges(0.1); }

@pass Edges High
@fragment
void main() { outColor = Edges(0.08); }

@pass Weights Low
@fragment
void main() { outColor = Weights(4); }

@pass Weights Medium
@fragment
void main() { outColor = Weights(8); }

@pass Weights High
@fragment
void main() { outColor = Weights(16); }

@pass Blend
@fragment
void main() {
    vec4 own = At(_BlendTex, vec2(0.0));
    vec2 vertical = vec2(own.r, At(_BlendTex, vec2(0.0, 1.0)).g), horizontal = vec2(own.b, At(_BlendTex, vec2(1.0, 0.0)).a);
    bool sideways = max(horizontal.x, horizontal.y) > max(vertical.x, vertical.y);
    vec2 weights = sideways ? horizontal : vertical, axis = sideways ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    outColor = At(_MainTex, vec2(0.0)) * (1.0 - weights.x - weights.y) + At(_MainTex, -axis) * weights.x +
               At(_MainTex, axis) * weights.y;
}
