// Temporal anti-aliasing, drawn as a quad over the viewport. Both resolving passes follow a pixel back into the
// last frame's jittered picture, less the two frames' jitter ("_TaaJitter": now and before, in texture
// coordinates), clamp what the history has there to the pixel's neighbourhood, so that nothing trails behind a
// moving object, and blend it with the sharpened new sample, opaque. Pass 0 follows every pixel by its depth and
// the last jittered matrices, which is how the camera moved; pass 2 then redoes the pixels that have a motion
// vector, the objects that moved by themselves, and leaves the rest; when the motion-vector pass drew no object
// ("_MotionVectorObjects" is 0) it has none to redo, and its quad shrinks to nothing before a pixel is shaded.
// Pass 1 copies. The engine sets _SOURCE_UNSCALED when each pixel drawn is a texel of the source.
@shader Hidden/Qel/Temporal Antialiasing
@cull off
@ztest always
@zwrite off
uniform sampler2D _SourceTex;
uniform vec4 _SourceTex_TexelSize;
varying vec2 uv;

@vertex
void PlaceCorner() {
    // The corners in order around the viewport.
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 2 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}

@keywords _SOURCE_UNSCALED
@fragment
uniform sampler2D _ColorHistory, _CameraDepthTexture, _MotionVectorRT;
uniform vec4 _TaaPostParameters, _TaaFrameInfo, _GlobalTextureMipmapBias, _TaaJitter;
uniform mat4 qel_MatrixInvVjitteredP, qel_MatrixPrevVjitteredP;

// `previous` is where the pixel stood in the last frame's picture, jitter and all.
vec4 Resolve(vec2 previous) {
    previous += _TaaJitter.xy - _TaaJitter.zw;
#ifdef _SOURCE_UNSCALED
    ivec2 centre = ivec2(uv * _SourceTex_TexelSize.zw), last = ivec2(_SourceTex_TexelSize.zw) - 1;
#endif
    vec3 current = texture(_SourceTex, uv, _GlobalTextureMipmapBias.x).rgb;
    vec3 low = current, high = current, cross = vec3(0.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
#ifdef _SOURCE_UNSCALED
            // Each pixel drawn is a texel of the source: reading the neighbours texel by texel gives what
            // filtering gives at their centres, for less work.
            vec3 near = texelFetch(_SourceTex, clamp(centre + ivec2(x, y), ivec2(0), last), 0).rgb;
#else
            // A pixel lies between texels of a scaled source, and so do its neighbours, a texel away.
            vec3 near = texture(_SourceTex, uv + vec2(x, y) * _SourceTex_TexelSize.xy).rgb;
#endif
            low = min(low, near);
            high = max(high, near);
            if (abs(x) + abs(y) == 1) cross += near;
        }
    }
    // Flat areas are left as they are.
    current = max(current + (current * 4.0 - cross) * 0.0625 * _TaaFrameInfo.x, 0.0);
    bool isNew = any(lessThan(previous, vec2(0.0))) || any(greaterThan(previous, vec2(1.0)));
    vec3 history = clamp(texture(_ColorHistory, previous).rgb, low, high);
    // Where the neighbourhood hardly changes, flicker is kept down by trusting the history more.
    float contrast = Luminance(high) - Luminance(low);
    float steadiness = saturate(1.0 - contrast * _TaaPostParameters.y);
    float weight = isNew ? 1.0 : _TaaPostParameters.z * mix(1.0, _TaaPostParameters.w, steadiness);
    return vec4(mix(history, current, weight), 1.0);
}

@pass Resolve
@vertex
void main() { PlaceCorner(); }

@fragment
void main() {
    float depth = texture(_CameraDepthTexture, uv).r;
    vec4 world = qel_MatrixInvVjitteredP * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 before = qel_MatrixPrevVjitteredP * vec4(world.xyz / world.w, 1.0);
    outColor = Resolve(before.xy / before.w * 0.5 + 0.5);
}

@pass Copy
@vertex
void main() { PlaceCorner(); }

@fragment
void main() { outColor = texture(_SourceTex, uv); }

@pass Moved
@vertex
uniform float _MotionVectorObjects;

void main() {
    PlaceCorner();
    if (_MotionVectorObjects == 0.0) gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}

@fragment
void main() {
    vec2 motion = texture(_MotionVectorRT, uv).xy;
    if (dot(motion, motion) == 0.0) discard;
    outColor = Resolve(uv - motion);
}
