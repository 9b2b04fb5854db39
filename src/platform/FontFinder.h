#pragma once
// Finds installed faces for FontFaces: on Linux fontconfig names their files
// (FontFinderPosix.cpp); on Windows GDI hands over their bytes, and the fonts shipped in the
// program's fonts folder count as installed (FontFinderWindows.cpp).
#include <string>
#include <vector>

struct FontFile {
    std::string path;                  // the file, or empty when bytes hold the face
    std::vector<unsigned char> bytes;  // the whole file, for a face the system handed over
    long index = 0;                    // the face within a font collection
};

// What a match must be to count: the family asked for (in any of the names it carries, as MS P
// Gothic is also "ＭＳ Ｐゴシック"), a face with Japanese, or any face at all.
enum class FontMatch { SameFamily, Japanese, Any };

// The system's best face for a family (or for Japanese text), when it is one the rule accepts.
bool FindFont(const char* family, bool bold, FontMatch rule, FontFile& file);
// The faces opened by their files when the system finds none at all.
std::vector<FontFile> LastResortFonts();
