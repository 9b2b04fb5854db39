#pragma once
// File names are UTF-8 strings in the game. On Windows a std::filesystem::path made from a
// plain string reads it in the ANSI code page, and a file stream opened by one does too, so
// a name like "Jürgen" would not be found: paths are made from and turned back into UTF-8 here.
#include <filesystem>
#include <string>
#include <string_view>

#include <cstdio>

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);
// std::fopen for a UTF-8 name.
std::FILE* OpenFile(const std::string& utf8, const char* mode);
