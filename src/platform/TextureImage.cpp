/*
 * Turns file bytes into ARGB texels and makes pictures of other sizes from them. The decoders
 * check the sizes a header claims against the limits and the data before they allocate for them,
 * and write to their output only once those checks have passed. The resizing functions leave their
 * source alone and fill a new picture that starts out as transparent black. Channels are handled
 * one at a time by shifts of 0, 8, 16 and 24, so alpha is blended and averaged just like the
 * colours.
 */
#include "platform/TextureImage.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Far above any picture of the game, low enough that a lying header cannot ask for gigabytes.
constexpr int kMaxEdge = 4096;

std::uint32_t Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

// Each channel is blended and rounded by itself, so nothing carries into its neighbour; t runs
// from 0 (all a) to 1 (all b).
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float v = static_cast<float>(Channel(a, shift)) * (1 - t) + static_cast<float>(Channel(b, shift)) * t;
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// Pixel-centre sampling with the edges clamped.
std::uint32_t SampleBilinear(const TextureImage& image, float x, float y) {
    // Texel centres lie at half coordinates, so taking off 0.5 makes whole numbers fall on texels.
    // Stretching 2 texels to 4, output column 1 asks for 0.75, which becomes 0.25: a quarter of
    // the way from texel 0 to texel 1. Column 0 would give -0.25 and is clamped to 0.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(image.width - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(image.height - 1));
    int x0 = static_cast<int>(x);
    int y0 = static_cast<int>(y);
    // On the last column or row the neighbour is the texel itself, which keeps the reads inside
    // the picture.
    int x1 = std::min(x0 + 1, image.width - 1);
    int y1 = std::min(y0 + 1, image.height - 1);
    auto at = [&](int px, int py) { return image.argb[static_cast<std::size_t>(py) * image.width + px]; };
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    return Lerp(Lerp(at(x0, y0), at(x1, y0), fx), Lerp(at(x0, y1), at(x1, y1), fx), fy);
}

TextureImage Blank(int width, int height, bool hasAlpha) {
    TextureImage image;
    image.width = width;
    image.height = height;
    image.hasAlpha = hasAlpha;
    image.argb.assign(static_cast<std::size_t>(width) * height, 0);
    return image;
}

std::uint32_t ReadLE32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// One channel from a masked texel, widened to 8 bits; an empty mask gives `missing`.
std::uint32_t Unmask(std::uint32_t texel, std::uint32_t mask, std::uint32_t missing) {
    if (mask == 0) return missing;
    // Ends only because the mask has a bit set, hence the test for zero before it.
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    // The largest value the channel can hold, for a mask without gaps. With mask 0xF800 the shift
    // is 11 and max is 31, so a stored 16 gives 16 * 255 / 31 = 131 and 31 gives 255. The product
    // needs 64 bits, as a wide mask times 255 overflows 32.
    std::uint64_t max = mask >> shift;
    return static_cast<std::uint32_t>(((texel & mask) >> shift) * std::uint64_t{255} / max);
}

std::uint32_t ReadBE32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Every chunk lies inside the file, up to IEND. stb_image trusts chunk lengths and grows its
// buffer to them before reading, so a few bytes could make it reserve gigabytes.
bool PngChunksFit(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    // A chunk takes 12 bytes besides its data: length, type and checksum. The position never
    // passes size, so the subtraction can't wrap round.
    for (std::size_t at = 8; size - at >= 12;) {
        std::uint32_t length = ReadBE32(data + at);
        // Compared with what is left rather than added to the position, so a length near 4 GB
        // can't overflow.
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += std::size_t{length} + 12;
    }
    // The data ran out before an IEND chunk: a truncated file.
    return false;
}

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, TextureImage& out) {
    // stb_image takes the length as an int, so anything larger is refused before the cast below.
    if (data == nullptr || size > 0x7FFFFFFF || !PngChunksFit(data, size)) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    int length = static_cast<int>(size);
    // Only the header is read here, so an oversized picture is turned down before memory is
    // reserved for its texels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > kMaxEdge || height > kMaxEdge) {
        return false;
    }
    // The 4 asks for RGBA whatever the file holds, while channels still reports the file's own
    // count: 2 is grey with alpha, 4 is RGBA.
    stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (rgba == nullptr) return false;
    out = Blank(width, height, channels == 2 || channels == 4);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // From bytes in R, G, B, A order to one number with alpha on top.
        out.argb[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

TextureImage ScaleImage(const TextureImage& source, int width, int height) {
    if (source.width == width && source.height == height) return source;
    TextureImage out = Blank(width, height, source.hasAlpha);
    // Source texels per output texel; the loop maps the centre of each output texel back into the
    // source with it.
    float sx = static_cast<float>(source.width) / static_cast<float>(width);
    float sy = static_cast<float>(source.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.argb[static_cast<std::size_t>(y) * width + x] =
                SampleBilinear(source, (static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy);
        }
    }
    return out;
}

TextureImage PlaceImage(const TextureImage& source, int width, int height) {
    TextureImage out = Blank(width, height, source.hasAlpha);
    // A source larger than the target is cropped at the right and the bottom.
    int w = std::min(width, source.width);
    for (int y = 0; y < std::min(height, source.height); ++y) {
        // Row by row, because the two pictures may differ in width.
        std::memcpy(&out.argb[static_cast<std::size_t>(y) * width], &source.argb[static_cast<std::size_t>(y) * source.width],
                    static_cast<std::size_t>(w) * 4);
    }
    return out;
}

TextureImage HalveImage(const TextureImage& source) {
    int width = std::max(1, source.width / 2);
    int height = std::max(1, source.height / 2);
    TextureImage out = Blank(width, height, source.hasAlpha);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An edge of 1 stays 1, and the clamping then counts the same texel twice instead of
            // reading outside. An odd edge loses its last column or row: from a width of 5 come 2
            // texels, made of columns 0 to 3.
            int x0 = std::min(x * 2, source.width - 1);
            int y0 = std::min(y * 2, source.height - 1);
            int x1 = std::min(x0 + 1, source.width - 1);
            int y1 = std::min(y0 + 1, source.height - 1);
            std::uint32_t texel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t sum = 0;
                for (auto [px, py] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
                    sum += Channel(source.argb[static_cast<std::size_t>(py) * source.width + px], shift);
                }
                // Adding 2 rounds to the nearest. The largest sum, 4 * 255 = 1020, gives 255, so
                // the result still fits its 8 bits.
                texel |= ((sum + 2) / 4) << shift;
            }
            out.argb[static_cast<std::size_t>(y) * width + x] = texel;
        }
    }
    return out;
}

void ApplyColorKey(TextureImage& image, std::uint32_t key) {
    for (std::uint32_t& texel : image.argb) {
        // The whole texel is compared, alpha included, so a key with full alpha matches only
        // opaque texels.
        if (texel == key) texel = 0;
    }
}

bool DecodeDdsCube(const std::uint8_t* data, std::size_t size, CubeImage& out) {
    constexpr std::size_t kHeaderSize = 4 + 124;
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, "DDS ", 4) != 0 || ReadLE32(data + 4) != 124) {
        return false;
    }
    const std::uint8_t* header = data + 4;
    std::uint32_t flags = ReadLE32(header + 4);
    std::uint32_t height = ReadLE32(header + 8);
    std::uint32_t width = ReadLE32(header + 12);
    // The count is only valid when its flag is set; without it there is the top level alone.
    std::uint32_t mipCount = (flags & 0x20000u) ? ReadLE32(header + 24) : 1;
    const std::uint8_t* format = header + 72;
    std::uint32_t formatFlags = ReadLE32(format + 4);
    std::uint32_t bits = ReadLE32(format + 12);
    // The masks for red, green, blue and alpha; the last counts only when the format says it has
    // alpha.
    std::uint32_t masks[4] = {ReadLE32(format + 16), ReadLE32(format + 20), ReadLE32(format + 24),
                              (formatFlags & 0x1u) ? ReadLE32(format + 28) : 0};
    std::uint32_t caps2 = ReadLE32(header + 108);
    constexpr std::uint32_t kRgb = 0x40;
    // The cube map bit and the bits of all six faces: a cube with a face left out is refused.
    constexpr std::uint32_t kCubeAllFaces = 0x200 | 0xFC00;
    if ((formatFlags & kRgb) == 0 || (bits != 24 && bits != 32) || (caps2 & kCubeAllFaces) != kCubeAllFaces ||
        width != height || width == 0 || width > static_cast<std::uint32_t>(kMaxEdge) || mipCount == 0 ||
        mipCount > 32) {
        return false;
    }
    std::size_t bytesPerTexel = bits / 8;
    std::size_t faceBytes = 0;
    for (std::uint32_t level = 0; level < mipCount; ++level) {
        // The smaller levels must be measured, though never read, to find where the next face
        // starts. A 4 x 4 face of 32 bits with 3 levels takes (16 + 4 + 1) * 4 = 84 bytes.
        std::size_t edge = std::max<std::size_t>(1, width >> std::min<std::uint32_t>(level, 31));
        faceBytes += edge * edge * bytesPerTexel;
    }
    // Each of the six faces must lie wholly inside the data, its smaller levels too; the loops
    // below rely on this and check no further.
    if ((size - kHeaderSize) / 6 < faceBytes) return false;
    out.edge = static_cast<int>(width);
    out.hasAlpha = masks[3] != 0;
    std::size_t texels = std::size_t{width} * width;
    for (int face = 0; face < 6; ++face) {
        const std::uint8_t* p = data + kHeaderSize + face * faceBytes;
        out.faces[face].resize(texels);
        for (std::size_t i = 0; i < texels; ++i, p += bytesPerTexel) {
            std::uint32_t texel = bits == 32 ? ReadLE32(p) : (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                                              std::uint32_t{p[2]} << 16);
            // Without an alpha mask a texel is opaque; a missing colour channel reads as 0.
            out.faces[face][i] = Unmask(texel, masks[3], 255) << 24 | Unmask(texel, masks[0], 0) << 16 |
                                 Unmask(texel, masks[1], 0) << 8 | Unmask(texel, masks[2], 0);
        }
    }
    return true;
}

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
    // A directory opens as a stream but throws when read (a material without a texture names one).
    std::error_code error;
    // With the error code given, a path that can't be looked up yields false instead of an
    // exception.
    if (path == nullptr || !std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reaching the end is the normal way out; only a failed read counts against it.
    return !file.bad();
}
