/*
 * Paints on a grid of float pixels and turns the result into 8-bit RGBA for a PNG. Shade
 * overwrites every pixel, while Spot, Line and Draw go through Blend, which clips to the canvas
 * and composites, so shapes may hang over the edges and later calls cover earlier ones. Colours
 * are clamped only when Bytes converts them.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ImageFile.h"

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Canvas::Canvas(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

void Canvas::Shade(const std::function<Rgba(float u, float v)>& fn) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            At(x, y) = fn((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
        }
    }
}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) {
        return;
    }
    Rgba& d = At(x, y);
    float a = std::min(1.0f, c.a * coverage);
    float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        return;
    }
    // Colour is stored unmultiplied, so the weighted sum is divided by the new alpha. White at 0.5
    // over opaque black gives 0.5 grey with alpha 1; over an empty pixel it stays white with alpha
    // 0.5.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::Spot(float cx, float cy, float radius, Rgba c, float hardness) {
    int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / radius;
            if (d >= 1) {
                continue;
            }
            // With hardness 0.5 and radius 10, pixels up to 5 from the centre get full coverage
            // and one at 7.5 gets half.
            float k = d <= hardness ? 1.0f : 1.0f - Smoothstep(hardness, 1.0f, d);
            Blend(x, y, c, k);
        }
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float halfWidth, Rgba c) {
    float minX = std::min(x0, x1) - halfWidth - 1, maxX = std::max(x0, x1) + halfWidth + 1;
    float minY = std::min(y0, y1) - halfWidth - 1, maxY = std::max(y0, y1) + halfWidth + 1;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y) {
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
            float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
            // Clamping to the segment rounds the ends, and a zero-length line becomes a dot.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float d = std::hypot(px - dx * t, py - dy * t);
            // Half-width 2 covers fully up to distance 1.5, half at 2 and nothing from 2.5, which
            // makes a soft edge one pixel wide.
            Blend(x, y, c, Clamp01(halfWidth + 0.5f - d));
        }
    }
}

void Canvas::Draw(const Canvas& other, int ox, int oy) {
    for (int y = 0; y < other.height; ++y) {
        for (int x = 0; x < other.width; ++x) {
            Blend(ox + x, oy + y, other.At(x, y), 1.0f);
        }
    }
}

std::vector<std::uint8_t> Canvas::Bytes() const {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    // Rounds to the nearest step, so 0.5 becomes 128 and not 127.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        out[i * 4 + 0] = byte(pixels[i].r);
        out[i * 4 + 1] = byte(pixels[i].g);
        out[i * 4 + 2] = byte(pixels[i].b);
        out[i * 4 + 3] = byte(pixels[i].a);
    }
    return out;
}

bool Canvas::Save(const std::string& path) const { return WritePng(path, width, height, Bytes()); }
