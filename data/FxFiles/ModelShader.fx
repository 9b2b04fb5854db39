// Ordinary models: the textured material lit by light 0, its diffuse and ambient colours, in
// the device's linear fog (FogRange: start, end, 1 while it is on). The light and the fog are
// worked out per vertex: the sky fills the screen through this effect, and software rendering
// pays for every pixel.
technique Tech
pass 0

parameter float4x4 mW
parameter float4x4 mV
parameter float4x4 mP
parameter float4 LightDir
parameter float4 LightColor
parameter float4 LightAmbient
parameter float4 MateDiffuse
parameter texture MateDiffuseTex
parameter float4 FogColor
parameter float4 FogRange

[vertex]
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
out vec3 light;
out vec2 texCoord;
out float fogShare;

void main() {
    vec4 viewPosition = mV * mW * vec4(inPosition, 1.0);
    gl_Position = mP * viewPosition;
    fogShare = FogRange.z > 0.0 && FogRange.y > FogRange.x
                   ? clamp((FogRange.y - viewPosition.z) / (FogRange.y - FogRange.x), 0.0, 1.0)
                   : 1.0;
    vec3 n = mat3(mW) * inNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0);
    vec3 toLight = dot(LightDir.xyz, LightDir.xyz) > 0.0 ? -normalize(LightDir.xyz) : vec3(0.0);
    light = LightColor.rgb * max(dot(n, toLight), 0.0) + LightAmbient.rgb;
    texCoord = inTexCoord;
}

[fragment]
in vec3 light;
in vec2 texCoord;
in float fogShare;
out vec4 fragColor;

void main() {
    vec4 texel = texture(MateDiffuseTex, texCoord);
    vec3 lit = clamp(MateDiffuse.rgb * texel.rgb * light, 0.0, 1.0);
    fragColor = vec4(mix(FogColor.rgb, lit, fogShare), MateDiffuse.a * texel.a);
}
