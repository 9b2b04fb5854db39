/*
 * Decodes UTF-8 and turns code points into grey bitmaps with FreeType. Open collects faces in
 * order of preference through Add, SetSize scales them to the first face, and Render draws a glyph
 * from the first face that has it. Open has to succeed and SetSize has to run before Render, which
 * relies on the chosen size and the emboldening strength.
 */
#include "platform/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>

#include "platform/FontFinder.h"

// The caller makes sure that p is before end. A failure after the first byte leaves p just behind
// that byte, so decoding resumes at the next one.
char32_t NextCodePoint(const char*& p, const char* end) {
    auto byte = static_cast<unsigned char>(*p++);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || end - p < extra) return 0xFFFD;
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra
    // bytes. E3 81 82 starts as 3, becomes 0xC1 and ends as U+3042.
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        auto next = static_cast<unsigned char>(p[i]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = code << 6 | (next & 0x3F);
    }
    p += extra;
    return code;
}

FontFaces::~FontFaces() {
    // Faces go before the library, since FT_Done_FreeType would destroy them itself and leave
    // these pointers dangling.
    for (Face& face : faces) FT_Done_Face(face.face);
    if (library != nullptr) FT_Done_FreeType(library);
}

bool FontFaces::Open(const char* family, bool bold) {
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    const struct {
        const char* family;
        FontMatch rule;
    } wanted[] = {
        {family, FontMatch::SameFamily},     {"IPAPGothic", FontMatch::SameFamily},
        {"DejaVu Sans", FontMatch::SameFamily}, {"sans-serif", FontMatch::Japanese},
        {"sans-serif", FontMatch::Any},
    };
    // Every match is kept, not just the first, because later faces fill in glyphs that earlier
    // ones lack.
    for (const auto& entry : wanted) {
        FontFile file;
        if (FindFont(entry.family, bold, entry.rule, file)) Add(std::move(file), bold);
    }
    if (faces.empty()) {
        for (FontFile& file : LastResortFonts()) Add(std::move(file), bold);
    }
    return !faces.empty();
}

void FontFaces::Add(FontFile file, bool bold) {
    FT_Face face = nullptr;
    // FreeType reads the bytes in place and does not copy them. Moving the vector into the Face
    // keeps its buffer at the same address, so the pointer stays good.
    FT_Error failed = file.bytes.empty()
                          ? FT_New_Face(library, file.path.c_str(), file.index, &face)
                          : FT_New_Memory_Face(library, file.bytes.data(), static_cast<FT_Long>(file.bytes.size()),
                                               file.index, &face);
    if (failed != 0) return;
    // A face handed over as bytes is known by its names, as a file by its path.
    std::string name = !file.path.empty() ? file.path
                                          : std::string(face->family_name ? face->family_name : "") + " " +
                                                (face->style_name ? face->style_name : "");
    bool known = std::any_of(faces.begin(), faces.end(), [&](const Face& f) { return f.file == name; });
    // The descender is negative below the baseline, so the difference is the line's height, by
    // which SetSize divides.
    if (known || !FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0) {
        FT_Done_Face(face);
        return;
    }
    // A face without a bold of its own is made bold when bold is asked for.
    faces.push_back(Face{face, name, std::move(file.bytes), bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)});
}

void FontFaces::SetSize(int lineHeight, int averageWidth) {
    if (faces.empty()) return;
    FT_Face main = faces.front().face;
    // With 1000 units to the em, an ascender of 900 and a descender of -300, a line of 24 pixels
    // gives an em of 24 * 1000 / 1200 = 20.
    FT_UInt em = static_cast<FT_UInt>(
        std::max<long>(1, lineHeight * static_cast<long>(main->units_per_EM) / (main->ascender - main->descender)));
    FT_UInt emWidth = em;
    // Set unstretched first, so that the letters are measured at their natural width.
    FT_Set_Pixel_Sizes(main, em, em);
    if (averageWidth > 0) {
        long total = 0;
        for (char c = 'a'; c <= 'z'; ++c) {
            if (FT_Load_Char(main, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0) total += main->glyph->advance.x;
        }
        double average = static_cast<double>(total) / 26.0 / 64.0;
        // An em of 20 whose letters average 10 pixels gets a width of 16 when 8 is wanted.
        if (average > 0) emWidth = static_cast<FT_UInt>(std::max(1.0, em * averageWidth / average));
    }
    for (Face& face : faces) FT_Set_Pixel_Sizes(face.face, emWidth, em);
    ascent = static_cast<int>(main->size->metrics.ascender >> 6);
    emboldenStrength = static_cast<long>(em) * 64 / 24;  // a twenty-fourth of the em, in 26.6
}

const FontFaces::Face* FontFaces::FaceFor(char32_t code) const {
    for (const Face& face : faces) {
        // Index 0 stands for the missing glyph.
        if (FT_Get_Char_Index(face.face, code) != 0) return &face;
    }
    return nullptr;
}

bool FontFaces::Has(char32_t code) const {
    return FaceFor(code) != nullptr;
}

bool FontFaces::Render(char32_t code, GlyphBitmap& out) {
    const Face* chosen = FaceFor(code);
    if (chosen == nullptr) return false;
    FT_Face face = chosen->face;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // A bitmap embedded in the font has no outline to thicken and stays as it is.
    if (chosen->embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, emboldenStrength);
        slot->advance.x += emboldenStrength;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    out.width = static_cast<int>(slot->bitmap.width);
    out.height = static_cast<int>(slot->bitmap.rows);
    out.pitch = slot->bitmap.pitch;
    out.rows = slot->bitmap.buffer;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = static_cast<int>(slot->advance.x >> 6);
    return true;
}

const std::string& FontFaces::MainFile() const {
    // Static, so the reference returned without any face stays valid.
    static const std::string none;
    return faces.empty() ? none : faces.front().file;
}
