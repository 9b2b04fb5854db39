#pragma once
// A picture of float RGBA pixels (straight alpha, 0 to 1) to paint textures on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MeshData.h"

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Paints every pixel from its centre in 0..1 coordinates.
    void Shade(const std::function<Rgba(float u, float v)>& fn);
    // Lays colour over a pixel with the given coverage ("over" compositing).
    void Blend(int x, int y, Rgba c, float coverage);
    // Soft round spot, fading out over its radius.
    void Spot(float cx, float cy, float radius, Rgba c, float hardness = 0.0f);
    // Soft line of the given half-width.
    void Line(float x0, float y0, float x1, float y1, float halfWidth, Rgba c);
    // Draws another canvas at (x, y) over this one.
    void Draw(const Canvas& other, int x, int y);

    std::vector<std::uint8_t> Bytes() const;
    bool Save(const std::string& path) const;

private:
    int width, height;
    std::vector<Rgba> pixels;
};

Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float a);
