#pragma once
// Windows' wide calls take UTF-16; the game's text is UTF-8. Bytes that are not UTF-8 become
// U+FFFD rather than ending the text.
#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
