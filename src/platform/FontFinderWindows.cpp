#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/FilePath.h"
#include "platform/FontFinder.h"
#include "platform/UserFolders.h"
#include "platform/WideText.h"

namespace {

std::filesystem::path ShippedFonts() {
    return PathFromUtf8(ProgramFolder()) / L"fonts";
}

// The fonts shipped beside the game join this process's fonts, once: GDI then finds them by
// name like any installed face.
void AddShippedFonts() {
    static const bool added = [] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(ShippedFonts(), error)) {
            AddFontResourceExW(entry.path().c_str(), FR_PRIVATE, nullptr);
        }
        return true;
    }();
    (void)added;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Whether the face carries this family name: its own, or one of the names in its name table
// (in any language: a Japanese face is asked for by its Japanese name too).
bool Named(FT_Face face, std::wstring_view family) {
    if (face->family_name != nullptr && SameName(WideFromUtf8(face->family_name), family)) return true;
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT ||
            (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)) {
            continue;
        }
        std::wstring text;  // UTF-16, big-endian in the table
        for (FT_UInt at = 0; at + 1 < name.string_len; at += 2) {
            text.push_back(static_cast<wchar_t>(name.string[at] << 8 | name.string[at + 1]));
        }
        if (SameName(text, family)) return true;
    }
    return false;
}

// The first face of bytes (a font file, or a collection of faces) that the rule accepts; -1
// when none does, as when GDI stood in another face for one it does not have.
long AcceptedFace(const std::vector<unsigned char>& bytes, const std::wstring& family, FontMatch rule) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return -1;
    long found = -1;
    for (long index = 0, count = 1; index < count && found < 0; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0) break;
        count = face->num_faces;
        bool accepted = rule == FontMatch::Any || (rule == FontMatch::SameFamily && Named(face, family)) ||
                        (rule == FontMatch::Japanese && FT_Get_Char_Index(face, U'あ') != 0);
        if (accepted) found = index;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return found;
}

// The whole file of the face GDI chooses for what is asked.
std::vector<unsigned char> ChosenFontFile(const LOGFONTW& wanted) {
    std::vector<unsigned char> bytes;
    HFONT font = CreateFontIndirectW(&wanted);
    HDC context = CreateCompatibleDC(nullptr);
    if (font != nullptr && context != nullptr) {
        HGDIOBJ previous = SelectObject(context, font);
        // A face from a collection (.ttc) comes with the whole collection, which FreeType reads.
        constexpr DWORD kCollection = 0x66637474;  // 'ttcf', as GDI reads a table tag
        DWORD table = kCollection;
        DWORD size = GetFontData(context, table, 0, nullptr, 0);
        if (size == GDI_ERROR) {
            table = 0;
            size = GetFontData(context, table, 0, nullptr, 0);
        }
        if (size != GDI_ERROR && size > 0) {
            bytes.resize(size);
            if (GetFontData(context, table, 0, bytes.data(), size) != size) bytes.clear();
        }
        SelectObject(context, previous);
    }
    if (context != nullptr) DeleteDC(context);
    if (font != nullptr) DeleteObject(font);
    return bytes;
}

}  // namespace

bool FindFont(const char* family, bool bold, FontMatch rule, FontFile& file) {
    AddShippedFonts();
    LOGFONTW wanted{};
    wanted.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    wanted.lfCharSet = rule == FontMatch::Japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    // A family is a face's name; a face for Japanese or any face is GDI's own choice of sans-serif.
    std::wstring name = rule == FontMatch::SameFamily ? WideFromUtf8(family) : L"";
    if (name.size() >= LF_FACESIZE) return false;
    name.copy(wanted.lfFaceName, name.size());
    if (rule != FontMatch::SameFamily) wanted.lfPitchAndFamily = FF_SWISS;
    std::vector<unsigned char> bytes = ChosenFontFile(wanted);
    long index = bytes.empty() ? -1 : AcceptedFace(bytes, name, rule);
    if (index < 0) return false;
    file = FontFile{"", std::move(bytes), index};
    return true;
}

// The shipped fonts themselves, read from their files (whose folder may have any name).
std::vector<FontFile> LastResortFonts() {
    std::vector<FontFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedFonts(), error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty()) files.push_back(FontFile{"", std::move(bytes), 0});
    }
    return files;
}
