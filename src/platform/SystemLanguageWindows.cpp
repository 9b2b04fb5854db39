#include <windows.h>

#include <cwchar>

#include "platform/SystemLanguage.h"
#include "platform/WideText.h"

// The player's display languages as Windows lists them ("ja-JP", then "en-US"), most wanted first.
std::vector<std::string> SystemLanguages() {
    std::vector<std::string> languages;
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return languages;
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return languages;
    // One name after another, each ended by a null, the list by another.
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
        std::string language = LanguageOfLocale(Utf8FromWide(name));
        if (!language.empty()) languages.push_back(language);
    }
    return languages;
}
