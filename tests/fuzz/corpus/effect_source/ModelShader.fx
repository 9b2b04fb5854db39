// Ordinary models: the textured material lit by light 0, its diffuse and ambient colours.
// The light is worked out per vertex: the sky fills the screen through this effect, and
// software rendering pays for every pixel.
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

[vertex]
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
out vec3 light;
out vec2 texCoord;

void main() {
    gl_Position = mP * mV * mW * vec4(inPosition, 1.0);
    vec3 n = mat3(mW) * inNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0);
    vec3 toLight = dot(LightDir.xyz, LightDir.xyz) > 0.0 ? -normalize(LightDir.xyz) : vec3(0.0);
    light = LightColor.rgb * max(dot(n, toLight), 0.0) + LightAmbient.rgb;
    texCoord = inTexCoord;
}

[fragment]
in vec3 light;
in vec2 texCoord;
out vec4 fragColor;

void main() {
    vec4 texel = texture(MateDiffuseTex, texCoord);
    fragColor = vec4(clamp(MateDiffuse.rgb * texel.rgb * light, 0.0, 1.0), MateDiffuse.a * texel.a);
}
