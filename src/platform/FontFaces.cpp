#include "platform/FontFaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>

namespace {

// When fontconfig finds nothing (no configuration, or no fonts it knows of), the face the
// dependency script installs is opened by its path.
constexpr const char* kLastResortFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

bool SpeaksJapanese(FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

enum class Accept { SameFamily, Japanese, Any };

// The file of fontconfig's best match for a family (or for Japanese text), when it is one the
// rule accepts; empty otherwise.
std::string Match(const char* family, bool bold, Accept accept) {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (accept == Accept::Japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    bool accepted =
        match != nullptr && (accept == Accept::Any || (accept == Accept::Japanese && SpeaksJapanese(match)) ||
                             (accept == Accept::SameFamily && HasFamily(match, family)));
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

char32_t NextCodePoint(const char*& p, const char* end) {
    auto byte = static_cast<unsigned char>(*p++);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || end - p < extra) return 0xFFFD;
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
        Accept accept;
    } wanted[] = {
        {family, Accept::SameFamily},     {"IPAPGothic", Accept::SameFamily}, {"DejaVu Sans", Accept::SameFamily},
        {"sans-serif", Accept::Japanese}, {"sans-serif", Accept::Any},
    };
    for (const auto& entry : wanted) Add(Match(entry.family, bold, entry.accept), bold);
    if (faces.empty()) {
        for (const char* file : kLastResortFiles) Add(file, bold);
    }
    return !faces.empty();
}

void FontFaces::Add(const std::string& file, bool bold) {
    bool known = std::any_of(faces.begin(), faces.end(), [&](const Face& f) { return f.file == file; });
    if (file.empty() || known) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) return;
    if (!FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0) {
        FT_Done_Face(face);
        return;
    }
    // A face without a bold of its own is made bold when bold is asked for.
    faces.push_back(Face{face, file, bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)});
}

void FontFaces::SetSize(int lineHeight, int averageWidth) {
    if (faces.empty()) return;
    FT_Face main = faces.front().face;
    FT_UInt em = static_cast<FT_UInt>(
        std::max<long>(1, lineHeight * static_cast<long>(main->units_per_EM) / (main->ascender - main->descender)));
    FT_UInt emWidth = em;
    FT_Set_Pixel_Sizes(main, em, em);
    if (averageWidth > 0) {
        long total = 0;
        for (char c = 'a'; c <= 'z'; ++c) {
            if (FT_Load_Char(main, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0) total += main->glyph->advance.x;
        }
        double average = static_cast<double>(total) / 26.0 / 64.0;
        if (average > 0) emWidth = static_cast<FT_UInt>(std::max(1.0, em * averageWidth / average));
    }
    for (Face& face : faces) FT_Set_Pixel_Sizes(face.face, emWidth, em);
    ascent = static_cast<int>(main->size->metrics.ascender >> 6);
    emboldenStrength = static_cast<long>(em) * 64 / 24;  // a twenty-fourth of the em, in 26.6
}

const FontFaces::Face* FontFaces::FaceFor(char32_t code) const {
    for (const Face& face : faces) {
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
    static const std::string none;
    return faces.empty() ? none : faces.front().file;
}
