@shader Hidden/Qel/Depth Of Field
@include fullscreen
@fragment
uniform sampler2D _CameraDepthTexture;
uniform vec4 _Focus;   // Gaussian: start, end. Bokeh: focus distance, blur at infinity as a share of the radius.
uniform vec4 _Kernel;  // Bokeh or not, radius in pixels, number of samples
uniform vec4 _Blades;  // count, curvature, rotation in radians

// Gives each pixel its blur radius, from -1 (nearer than the focus) to 1, packed into 0 to 1.
@pass Radius
@fragment
void main() {
    float depth = ViewDepth(DepthToWorld(uv, texture(_CameraDepthTexture, uv).r));
    float radius = _Kernel.x == 0.0 ? saturate((depth - _Focus.x) / max(_Focus.y - _Focus.x, 1e-4))
                                    : clamp((1.0 - _Focus.x / depth) * _Focus.y, -1.0, 1.0);
    outColor = vec4(texture(_MainTex, uv).rgb, radius * 0.5 + 0.5);
}

// Gathers along a spiral. A sample counts where its own blur reaches this pixel; one from behind may not reach
// further than this pixel's blur, so that sharp things keep their outline.
@pass Gather
@fragment
uniform sampler2D _SourceTex;

void main() {
    vec4 centre = texture(_MainTex, uv);
    float own = centre.a * 2.0 - 1.0;
    vec4 sum = vec4(centre.rgb, 1.0);
    float sector = 6.283185 / _Blades.x;
    for (float i = 0.5; i < _Kernel.z; ++i) {
        float angle = i * 2.399963, ring = sqrt(i / _Kernel.z);
        float polygon = cos(sector * 0.5) / cos(mod(angle - _Blades.z, sector) - sector * 0.5);
        vec2 offset = vec2(cos(angle), sin(angle)) * ring * mix(polygon, 1.0, _Blades.y) * _Kernel.y;
        vec4 tap = textureLod(_MainTex, uv + offset * _MainTex_TexelSize.xy, 0.0);
        float radius = tap.a * 2.0 - 1.0;
        float reach = radius > own ? min(abs(radius), abs(own)) : abs(radius);
        float weight = saturate((reach - ring) * _Kernel.y + 0.5) * saturate(reach * _Kernel.y - 0.1);
        if (_Kernel.x == 0.0) weight *= exp(-2.0 * ring * ring / max(reach * reach, 1e-4));
        sum += vec4(tap.rgb, 1.0) * weight;
    }
    outColor = vec4(sum.rgb / sum.a, texture(_SourceTex, uv).a);
}
