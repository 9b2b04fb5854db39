#include "CubeMap.h"

#include <cmath>

#include "Math3.h"
#include "Noise.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// Grey-blue rain sky above, a pale band at the horizon, dark wet ground below.
Vec3 SkyColour(Vec3 d) {
    Vec3 zenith{0.42f, 0.48f, 0.58f}, horizon{0.74f, 0.77f, 0.82f}, ground{0.22f, 0.25f, 0.26f};
    float clouds = Fbm(std::atan2(d.z, d.x) * 3 + 10, d.y * 6 + 10, 77, 4);
    if (d.y >= 0) {
        Vec3 c = Lerp(horizon, zenith, Smoothstep(0.0f, 0.7f, d.y));
        return Lerp(c, {0.62f, 0.65f, 0.7f}, Smoothstep(0.45f, 0.75f, clouds) * 0.7f);
    }
    return Lerp(horizon, ground, Smoothstep(0.0f, 0.25f, -d.y));
}

// Direction through the centre of texel (s, t) of a face, in the order +X, -X, +Y, -Y, +Z, -Z.
Vec3 FaceDirection(int face, float s, float t) {
    switch (face) {
        case 0: return {1, -t, -s};
        case 1: return {-1, -t, s};
        case 2: return {s, 1, t};
        case 3: return {s, -1, -t};
        case 4: return {s, -t, 1};
        default: return {-s, -t, -1};
    }
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

std::vector<std::uint8_t> CubeMapBytes(int size) {
    std::vector<std::uint8_t> out = {'D', 'D', 'S', ' '};
    const auto n = static_cast<std::uint32_t>(size);
    Put32(out, 124);                          // header size
    Put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    Put32(out, n);                            // height
    Put32(out, n);                            // width
    Put32(out, n * 4);                        // pitch
    Put32(out, 0);                            // depth
    Put32(out, 1);                            // one mip level
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    Put32(out, 32);                           // pixel format size
    Put32(out, 0x1 | 0x40);                   // alpha pixels, RGB
    Put32(out, 0);                            // no FourCC
    Put32(out, 32);                           // bits
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, 0x1000 | 0x8);                 // texture, complex
    Put32(out, 0x200 | 0xFC00);               // cube map with all six faces
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int face = 0; face < 6; ++face) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float s = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
                float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
                Vec3 c = SkyColour(Normalize(FaceDirection(face, s, t)));
                out.insert(out.end(), {Byte(c.z), Byte(c.y), Byte(c.x), 255});  // B, G, R, A
            }
        }
    }
    return out;
}
