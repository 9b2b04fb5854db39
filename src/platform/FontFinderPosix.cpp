#include <fontconfig/fontconfig.h>

#include "platform/FontFinder.h"

namespace {

bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

}  // namespace

bool FindFontFace(const char* family, FontFace& face) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    bool found = match != nullptr && HasFamily(match, family) &&
                 FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        face = FontFace{reinterpret_cast<const char*>(path), {}, index};
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}
