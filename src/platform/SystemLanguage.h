#pragma once
// The languages the player's system asks for, most wanted first, as two-letter codes ("ja",
// "en"). On Linux they come from the locale variables (SystemLanguagePosix.cpp); on Windows from
// the display languages of the player's settings (SystemLanguageWindows.cpp).
#include <string>
#include <vector>

std::vector<std::string> SystemLanguages();
// The language part of a locale name: "ja" for "ja_JP.UTF-8"; empty for "C" and "POSIX".
std::string LanguageOfLocale(const std::string& locale);
