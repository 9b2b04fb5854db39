#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <filesystem>
#include <system_error>

#include "platform/FilePath.h"
#include "platform/FontFinder.h"
#include "platform/HostSystem.h"
#include "platform/WideText.h"

namespace {

// The fonts shipped beside the game join this process's fonts, once: GDI then finds them by
// name like any installed face.
void AddShippedFonts() {
    static const bool added = [] {
        std::filesystem::path folder = PathFromUtf8(HostSystem::ProgramPath()).parent_path() / L"fonts";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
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

// The face of bytes that carries the family name; -1 when none does (GDI's stand-in for a face
// it does not have).
long FaceNamed(const std::vector<unsigned char>& bytes, std::wstring_view family) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return -1;
    long found = -1;
    for (long index = 0, count = 1; index < count && found < 0; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0) break;
        count = face->num_faces;
        if (Named(face, family)) found = index;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return found;
}

}  // namespace

bool FindFontFace(const char* family, FontFace& face) {
    AddShippedFonts();
    std::wstring name = WideFromUtf8(family);
    LOGFONTW wanted{};
    if (name.empty() || name.size() >= LF_FACESIZE) return false;
    name.copy(wanted.lfFaceName, name.size());
    wanted.lfCharSet = DEFAULT_CHARSET;
    HFONT font = CreateFontIndirectW(&wanted);
    HDC context = CreateCompatibleDC(nullptr);
    if (font == nullptr || context == nullptr) {
        if (font != nullptr) DeleteObject(font);
        if (context != nullptr) DeleteDC(context);
        return false;
    }
    HGDIOBJ previous = SelectObject(context, font);
    // A face from a collection (.ttc) comes with the whole collection, which FreeType reads.
    constexpr DWORD kCollection = 0x66637474;  // 'ttcf', as GDI reads a table tag
    DWORD table = kCollection;
    DWORD size = GetFontData(context, table, 0, nullptr, 0);
    if (size == GDI_ERROR) {
        table = 0;
        size = GetFontData(context, table, 0, nullptr, 0);
    }
    std::vector<unsigned char> bytes;
    if (size != GDI_ERROR && size > 0) {
        bytes.resize(size);
        if (GetFontData(context, table, 0, bytes.data(), size) != size) bytes.clear();
    }
    SelectObject(context, previous);
    DeleteDC(context);
    DeleteObject(font);

    long index = bytes.empty() ? -1 : FaceNamed(bytes, name);
    if (index < 0) return false;
    face = FontFace{"", std::move(bytes), index};
    return true;
}
