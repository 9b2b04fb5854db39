#pragma once
// The game's icon, drawn at every size a desktop asks for: an open Skylid, sky blue with its
// warm rim, under the rain and a glow of sun, on a rain-blue tile.
#include <string>

// Writes DIR/hicolor/NxN/apps/drizzleborne.png for N from 16 to 512, and DIR/drizzleborne.ico
// of those up to 256 for Windows.
void WriteIcons(const std::string& dir);
