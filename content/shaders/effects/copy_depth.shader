// Copies "_CameraDepthTexture" into the depth of the target, at whatever size that has.
@shader Hidden/Qel/Copy Depth
@pass Copy
@include fullscreen
@ztest always
@zwrite on
@colormask 0
@keywords _DEPTH_MSAA_2 _DEPTH_MSAA_4 _DEPTH_MSAA_8
@fragment
uniform sampler2D _CameraDepthTexture;
void main() {
    gl_FragDepth = texture(_CameraDepthTexture, uv).r;
    outColor = vec4(0.0);
}
