// Wet surfaces: the lit, textured material mixed with the sky's cube map by refPower,
// and light 0's highlight on top.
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

[vertex]
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;

void main() {
    vec4 world = mWorld * vec4(inPosition, 1.0);
    gl_Position = mProj * mView * world;
    worldPosition = world.xyz;
    worldNormal = mat3(mWorld) * inNormal;
    texCoord = inTexCoord;
}

[fragment]
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
out vec4 fragColor;

vec3 Unit(vec3 v) { return dot(v, v) > 0.0 ? normalize(v) : vec3(0.0); }

void main() {
    vec3 n = Unit(worldNormal);
    vec3 toLight = -Unit(lightDir.xyz);
    vec3 toEye = Unit(camPos - worldPosition);
    vec4 texel = texture(diffuseTex, texCoord);

    float lambert = max(dot(n, toLight), 0.0);
    vec3 lit = clamp(mateDiffuseCol.rgb * texel.rgb * (lightColor.rgb * lambert + lightAmbient.rgb), 0.0, 1.0);
    vec3 sky = texture(cubeTex, reflect(-toEye, n)).rgb;
    vec3 color = mix(lit, sky, clamp(refPower, 0.0, 1.0));

    float highlight = lambert > 0.0 ? pow(max(dot(n, Unit(toLight + toEye)), 0.0), max(mateSpecularPow, 1.0)) : 0.0;
    color += mateSpecularCol.rgb * lightSpecular.rgb * highlight;
    fragColor = vec4(clamp(color, 0.0, 1.0), mateDiffuseCol.a * texel.a);
}
