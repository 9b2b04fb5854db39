/*
 * Asks fontconfig for the font closest to a request and accepts it only if it passes the caller's
 * rule. The check is needed because fontconfig answers with a substitute when the family is not
 * installed. An accepted match is handed back as a path and an index, with no bytes.
 */
#include <fontconfig/fontconfig.h>

#include "platform/FontFinder.h"

namespace {

bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    // A font can carry several family names, often in different languages, so each is compared.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

bool SpeaksJapanese(FcPattern* font) {
    FcLangSet* languages = nullptr;
    // A match that differs only in territory still counts as Japanese.
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

}  // namespace

bool FindFont(const char* family, bool bold, FontMatch rule, FontFile& file) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (rule == FontMatch::Japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: they apply the configured aliases and
    // fill in the properties left open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    bool accepted = match != nullptr && (rule == FontMatch::Any || (rule == FontMatch::Japanese && SpeaksJapanese(match)) ||
                                         (rule == FontMatch::SameFamily && HasFamily(match, family)));
    accepted = accepted && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (accepted) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The path belongs to match, so it is copied into file before match is destroyed.
        file = FontFile{reinterpret_cast<const char*>(path), {}, index};
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return accepted;
}

// When fontconfig finds nothing (no configuration, or no fonts it knows of), the face the
// dependency script installs is opened by its path.
std::vector<FontFile> LastResortFonts() {
    return {FontFile{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", {}, 0}};
}
