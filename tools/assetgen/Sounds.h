#pragma once
// The 26 sound effects (mono) and 4 pieces of music (stereo, looping), by file name.
#include <string>
#include <vector>

#include "Synth.h"

// In the order the sound manager loads them.
std::vector<std::string> EffectNames();
std::vector<std::string> MusicNames();
Sound MakeEffect(const std::string& name);
Sound MakeMusic(const std::string& name);
