@shader Qel/GPU Particle
@property _MainTex texture 1 1 1 1
@property _Softness float 1
@queue 3000
@tag RenderType Transparent

@pass Particles
@blend src-alpha one
@zwrite off
@cull off
// One quad an instance; instance i is particle texel _StartIdx + i of the textures the manager writes.
uniform sampler2D _ParticleTex;
uniform sampler2D _ParticlePosTex;
uniform sampler2D _MainTex;
uniform int _StartIdx;
uniform float _ParticleTexWidth;
uniform float _ParticlePosTexWidth;
uniform float _Softness;
uniform vec4 quad[4];
varying vec2 uv;
varying vec2 corner;
varying vec4 tint;

@vertex
ivec2 Texel(int index, float width) { return ivec2(index % int(width), index / int(width)); }

void main() {
    const int corners[6] = int[6](0, 1, 2, 0, 2, 3);
    int texel = _StartIdx + gl_InstanceID;
    vec4 position = texelFetch(_ParticlePosTex, Texel(texel, _ParticlePosTexWidth), 0);
    vec4 color = texelFetch(_ParticleTex, Texel(texel * 4, _ParticleTexWidth), 0);
    vec4 shape = texelFetch(_ParticleTex, Texel(texel * 4 + 1, _ParticleTexWidth), 0);
    vec4 sheet = texelFetch(_ParticleTex, Texel(texel * 4 + 2, _ParticleTexWidth), 0);
    vec3 pivot = texelFetch(_ParticleTex, Texel(texel * 4 + 3, _ParticleTexWidth), 0).xyz;
    corner = quad[corners[gl_VertexID]].xy;
    tint = color;
    uv = (corner + 0.5) * sheet.xy + sheet.zw;
    if (position.w == 0.0 || color.a <= 0.0) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // a free slot: outside the view
        return;
    }
    float c = cos(shape.z), s = sin(shape.z);
    vec2 turned = mat2(c, s, -s, c) * ((corner + pivot.xy) * shape.xy);
    vec3 right = vec3(qel_MatrixV[0][0], qel_MatrixV[1][0], qel_MatrixV[2][0]);
    vec3 up = vec3(qel_MatrixV[0][1], qel_MatrixV[1][1], qel_MatrixV[2][1]);
    gl_Position = WorldToClip(position.xyz + right * turned.x + up * turned.y);
}

@fragment
void main() {
    float edge = 1.0 - smoothstep(0.0, 0.5, length(corner));
    float glow = mix(1.0, edge * edge, _Softness);
    outColor = texture(_MainTex, uv) * tint * vec4(1.0, 1.0, 1.0, glow);
}
