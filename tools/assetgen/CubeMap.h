#pragma once
// The rainy sky the reflective ground and houses mirror: a DDS cube map of six faces,
// uncompressed 32-bit A8R8G8B8.
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> CubeMapBytes(int size);
