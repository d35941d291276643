@shader Qel/Particle
@property _MainTex texture 1 1 1 1
@property _TintColor color 1 1 1 1
@property _Softness float 1
@property _SrcBlend float 5
@property _DstBlend float 1
@property _StencilRef float 0
@property _StencilComp float 8
@property _StencilOp float 0
@tag RenderType Transparent
@queue 3000
@cull off
@zwrite off
@blend [_SrcBlend] [_DstBlend]
@stencil [_StencilRef] [_StencilComp] [_StencilOp]

@pass Particles
// Each vertex holds its particle's centre; the quad is opened here so that it faces the camera. inUv1 is the
// corner in the quad, inUv2 the size, the turn in radians and the way of facing, inNormal the velocity.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _TintColor;
uniform float _Softness;
uniform float _LengthScale;
uniform float _VelocityScale;
varying vec2 uv;
varying vec2 corner;
varying vec4 tint;
varying float ribbon;

@vertex
void main() {
    vec3 centre = ObjectToWorld(inPosition);
    vec3 velocity = ObjectToWorld(inPosition + inNormal) - centre;
    vec3 right = vec3(qel_MatrixV[0][0], qel_MatrixV[1][0], qel_MatrixV[2][0]);
    vec3 up = vec3(qel_MatrixV[0][1], qel_MatrixV[1][1], qel_MatrixV[2][1]);
    // An orthographic camera looks the same way from everywhere, and may stand in the particles' own plane, as
    // an interface's camera does: ribbons and stretched quads face its direction then, not its position.
    vec3 back = vec3(qel_MatrixV[0][2], qel_MatrixV[1][2], qel_MatrixV[2][2]);
    vec3 toEye = qel_MatrixP[3][3] > 0.5 ? normalize(back) : normalize(qel_CameraPosition - centre);
    int mode = int(inUv2.w + 0.5);
    vec2 size = inUv2.xy;
    vec2 c = inUv1.xy;
    float turn = inUv2.z;
    vec3 offset;
    if (mode == 4) {
        // A trail's edge: across its direction, in the plane that faces the camera.
        vec3 across = cross(velocity, toEye);
        across = dot(across, across) > 1e-10 ? normalize(across) : right;
        offset = across * c.x * size.x;
    } else if (mode == 1) {
        // Stretched along the velocity, with the head at the particle.
        float speed = length(velocity);
        vec3 along = speed > 1e-5 ? velocity / speed : up;
        vec3 across = cross(along, toEye);
        across = dot(across, across) > 1e-10 ? normalize(across) : right;
        float stretch = size.y * _LengthScale + speed * _VelocityScale;
        offset = across * c.x * size.x + along * (c.y - 0.5) * stretch;
    } else {
        vec2 turned = mat2(cos(turn), -sin(turn), sin(turn), cos(turn)) * (c * size);
        if (mode == 2) {
            right = vec3(1.0, 0.0, 0.0);
            up = vec3(0.0, 0.0, 1.0);
        } else if (mode == 3) {
            vec3 level = vec3(right.x, 0.0, right.z);
            right = dot(level, level) > 1e-10 ? normalize(level) : vec3(1.0, 0.0, 0.0);
            up = vec3(0.0, 1.0, 0.0);
        }
        offset = right * turned.x + up * turned.y;
    }
    uv = ScaleOffset(inUv.xy, _MainTex_ST);
    corner = c;
    ribbon = mode == 4 ? 1.0 : 0.0;
    tint = inColor * _TintColor;
    gl_Position = WorldToClip(centre + offset);
}

@fragment
void main() {
    // Softness rounds a plain quad into a glow; across a ribbon it fades the edges only.
    float reach = ribbon > 0.5 ? abs(corner.x) * 2.0 : length(corner) * 2.0;
    float edge = 1.0 - smoothstep(0.0, 1.0, reach);
    float glow = mix(1.0, edge, _Softness);
    outColor = texture(_MainTex, uv) * tint * vec4(1.0, 1.0, 1.0, glow);
}
