#pragma once
// PNG files of RGBA pixels, rows top-down.
#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// False for a missing, truncated or corrupt file.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
