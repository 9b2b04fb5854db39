#include "platform/D3DXFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/D3DXTexture.h"
#include "platform/FontFinder.h"

namespace {

constexpr int kAtlasSize = 512;
// Tried in turn after the asked face: IPA P Gothic has MS P Gothic's metrics and the Japanese
// glyphs, DejaVu Sans is there on every machine scripts/deps set up and in the Windows release.
constexpr const char* kFallbackFamilies[] = {"IPAPGothic", "DejaVu Sans"};

// The next code point of UTF-8 text; a broken sequence gives U+FFFD and skips one byte.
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

}  // namespace

struct ID3DXFont::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> bytes;  // a face read from memory lives as long as the face
    ~FreeType() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

ID3DXFont::~ID3DXFont() {
    if (ownSprite != nullptr) ownSprite->Release();
    if (atlas != nullptr) atlas->Release();
}

bool ID3DXFont::Open(IDirect3DDevice9* device, int height, UINT width, const char* faceName) {
    if (FAILED(D3DXCreateTexture(device, kAtlasSize, kAtlasSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &atlas)) ||
        FAILED(D3DXCreateSprite(device, &ownSprite))) {
        return false;
    }
    // Like GDI, a positive height is the whole cell (ascent plus descent), not the em.
    lineHeight = std::max(1, std::abs(height));
    freeType = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&freeType->library) == 0) {
        for (const char* family : {faceName, kFallbackFamilies[0], kFallbackFamilies[1]}) {
            FontFace found;
            if (!FindFontFace(family, found)) continue;
            freeType->bytes = std::move(found.bytes);
            FT_Error failed =
                freeType->bytes.empty()
                    ? FT_New_Face(freeType->library, found.path.c_str(), found.index, &freeType->face)
                    : FT_New_Memory_Face(freeType->library, freeType->bytes.data(),
                                         static_cast<FT_Long>(freeType->bytes.size()), found.index, &freeType->face);
            if (failed == 0) {
                facePath = found.path.empty() ? family : found.path;
                break;
            }
        }
    }
    FT_Face face = freeType->face;
    if (face == nullptr || !FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0) {
        // The game goes on; its text is left out.
        std::fprintf(stderr, "No usable font for \"%s\"; text is left out\n", faceName);
        return true;
    }

    FT_UInt em = static_cast<FT_UInt>(std::max<long>(
        1, lineHeight * static_cast<long>(face->units_per_EM) / (face->ascender - face->descender)));
    FT_Set_Pixel_Sizes(face, em, em);
    // The width is the average character width; measure ours and squeeze or stretch to it.
    if (width > 0) {
        long total = 0;
        for (char c = 'a'; c <= 'z'; ++c) {
            if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0) total += face->glyph->advance.x;
        }
        double average = static_cast<double>(total) / 26.0 / 64.0;
        if (average > 0) {
            FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(1.0, em * width / average)), em);
        }
    }
    ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    // Printable ASCII up front, so the usual text never renders glyphs while drawing.
    for (char32_t code = 0x20; code < 0x7F; ++code) Render(code);
    atlas->UnlockRect(0);
    return true;
}

bool ID3DXFont::Render(char32_t code) {
    FT_Face face = freeType->face;
    if (face == nullptr || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int w = static_cast<int>(bitmap.width);
    int h = static_cast<int>(bitmap.rows);
    if (penX + w + 1 > kAtlasSize) {
        penX = 0;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    if (w + 1 > kAtlasSize || penY + h + 1 > kAtlasSize) return false;  // the texture is full
    D3DLOCKED_RECT locked;
    atlas->LockRect(0, &locked, nullptr, 0);
    auto* texels = static_cast<std::uint32_t*>(locked.pBits);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < w; ++x) {
            texels[static_cast<std::size_t>(penY + y) * kAtlasSize + penX + x] = std::uint32_t{row[x]} << 24 | 0xFFFFFFu;
        }
    }
    glyphs[code] = Glyph{RECT{penX, penY, penX + w, penY + h}, face->glyph->bitmap_left, face->glyph->bitmap_top,
                         static_cast<int>(face->glyph->advance.x >> 6)};
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
}

const ID3DXFont::Glyph* ID3DXFont::Find(char32_t code) {
    auto found = glyphs.find(code);
    if (found != glyphs.end()) return &found->second;
    // A glyph seen for the first time (Japanese text, say) joins the texture.
    if (!Render(code)) return code == '?' ? nullptr : Find('?');
    atlas->UnlockRect(0);
    return &glyphs[code];
}

int ID3DXFont::DrawTextA(ID3DXSprite* sprite, const char* text, int count, RECT* rect, DWORD format,
                         D3DCOLOR color) {
    if (text == nullptr || rect == nullptr) return 0;
    const char* end = text + (count < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(count));

    // First pass: line widths, for alignment and for the extent.
    int lines = 1;
    int widest = 0;
    int lineWidth = 0;
    for (const char* p = text; p < end;) {
        char32_t code = NextCodePoint(p, end);
        if (code == '\n') {
            ++lines;
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
        } else if (const Glyph* glyph = code == '\r' ? nullptr : Find(code)) {
            lineWidth += glyph->advance;
        }
    }
    widest = std::max(widest, lineWidth);
    int total = lines * lineHeight;
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    bool own = sprite == nullptr;
    if (own) {
        sprite = ownSprite;
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
    }
    auto lineStart = [&](const char* p) {
        int width = 0;
        while (p < end) {
            char32_t code = NextCodePoint(p, end);
            if (code == '\n') break;
            if (const Glyph* glyph = code == '\r' ? nullptr : Find(code)) width += glyph->advance;
        }
        int room = rect->right - rect->left - width;
        return rect->left + ((format & DT_RIGHT) ? room : (format & DT_CENTER) ? room / 2 : 0);
    };
    int x = lineStart(text);
    int baseline = rect->top + ascent;
    for (const char* p = text; p < end;) {
        char32_t code = NextCodePoint(p, end);
        if (code == '\n') {
            x = lineStart(p);
            baseline += lineHeight;
            continue;
        }
        const Glyph* glyph = code == '\r' ? nullptr : Find(code);
        if (glyph == nullptr) continue;
        if (glyph->cell.right > glyph->cell.left) {
            D3DXVECTOR3 at(static_cast<float>(x + glyph->left), static_cast<float>(baseline - glyph->top), 0);
            sprite->Draw(atlas, &glyph->cell, nullptr, &at, color);
        }
        x += glyph->advance;
    }
    if (own) sprite->End();
    return total;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT width, UINT, UINT, BOOL, DWORD, DWORD, DWORD,
                        DWORD, const char* faceName, ID3DXFont** font) {
    if (device == nullptr || font == nullptr) return D3DERR_INVALIDCALL;
    auto* created = new ID3DXFont();
    if (!created->Open(device, height, width, faceName != nullptr ? faceName : kFallbackFamilies[0])) {
        created->Release();
        *font = nullptr;
        return E_FAIL;
    }
    *font = created;
    return S_OK;
}
