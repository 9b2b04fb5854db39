#pragma once
// Pictures in memory on their way into textures: ARGB texels, rows top-down.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TextureImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the file carried an alpha channel
    std::vector<std::uint32_t> argb;
};

// A PNG file. False for a corrupt, truncated or oversized one, or any other format.
bool DecodeImage(const std::uint8_t* data, std::size_t size, TextureImage& out);
// Stretched to width x height with bilinear filtering.
TextureImage ScaleImage(const TextureImage& source, int width, int height);
// Copied unscaled into the top-left corner; the rest is transparent black.
TextureImage PlaceImage(const TextureImage& source, int width, int height);
// The next smaller mip level: each texel the average of a 2 x 2 block.
TextureImage HalveImage(const TextureImage& source);
// Texels equal to key become transparent black.
void ApplyColorKey(TextureImage& image, std::uint32_t key);

struct CubeImage {
    int edge = 0;
    bool hasAlpha = false;
    std::vector<std::uint32_t> faces[6];  // +X, -X, +Y, -Y, +Z, -Z
};

// An uncompressed DDS cube map (24 or 32 bits per texel, any channel masks); only the top level is
// read. False for anything else, or a truncated or inconsistent file.
bool DecodeDdsCube(const std::uint8_t* data, std::size_t size, CubeImage& out);

// The whole file; false when it cannot be read.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes);
