#pragma once
// Writes every data file under a Resources folder.
#include <string>

void GenerateResources(const std::string& outDir);
