#pragma once
// Sets text in a real font with FreeType onto a canvas.
#include <mutex>
#include <string>

#include "Canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class TextPainter {
public:
    // Throws std::runtime_error naming the font file when it cannot be opened.
    explicit TextPainter(const std::string& fontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Width in pixels of text (UTF-8) at a pixel size.
    int Measure(const std::string& text, int pixelSize);
    // Text with its baseline at y, starting at x.
    void Paint(Canvas& canvas, const std::string& text, int pixelSize, float x, float y, Rgba colour);

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    std::mutex busy;  // a FreeType face serves one thread at a time
};

// The fonts of fonts-dejavu-core, at their Debian paths.
std::string SerifBoldFont();
std::string SansBoldFont();
