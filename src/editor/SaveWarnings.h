#pragma once
// What makes a stage that can't work, told when its files are saved (the save still goes
// through: the designer may be half way).
#include <cstdint>
#include <string>
#include <vector>

#include "stage/StageFile.h"

namespace SaveWarnings {

// More than one resting place.
std::vector<std::string> ForObjects(const StageFile::ObjectRecords& objects);
// No entrance 0, or a changer to an entrance its area does not have (other areas as their
// files hold them now).
std::vector<std::string> ForArea(std::int32_t area, const StageFile::AreaRecords& records);

}  // namespace SaveWarnings
