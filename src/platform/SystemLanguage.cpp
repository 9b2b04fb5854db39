/*
 * Keeps the leading letters of a locale name in lower case: "pt_BR" and "PT-br" both give "pt",
 * "C.UTF-8" gives an empty string.
 */
#include "platform/SystemLanguage.h"

#include <cctype>

std::string LanguageOfLocale(const std::string& locale) {
    std::size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    std::string language = locale.substr(0, end);
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (language == "c" || language == "posix") return "";
    return language;
}
