@shader Hidden/Shadow
@tag RenderType Opaque

@pass Caster
@cull off
@zwrite off
@ztest always

@vertex
void main() { gl_Position = ObjectToClip(inPosition); }

@fragment
void main() { outColor = vec4(0.0, 0.0, 0.0, 1.0); }
