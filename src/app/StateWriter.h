#pragma once
#include <string>

// The game's state as one JSON object, for tests to assert on.
std::string DescribeState(int frame);
bool WriteStateFile(const std::string& path, int frame);
