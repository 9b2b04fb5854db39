#pragma once
// D3DX's font on FreeType: the face is found by fontconfig, with fallbacks so that no text goes
// missing (see FontFaces); glyphs are kept in one texture and drawn through a sprite batch.
// Text is UTF-8.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/D3DXSprite.h"
#include "platform/FontFaces.h"

constexpr DWORD DT_LEFT = 0x0;
constexpr DWORD DT_TOP = 0x0;
constexpr DWORD DT_CENTER = 0x1;
constexpr DWORD DT_RIGHT = 0x2;
constexpr DWORD DT_NOCLIP = 0x100;
constexpr DWORD DT_CALCRECT = 0x400;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FF_DONTCARE = 0;
constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_SEMIBOLD = 600;
constexpr UINT FW_BOLD = 700;

class ID3DXFont : public ComObject {
public:
    ~ID3DXFont() override;

    // Lines break at '\n'; text is never clipped to rect. With DT_CALCRECT nothing is drawn and
    // rect gets the text's extent. Returns the height of the text. A null sprite draws in a batch
    // of the font's own.
    int DrawTextA(ID3DXSprite* sprite, const char* text, int count, RECT* rect, DWORD format, D3DCOLOR color);
    HRESULT OnLostDevice() { return S_OK; }

    // Not D3DX: the font file fontconfig chose first (the asked face's when it was found).
    const std::string& FacePath() const { return faces != nullptr ? faces->MainFile() : noFace; }

    struct Glyph {
        RECT cell;    // in the glyph texture; empty for blanks
        int left;     // from the pen to the cell's left edge
        int top;      // from the baseline up to the cell's top edge
        int advance;
    };

private:
    friend HRESULT D3DXCreateFontA(IDirect3DDevice9*, int, UINT, UINT, UINT, BOOL, DWORD, DWORD, DWORD, DWORD,
                                   const char*, ID3DXFont**);
    ID3DXFont() = default;
    bool Open(IDirect3DDevice9* device, int height, UINT width, bool bold, const char* faceName);
    const Glyph* Find(char32_t code);
    bool Render(char32_t code);

    std::unique_ptr<FontFaces> faces;
    std::string noFace;
    IDirect3DTexture9* atlas = nullptr;
    ID3DXSprite* ownSprite = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs;
    int lineHeight = 0;
    int ascent = 0;
    int atlasSize = 0;
    int penX = 0;  // where the next glyph goes in the texture
    int penY = 0;
    int rowHeight = 0;
};

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        const char* faceName, ID3DXFont** font);
