// The rain's curtains in one pass over the whole view. Each curtain is a flat board; for each
// pixel its row of `layers` gives, from the pixel's place on screen, the board's texture
// coordinate, one over the eye's distance and the depth of the board there (all three are
// straight lines on screen once the texture coordinate is divided by the second), and its
// last row the board's texture rectangle. The curtains are blended in their order, each where
// the board covers the pixel and nothing drawn before lies nearer, as the boards themselves
// would be drawn one by one; the sum leaves the pass premultiplied, for a blend of one and
// source alpha.
technique Rain
pass 0

parameter texture rainTex
parameter depth sceneDepth
parameter float4x4 layers[6]
parameter float layerCount

[vertex]
layout(location = 0) in vec3 inPosition;
noperspective out vec2 screen;

void main() {
    screen = inPosition.xy;
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}

[fragment]
noperspective in vec2 screen;
out vec4 fragColor;

void main() {
    float sceneZ = texelFetch(sceneDepth, ivec2(gl_FragCoord.xy), 0).r;
    vec3 colour = vec3(0.0);
    float through = 1.0;
    int count = int(layerCount);
    for (int i = 0; i < count; ++i) {
        vec4 at = layers[i] * vec4(screen, 1.0, 0.0);
        vec2 uv = at.xy / at.z;
        // The device's sampler leans one level toward the sharper picture; so does this one.
        vec4 texel = texture(rainTex, uv, -1.0);
        vec4 box = layers[i][3];
        bool shows = at.z > 0.0 && uv.x >= box.x && uv.x <= box.y && uv.y >= box.z && uv.y <= box.w &&
                     at.w >= 0.0 && at.w <= sceneZ;
        float a = shows ? texel.a : 0.0;
        colour = colour * (1.0 - a) + texel.rgb * a;
        through *= 1.0 - a;
    }
    fragColor = vec4(colour, through);
}
