// The rain's curtains in one pass over the whole view. The curtains stand upright across the
// camera's level view at several distances, all turned alike: from the pixel's place on the
// screen, `rays` gives where its ray crosses a curtain's plane one unit ahead (a, b, over the
// third value) and how fast the ray moves ahead. Each row of `layers` is one curtain: its texture
// coordinate from (a, b), the box of (a, b) it covers, and its distance. A curtain shows where
// it is nearer than what is drawn there and within the depth range, as the boards themselves,
// drawn one by one, would; the curtains blend in their order, and the pass leaves the sum
// premultiplied, for a blend of one and source alpha.
technique Rain
pass 0

parameter texture rainTex
parameter depth sceneDepth
parameter float4x4 rays
parameter float4 depthRange
parameter float4x4 layers[6]

[vertex]
layout(location = 0) in vec3 inPosition;
noperspective out vec3 ray;

void main() {
    ray = (rays * vec4(inPosition.xy, 1.0, 0.0)).xyz;
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}

[fragment]
noperspective in vec3 ray;
out vec4 fragColor;

void main() {
    // depthRange: the projection's z terms (depth = x + y / z), then the nearest and farthest z.
    float depth = texelFetch(sceneDepth, ivec2(gl_FragCoord.xy), 0).r;
    float sceneZ = depthRange.y / (depth - depthRange.x);
    float nearest = depthRange.z * ray.z;
    float farthest = min(depthRange.w, sceneZ) * ray.z;
    vec2 ab = ray.xy / ray.z;
    vec3 colour = vec3(0.0);
    float through = 1.0;
    for (int i = 0; i < 6; ++i) {
        mat4 layer = layers[i];
        // The device's sampler leans one level toward the sharper picture; so does this one.
        vec4 texel = texture(rainTex, layer[0].xy + layer[0].zw * ab, -1.0);
        bool shows = all(lessThanEqual(abs(ab - layer[1].xy), layer[1].zw)) && layer[2].x >= nearest &&
                     layer[2].x <= farthest;
        float a = shows ? texel.a : 0.0;
        colour = colour * (1.0 - a) + texel.rgb * a;
        through *= 1.0 - a;
    }
    fragColor = vec4(colour, through);
}
