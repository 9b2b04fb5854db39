#pragma once
// Every mesh the game loads, by its path under Resources.
#include <functional>
#include <string>
#include <vector>

#include "MeshData.h"

struct MeshEntry {
    std::string path;  // e.g. "Mesh/House/House.x"
    std::function<Mesh()> make;
};

std::vector<MeshEntry> StaticMeshes();
constexpr const char* kBoyPath = "Mesh/Boy/Boy.xed.x";
