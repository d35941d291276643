// Temporal anti-aliasing. Pass 0 follows each pixel back to the frame before, by its motion vector or else by its
// depth and the last jittered matrices, less the two frames' jitter ("_TaaJitter": now and before, in texture
// coordinates), clamps what the history has there to the pixel's neighbourhood, so that
// nothing trails behind a moving object, and blends it with the sharpened new sample, opaque. Pass 1 copies. Both
// are drawn as one triangle over the viewport.
@shader Hidden/Qel/Temporal Antialiasing
@cull off
@ztest always
@zwrite off
uniform sampler2D _SourceTex;
uniform vec4 _SourceTex_TexelSize;
varying vec2 uv;

@vertex
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}

@pass Resolve
@fragment
uniform sampler2D _ColorHistory, _CameraDepthTexture, _MotionVectorRT;
uniform vec4 _TaaPostParameters, _TaaFrameInfo, _GlobalTextureMipmapBias, _TaaJitter;
uniform mat4 qel_MatrixInvVjitteredP, qel_MatrixPrevVjitteredP;

vec2 PreviousUv() {
    // Both ways land in the last frame's jittered picture; the jitter is taken out the same way.
    vec2 motion = texture(_MotionVectorRT, uv).xy;
    if (dot(motion, motion) > 0.0) return uv - motion + _TaaJitter.xy - _TaaJitter.zw;
    float depth = texture(_CameraDepthTexture, uv).r;
    vec4 world = qel_MatrixInvVjitteredP * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 before = qel_MatrixPrevVjitteredP * vec4(world.xyz / world.w, 1.0);
    return before.xy / before.w * 0.5 + 0.5 + _TaaJitter.xy - _TaaJitter.zw;
}

void main() {
    vec2 texel = _SourceTex_TexelSize.xy;
    vec3 current = texture(_SourceTex, uv, _GlobalTextureMipmapBias.x).rgb;
    vec3 low = current, high = current, cross = vec3(0.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec3 near = texture(_SourceTex, uv + vec2(x, y) * texel).rgb;
            low = min(low, near);
            high = max(high, near);
            if (abs(x) + abs(y) == 1) cross += near;
        }
    }
    // Flat areas are left as they are.
    current = max(current + (current * 4.0 - cross) * 0.0625 * _TaaFrameInfo.x, 0.0);
    vec2 previous = PreviousUv();
    bool isNew = any(lessThan(previous, vec2(0.0))) || any(greaterThan(previous, vec2(1.0)));
    vec3 history = clamp(texture(_ColorHistory, previous).rgb, low, high);
    // Where the neighbourhood hardly changes, flicker is kept down by trusting the history more.
    float contrast = Luminance(high) - Luminance(low);
    float steadiness = saturate(1.0 - contrast * _TaaPostParameters.y);
    float weight = isNew ? 1.0 : _TaaPostParameters.z * mix(1.0, _TaaPostParameters.w, steadiness);
    outColor = vec4(mix(history, current, weight), 1.0);
}

@pass Copy
@fragment
void main() { outColor = texture(_SourceTex, uv); }
