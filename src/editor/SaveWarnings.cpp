/*
 * Looks through the records of a stage file for things that would spoil play, and returns one
 * translated sentence for each. Nothing is corrected or refused here, and an empty list means that
 * nothing was found. For an area, the files of other areas may be read as well, to see whether its
 * changers arrive at an entrance that exists.
 */
#include "editor/SaveWarnings.h"

#include <algorithm>
#include <sstream>

#include "platform/Messages.h"
#include "stage/StageFolder.h"

namespace SaveWarnings {

namespace {

bool HasEntrance(const StageFile::AreaRecords& records, std::int32_t id) {
    return std::any_of(records.entrances.begin(), records.entrances.end(),
                       [&](const StageFile::EntranceRecord& entrance) { return entrance.id == id; });
}

}  // namespace

std::vector<std::string> ForObjects(const StageFile::ObjectRecords& objects) {
    std::vector<std::string> warnings;
    // Counted by kind name; none or one gives no warning.
    auto places = std::count_if(objects.objects.begin(), objects.objects.end(),
                                [](const StageFile::ObjectRecord& object) { return object.kind == "restPlace"; });
    if (places > 1) {
        warnings.push_back(TranslateFormat(
            "Warning: %s resting places; the tutorial wants one (each one starts the black rain as the boy leaves it)",
            {std::to_string(places)}));
    }
    return warnings;
}

std::vector<std::string> ForArea(std::int32_t area, const StageFile::AreaRecords& records) {
    std::vector<std::string> warnings;
    if (!HasEntrance(records, 0)) {
        warnings.push_back(TranslateFormat(
            "Warning: area %s has no entrance 0, where a play starts and where a changer leads unless told otherwise",
            {std::to_string(area)}));
    }
    for (std::size_t i = 0; i < records.changers.size(); ++i) {
        const StageFile::ChangerRecord& changer = records.changers[i];
        StageFile::AreaRecords there;
        // A changer that stays within its area is checked against the records given, without
        // reading a file.
        if (changer.destinationArea == area) {
            there = records;
        } else {
            std::ostringstream quiet;  // that file's own faults are told when it is edited
            // Read afresh for each changer that leads elsewhere, so two changers to the same area
            // read its file twice.
            there = StageFile::ReadArea(StageFolder::ReadPath(StageFile::AreaPath(changer.destinationArea)), quiet);
        }
        if (!HasEntrance(there, changer.destinationEntrance)) {
            // The changer is named by its place in the records, counted from 0.
            warnings.push_back(
                TranslateFormat("Warning: changer %s leads to area %s, entrance %s, which that area does not have",
                                {std::to_string(i), std::to_string(changer.destinationArea),
                                 std::to_string(changer.destinationEntrance)}));
        }
    }
    return warnings;
}

}  // namespace SaveWarnings
