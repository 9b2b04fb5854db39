#pragma once
// Finds an installed face by family name, in any of the names it carries (MS P Gothic is also
// "ＭＳ Ｐゴシック"). On Linux fontconfig names its file (FontFinderPosix.cpp); on Windows GDI hands
// over the face's bytes, and the fonts shipped in the program's fonts folder count as installed
// (FontFinderWindows.cpp).
#include <string>
#include <vector>

struct FontFace {
    std::string path;                  // the file, or empty when bytes hold the face
    std::vector<unsigned char> bytes;  // the whole file, for a face the system handed over
    long index = 0;                    // the face within a font collection
};

// False when no installed face has this family name; the system's stand-in for another does not count.
bool FindFontFace(const char* family, FontFace& face);
