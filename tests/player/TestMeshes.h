#pragma once
// Small .x meshes for the boy's test stage, written where a test wants them.
#include <string>

namespace player_test {

// A flat floor at y = 0 reaching `half` from the origin each way, fenced by walls `wallHeight` high.
std::string RoomMesh(float half, float wallHeight);
// A closed box from (-half, 0, -half) to (half, height, half): a house with a flat roof.
std::string BoxMesh(float half, float height);
// A roof on four thin posts, open on every side.
std::string ShelterMesh(float half, float height);
// Writes text to a file under the test's scratch folder and returns its path.
std::string WriteScratch(const std::string& name, const std::string& text);

}  // namespace player_test
