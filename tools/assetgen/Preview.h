#pragma once
// Pictures for reviewing the generated data without the game: a contact sheet of every
// texture, every mesh lit, the boy in each animation set, the Skylid unfolding and the areas.
#include <string>

void WritePreview(const std::string& dir);
