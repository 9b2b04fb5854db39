#pragma once
// A hash of the exact bits of the game's state after an update: every object's id, sphere,
// life, count, world matrix and fade, the camera, the random source and the game's counters. Two
// runs of one script agree on it frame by frame, on any machine, or they have parted.
#include <cstdint>
#include <string>

std::uint64_t StateDigest();
// Sixteen lower-case hex digits.
std::string DigestText(std::uint64_t digest);
