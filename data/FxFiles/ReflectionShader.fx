// Wet surfaces: the lit, textured material mixed with the sky's cube map by refPower,
// and light 0's highlight on top, in the device's linear fog (FogRange: start, end, 1 while it
// is on). Light and the mirrored sky are worked out per vertex, the sky
// from a blurred level that changes little between vertices: the ground covers most of the
// screen, and software rendering pays for every pixel.
technique techReflection
pass 0

parameter float4x4 mWorld
parameter float4x4 mView
parameter float4x4 mProj
parameter float refPower
parameter float4 lightDir
parameter float4 lightColor
parameter float4 lightAmbient
parameter float4 lightSpecular
parameter float3 camPos
parameter float4 mateDiffuseCol
parameter float4 mateSpecularCol
parameter float mateSpecularPow
parameter texture diffuseTex
parameter textureCUBE cubeTex
parameter float4 FogColor
parameter float4 FogRange

[vertex]
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
out vec3 light;
out vec3 highlight;
out vec3 mirrored;
out vec2 texCoord;
out float fogShare;

vec3 Unit(vec3 v) { return dot(v, v) > 0.0 ? normalize(v) : vec3(0.0); }

void main() {
    vec4 world = mWorld * vec4(inPosition, 1.0);
    vec4 viewPosition = mView * world;
    gl_Position = mProj * viewPosition;
    fogShare = FogRange.z > 0.0 && FogRange.y > FogRange.x
                   ? clamp((FogRange.y - viewPosition.z) / (FogRange.y - FogRange.x), 0.0, 1.0)
                   : 1.0;
    vec3 n = Unit(mat3(mWorld) * inNormal);
    vec3 toLight = -Unit(lightDir.xyz);
    vec3 toEye = Unit(camPos - world.xyz);
    float lambert = max(dot(n, toLight), 0.0);
    light = lightColor.rgb * lambert + lightAmbient.rgb;
    float shine = lambert > 0.0 ? pow(max(dot(n, Unit(toLight + toEye)), 0.0), max(mateSpecularPow, 1.0)) : 0.0;
    highlight = mateSpecularCol.rgb * lightSpecular.rgb * shine;
    mirrored = textureLod(cubeTex, reflect(-toEye, n), 2.0).rgb;
    texCoord = inTexCoord;
}

[fragment]
in vec3 light;
in vec3 highlight;
in vec3 mirrored;
in vec2 texCoord;
in float fogShare;
out vec4 fragColor;

void main() {
    vec4 texel = texture(diffuseTex, texCoord);
    vec3 lit = clamp(mateDiffuseCol.rgb * texel.rgb * light, 0.0, 1.0);
    vec3 color = clamp(mix(lit, mirrored, clamp(refPower, 0.0, 1.0)) + highlight, 0.0, 1.0);
    fragColor = vec4(mix(FogColor.rgb, color, fogShare), mateDiffuseCol.a * texel.a);
}
