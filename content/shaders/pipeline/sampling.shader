// The mean of four by four texels, for a copy at a quarter of the size.
@shader Hidden/Qel/Sampling
@pass Box
@include fullscreen
@fragment
void main() {
    vec4 step = _MainTex_TexelSize.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
    outColor = 0.25 * (texture(_MainTex, uv + step.xy) + texture(_MainTex, uv + step.zy) +
                       texture(_MainTex, uv + step.xw) + texture(_MainTex, uv + step.zw));
}
