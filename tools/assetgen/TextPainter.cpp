/*
 * Sets UTF-8 text with one FreeType face, which the object owns from constructor to destructor.
 * Measure and Paint each take the lock, set the pixel size on the shared face, decode the text and
 * load glyph by glyph. Both skip a glyph that fails to load, so a measured width matches what is
 * painted.
 */
#include "TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <vector>

namespace {

std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c < 0xE0 ? 1 : (c < 0xF0 ? 2 : 3));
        // The shift leaves just the payload bits of the lead byte: C3 A9 gives 3, then 3 * 64 +
        // 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        // A sequence cut off by the end of the text stops early instead of reading past it.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

TextPainter::TextPainter(const std::string& fontPath) {
    if (FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("FreeType could not start");
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        // The destructor does not run when a constructor throws, so the library is released here.
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the font " + fontPath +
                                 " (install fonts-dejavu-core: scripts/deps)");
    }
}

TextPainter::~TextPainter() {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

int TextPainter::Measure(const std::string& text, int pixelSize) {
    std::lock_guard<std::mutex> lock(busy);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    long advance = 0;
    for (char32_t c : Decode(text)) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) {
            advance += face->glyph->advance.x;
        }
    }
    // Advances are in 1/64 pixel; summing before the shift avoids a rounding loss per glyph.
    return static_cast<int>(advance >> 6);
}

void TextPainter::Paint(Canvas& canvas, const std::string& text, int pixelSize, float x, float y,
                        Rgba colour) {
    std::lock_guard<std::mutex> lock(busy);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    float pen = x;
    for (char32_t c : Decode(text)) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int left = static_cast<int>(pen) + g->bitmap_left;
        // bitmap_top counts upwards from the baseline, while canvas rows count downwards.
        int top = static_cast<int>(y) - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                float cover = bm.buffer[row * static_cast<unsigned>(bm.pitch) + col] / 255.0f;
                canvas.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour, cover);
            }
        }
        pen += static_cast<float>(g->advance.x) / 64.0f;
    }
}

std::string SerifBoldFont() { return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"; }
std::string SansBoldFont() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }
