/*
 * Draws UTF-8 text from a single glyph texture that is filled as characters turn up.
 * D3DXCreateFontA makes the font through Open, which creates the texture and the font's own sprite
 * and renders printable ASCII. DrawTextA measures the text and then draws it; both passes get
 * glyphs from Find, which calls Render for a character it has not met. Render packs glyphs left to
 * right in rows at penX and penY, and nothing is ever evicted. It leaves the texture locked, so
 * its callers unlock it before drawing.
 */
#include "platform/D3DXFont.h"

#include <algorithm>
#include <cstdlib>

#include "platform/D3DXTexture.h"
#include "platform/Messages.h"

// Either pointer may still be null here, when Open failed partway.
ID3DXFont::~ID3DXFont() {
    if (ownSprite != nullptr) ownSprite->Release();
    if (atlas != nullptr) atlas->Release();
}

// Only the size of height counts: -12 and 12 both give lines of 12, and 0 is raised to 1. False
// means the texture or the sprite could not be made; a missing font still counts as success.
bool ID3DXFont::Open(IDirect3DDevice9* device, int height, UINT width, bool bold, const char* faceName) {
    // Room for the ASCII set and a few hundred more glyphs of this size.
    atlasSize = std::abs(height) > 28 ? 1024 : 512;
    UINT size = static_cast<UINT>(atlasSize);
    if (FAILED(D3DXCreateTexture(device, size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &atlas)) ||
        FAILED(D3DXCreateSprite(device, &ownSprite))) {
        return false;
    }
    // Like GDI, a positive height is the whole cell (ascent plus descent), not the em.
    lineHeight = std::max(1, std::abs(height));
    faces = std::make_unique<FontFaces>();
    if (!faces->Open(faceName, bold)) {
        // Only a machine without a single font comes here; the game goes on without its text.
        ReportLine(TranslateFormat("No font at all for \"%s\"; text is left out", {faceName}));
        return true;
    }
    faces->SetSize(lineHeight, static_cast<int>(width));
    ascent = faces->Ascent();
    // Printable ASCII up front, so the usual text never renders glyphs while drawing.
    for (char32_t code = 0x20; code < 0x7F; ++code) Render(code);
    // One unlock covers the whole run of glyphs above.
    atlas->UnlockRect(0);
    return true;
}

// False when the faces give no bitmap or the texture has no room. Nothing is then stored in
// glyphs, so the same character is tried again at its next use.
bool ID3DXFont::Render(char32_t code) {
    GlyphBitmap bitmap;
    if (!faces->Render(code, bitmap)) return false;
    int w = bitmap.width;
    int h = bitmap.height;
    // A glyph needs its width plus one empty texel, which keeps neighbours apart when the texture
    // is filtered. In a 512 texture with penX at 505, a glyph 8 wide needs 514 and so starts the
    // next row, below the tallest glyph of this one.
    if (penX + w + 1 > atlasSize) {
        penX = 0;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    if (w + 1 > atlasSize || penY + h + 1 > atlasSize) return false;  // the texture is full
    D3DLOCKED_RECT locked;
    atlas->LockRect(0, &locked, nullptr, 0);
    auto* texels = static_cast<std::uint32_t*>(locked.pBits);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bitmap.rows + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < w; ++x) {
            // White with the coverage in alpha, so the colour given to the sprite tints it:
            // coverage 0x80 becomes 0x80FFFFFF.
            texels[static_cast<std::size_t>(penY + y) * atlasSize + penX + x] = std::uint32_t{row[x]} << 24 | 0xFFFFFFu;
        }
    }
    glyphs[code] = Glyph{RECT{penX, penY, penX + w, penY + h}, bitmap.left, bitmap.top, bitmap.advance};
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
}

// The pointer stays good while more glyphs are added, since an unordered_map does not move its
// elements. A character that cannot be rendered is shown as '?'; null comes back only if that
// fails too, which also ends the recursion.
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
    // A negative count means the text runs to its NUL.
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
    // Empty text still counts as one line, and a trailing '\n' adds another.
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
        // Skipping '\r' here and in both measuring loops keeps the widths equal to what is drawn,
        // so "\r\n" acts as one break.
        const Glyph* glyph = code == '\r' ? nullptr : Find(code);
        if (glyph == nullptr) continue;
        if (glyph->cell.right > glyph->cell.left) {
            // y grows downwards while top counts upwards: a baseline of 20 and a top of 9 put the
            // cell at 11.
            D3DXVECTOR3 at(static_cast<float>(x + glyph->left), static_cast<float>(baseline - glyph->top), 0);
            sprite->Draw(atlas, &glyph->cell, nullptr, &at, color);
        }
        x += glyph->advance;
    }
    if (own) sprite->End();
    return total;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT width, UINT weight, UINT, BOOL, DWORD, DWORD, DWORD,
                        DWORD, const char* faceName, ID3DXFont** font) {
    if (device == nullptr || font == nullptr) return D3DERR_INVALIDCALL;
    auto* created = new ID3DXFont();
    // Weights from 600 up ask for a bold face, anything lower for a regular one. The unnamed
    // parameters have no effect.
    if (!created->Open(device, height, width, weight >= FW_SEMIBOLD, faceName != nullptr ? faceName : "sans-serif")) {
        created->Release();
        *font = nullptr;
        return E_FAIL;
    }
    *font = created;
    return S_OK;
}
