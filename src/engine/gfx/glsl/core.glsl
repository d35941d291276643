// What every shader starts with.
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
precision highp samplerCube;
precision highp image2D;

uniform mat4 qel_MatrixV;
uniform mat4 qel_MatrixP;
uniform mat4 qel_MatrixVP;
uniform mat4 qel_MatrixInvVP;
uniform vec3 qel_CameraPosition;
uniform vec4 qel_TargetSize;  // width, height and their inverses, of the viewport being drawn into
uniform vec4 qel_Time;        // game time, frame time, unscaled time

float saturate(float x) { return clamp(x, 0.0, 1.0); }
vec3 saturate(vec3 x) { return clamp(x, 0.0, 1.0); }
float Luminance(vec3 color) { return dot(color, vec3(0.2126, 0.7152, 0.0722)); }
vec2 ScaleOffset(vec2 uv, vec4 scaleOffset) { return uv * scaleOffset.xy + scaleOffset.zw; }

// The world position that a depth-buffer value stands for.
vec3 DepthToWorld(vec2 uv, float depth) {
    vec4 position = qel_MatrixInvVP * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    return position.xyz / position.w;
}

// How far a world position lies in front of the camera.
float ViewDepth(vec3 position) { return -(qel_MatrixV * vec4(position, 1.0)).z; }

@vertex
#define varying out
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec4 inColor;
layout(location = 4) in vec4 inUv;
layout(location = 5) in vec4 inUv1;
layout(location = 6) in vec4 inUv2;
layout(location = 7) in vec4 inUv3;
layout(location = 8) in vec4 inBoneIndices;
layout(location = 9) in vec4 inBoneWeights;
layout(location = 10) in mat3x4 qel_ObjectRows;
layout(location = 13) in vec4 qel_ObjectLighting;

vec3 ObjectToWorld(vec3 position) { return vec4(position, 1.0) * qel_ObjectRows; }
vec4 WorldToClip(vec3 position) { return qel_MatrixVP * vec4(position, 1.0); }
vec4 ObjectToClip(vec3 position) { return WorldToClip(ObjectToWorld(position)); }

// Right under uneven and mirroring scales too; not normalised.
vec3 NormalToWorld(vec3 normal) {
    vec3 x = qel_ObjectRows[0].xyz, y = qel_ObjectRows[1].xyz, z = qel_ObjectRows[2].xyz;
    return normal * mat3(cross(y, z), cross(z, x), cross(x, y)) * sign(dot(x, cross(y, z)));
}

#ifdef _VALUES_PER_INSTANCE
uniform sampler2D qel_InstancedValues;
uniform int qel_InstancedStride;
vec4 qel_Instanced_vec4(int offset) {
    int texel = gl_InstanceID * qel_InstancedStride + offset;
    return texelFetch(qel_InstancedValues, ivec2(texel & 1023, texel >> 10), 0);
}
#else
uniform vec4 qel_SharedValues[32];
vec4 qel_Instanced_vec4(int offset) { return qel_SharedValues[offset]; }
#endif
float qel_Instanced_float(int offset) { return qel_Instanced_vec4(offset).x; }
mat4 qel_Instanced_mat4(int offset) {
    return mat4(qel_Instanced_vec4(offset), qel_Instanced_vec4(offset + 1), qel_Instanced_vec4(offset + 2),
                qel_Instanced_vec4(offset + 3));
}

@fragment
#define varying in
layout(location = 0) out vec4 outColor;
