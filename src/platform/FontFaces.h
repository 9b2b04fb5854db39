#pragma once
// Glyphs from the fonts the system finds (FontFinder): the face asked for first, then faces that
// the dependency script puts on every machine and the Windows release brings (IPA P Gothic for
// Japanese, DejaVu Sans), then any face the system has for Japanese and any sans-serif face at
// all; with none of these, DejaVu Sans by its path. A glyph comes from the first face that has
// it, so that no text is left out for want of one font.
#include <string>
#include <vector>

#include "platform/FontFinder.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    const unsigned char* rows = nullptr;  // 8-bit coverage; valid until the next Render
    int left = 0;                         // from the pen to the bitmap's left edge
    int top = 0;                          // from the baseline up to its top edge
    int advance = 0;
};

// The next code point of UTF-8 text; a broken sequence gives U+FFFD and skips one byte.
char32_t NextCodePoint(const char*& p, const char* end);

class FontFaces {
public:
    FontFaces() = default;
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // Opens the faces, family first; false when not one face opens.
    bool Open(const char* family, bool bold);
    // Sizes the faces so that a line (ascent and descent) of the first is lineHeight pixels,
    // like GDI's cell height; a non-zero averageWidth squeezes or stretches the letters to it.
    void SetSize(int lineHeight, int averageWidth);
    // False when no face has the glyph and it cannot be drawn.
    bool Render(char32_t code, GlyphBitmap& out);
    bool Has(char32_t code) const;
    int Ascent() const { return ascent; }
    // The file of the first face: the one asked for when it was found.
    const std::string& MainFile() const;

private:
    struct Face {
        FT_FaceRec_* face;
        std::string file;                  // its path, or the names of a face read from memory
        std::vector<unsigned char> bytes;  // that memory, as long as the face lives
        bool embolden;                     // bold was asked for and the face has none of its own
    };
    void Add(FontFile file, bool bold);
    const Face* FaceFor(char32_t code) const;

    FT_LibraryRec_* library = nullptr;
    std::vector<Face> faces;
    int ascent = 0;
    long emboldenStrength = 0;
};
