/*
 * Draws the icon as a formula over the unit square and samples it afresh for each size, so no size
 * is a scaled copy of another. Sample layers the shapes from back to front, using distance
 * functions to decide which of them cover a point, and WriteIcons averages sixteen such samples
 * into each pixel. The finished PNGs are then read back from disk and packed into the Windows
 * icon, so they must be written first. Coordinates run from 0 to 1, with v growing downward.
 */
#include "Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Canvas.h"
#include "Palette.h"

namespace {

// Must contain every entry of kWindowsSizes, since the Windows icon is packed from the PNG files
// written for these sizes.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// Windows reads an icon file of PNG pictures up to 256 pixels.
constexpr int kWindowsSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::filesystem::path PngPath(const std::string& dir, int size) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    return std::filesystem::path(dir) / "hicolor" / name / "apps" / "drizzleborne.png";
}

// Appends the low bytes of the value, lowest first, as the icon format wants: 0x0102 in two bytes
// becomes 02 01.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// The .ico that the Windows program and its installer show: a directory of the PNGs above.
void WriteWindowsIcon(const std::string& dir) {
    std::vector<std::vector<char>> pictures;
    for (int size : kWindowsSizes) {
        std::ifstream png(PngPath(dir, size), std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>());
    }
    std::vector<char> ico;
    Put(ico, 0, 2);
    Put(ico, 1, 2);  // an icon, not a cursor
    Put(ico, static_cast<std::uint32_t>(pictures.size()), 2);
    // The pictures follow a 6-byte header and one 16-byte entry each, so with seven pictures the
    // first starts at byte 118. Each entry then moves the offset on by its picture's length, which
    // is why the pictures must be appended in the same order.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        int size = kWindowsSizes[i];
        Put(ico, size == 256 ? 0 : size, 1);  // 0 stands for 256
        Put(ico, size == 256 ? 0 : size, 1);
        Put(ico, 0, 2);   // no palette
        Put(ico, 1, 2);   // planes
        Put(ico, 32, 2);  // bits per pixel
        Put(ico, static_cast<std::uint32_t>(pictures[i].size()), 4);
        Put(ico, offset, 4);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const auto& picture : pictures) ico.insert(ico.end(), picture.begin(), picture.end());
    std::filesystem::path path = std::filesystem::path(dir) / "drizzleborne.ico";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(ico.data(), static_cast<std::streamsize>(ico.size()))) {
        throw std::runtime_error("cannot write the icon " + path.string());
    }
}

// Composites colours whose channels are not multiplied by alpha, hence the division by the
// combined alpha. Half-transparent white over opaque black gives opaque mid grey. Two fully
// transparent inputs return early, as there would be nothing to divide by.
Rgba Over(Rgba below, Rgba above) {
    float a = above.a + below.a * (1 - above.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float b, float t) { return (t * above.a + b * below.a * (1 - above.a)) / a; };
    return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a};
}

// Signed distance to a rounded square centred in the tile: negative inside, zero on the edge. With
// half 0.46 the square spans 0.04 to 0.96, and its centre gives -0.46.
float RoundedBox(float u, float v, float half, float radius) {
    float qx = std::abs(u - 0.5f) - (half - radius);
    float qy = std::abs(v - 0.5f) - (half - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance from the point to the nearest place on the segment; the clamp rounds off the ends. The
// two ends must differ, or the division is by zero.
float Segment(float u, float v, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    float t = std::clamp(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(u - x0 - dx * t, v - y0 - dy * t);
}

// The canopy: the top of an ellipse whose lower edge is cut into four scallops.
constexpr float kCx = 0.5f, kCy = 0.58f, kRx = 0.37f, kRy = 0.30f;

// t counts scallops from 0 to 4 across the canopy and f is the position within one. The edge hangs
// at 0.58 where two scallops meet (f = 0) and rises to 0.52 in the middle of each (f = 0.5).
float ScallopEdge(float u) {
    float t = (u - (kCx - kRx)) / (2 * kRx) * 4;
    float f = t - std::floor(t);
    return kCy - 0.06f * (1 - (2 * f - 1) * (2 * f - 1));
}

Rgba Sample(float u, float v) {
    Rgba c{0, 0, 0, 0};
    // The tile, dark rain blue, lighter toward the top.
    if (RoundedBox(u, v, 0.46f, 0.2f) < 0) {
        c = Mix(Rgba{0.30f, 0.38f, 0.52f, 1}, Rgba{0.14f, 0.18f, 0.28f, 1}, v);
        float glow = std::max(0.0f, 1 - std::hypot(u - 0.74f, v - 0.24f) / 0.34f);
        c = Over(c, WithAlpha(Palette::kSun, 0.85f * glow * glow));
        // Rain: short slanted streaks.
        const float streaks[][2] = {{0.18f, 0.14f}, {0.34f, 0.08f}, {0.86f, 0.52f}, {0.14f, 0.62f},
                                    {0.80f, 0.74f}, {0.26f, 0.82f}, {0.62f, 0.10f}};
        for (const auto& s : streaks) {
            if (Segment(u, v, s[0], s[1], s[0] - 0.035f, s[1] + 0.11f) < 0.011f) {
                c = Over(c, Rgba{0.75f, 0.85f, 0.98f, 0.55f});
            }
        }
    }
    // The shaft and its hooked handle, below the canopy.
    if (Segment(u, v, kCx, kCy - 0.05f, kCx, 0.82f) < 0.022f) c = Over(c, Palette::kMetal);
    // The ring's centre lies one radius left of the shaft, so its right side meets the shaft's
    // foot at 0.82; keeping only the part below that leaves a hook.
    float hook = std::hypot(u - (kCx - 0.055f), v - 0.82f);
    if (v > 0.82f && std::abs(hook - 0.055f) < 0.022f) c = Over(c, Palette::kCoatTrim);
    // The canopy.
    float e = (u - kCx) * (u - kCx) / (kRx * kRx) + (v - kCy) * (v - kCy) / (kRy * kRy);
    float edge = ScallopEdge(u);
    // The edge is never lower than the ellipse's centre line, so only the upper half of the
    // ellipse shows. Being drawn after the shaft, the cloth hides the shaft's top.
    if (e < 1 && v < edge) {
        Rgba cloth = Mix(Rgba{0.62f, 0.84f, 1.0f, 1}, Rgba{0.30f, 0.56f, 0.88f, 1}, std::clamp((v - 0.28f) / 0.3f, 0.0f, 1.0f));
        // Ribs run from the crown to the points between the scallops.
        for (int i = 0; i <= 4; ++i) {
            float x = kCx - kRx + 2 * kRx * static_cast<float>(i) / 4;
            if (Segment(u, v, kCx, kCy - kRy, x, kCy) < 0.008f) cloth = Mix(cloth, Rgba{0.20f, 0.40f, 0.70f, 1}, 0.6f);
        }
        if (edge - v < 0.035f) cloth = Palette::kSun;  // the warm rim
        c = Over(c, cloth);
    }
    // The tip above the crown.
    if (Segment(u, v, kCx, kCy - kRy - 0.05f, kCx, kCy - kRy) < 0.016f) c = Over(c, Palette::kSun);
    return c;
}

}  // namespace

void WriteIcons(const std::string& dir) {
    for (int size : kSizes) {
        Canvas canvas(size, size);
        // Four by four samples a pixel keep the small sizes smooth.
        constexpr int kSamples = 4;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Rgba sum{0, 0, 0, 0};
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        Rgba s = Sample((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size);
                        // Colour is weighted by alpha while summing and divided by the total alpha
                        // afterwards, so transparent samples thin a pixel without darkening it: 8
                        // opaque samples of 16 keep their colour at alpha 0.5.
                        sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                    }
                }
                float a = sum.a / (kSamples * kSamples);
                canvas.At(x, y) = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Rgba{0, 0, 0, 0};
            }
        }
        std::filesystem::path png = PngPath(dir, size);
        std::filesystem::create_directories(png.parent_path());
        if (!canvas.Save(png.string())) {
            throw std::runtime_error("cannot write the icon " + png.string());
        }
    }
    WriteWindowsIcon(dir);
}
