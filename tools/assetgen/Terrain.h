#pragma once
// The three areas' ground (hills, a path, walls and border cliffs) and the three sky domes.
#include <string>

#include "MeshData.h"

// Square areas of kAreaSize units, centred on the origin.
constexpr float kAreaSize = 640.0f;
constexpr int kAreas = 3;
// 0 drizzle (the meadow and the title), 1 clearing after rain (the result), 2 storm at dusk (the
// hills), 3 steady rain (the village).
constexpr int kSkies = 4;

struct GroundPair {
    Mesh ground;     // drawn, with grass, path and rock materials
    Mesh collision;  // the same surface with one plain material, for ray tests
};

GroundPair MakeGround(int area);
// Height of area's ground at (x, z), as the mesh has it at its grid points.
float GroundHeight(int area, float x, float z);
Mesh MakeSky(int number);
// The weather file of a sky: its fog, rain and light, as the game reads them.
std::string SkyWeather(int number);
