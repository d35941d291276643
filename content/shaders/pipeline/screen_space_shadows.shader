@shader Hidden/Qel/Screen Space Shadows
@pass Resolve
@include shadows
@include fullscreen
@fragment
uniform sampler2D _CameraDepthTexture;
void main() { outColor = vec4(CascadeShadow(DepthToWorld(uv, texture(_CameraDepthTexture, uv).r))); }
