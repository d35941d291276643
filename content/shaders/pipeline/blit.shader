// Copies a picture. As the combine material's shader it lays the scene under the UI.
@shader Hidden/Qel/Blit
@pass Blit
@include fullscreen
@fragment
uniform sampler2D _SourceTex;
void main() { outColor = texture(_SourceTex, uv); }
