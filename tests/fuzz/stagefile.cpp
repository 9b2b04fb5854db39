// The stage file reader against any text: both record kinds, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "stage/StageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ostringstream messages;
    StageFile::AreaRecords area = StageFile::ParseArea(text, "area", messages);
    std::vector<StageFile::ObjectRecord> objects = StageFile::ParseObjects(text, "objects", messages);
    // What was read must write out and read back as the same number of records.
    std::string written = StageFile::FormatArea(area.skies.empty() ? 0 : area.skies.back(), area.changers, area.entrances);
    StageFile::AreaRecords again = StageFile::ParseArea(written, "again", messages);
    if (again.changers.size() != area.changers.size() || again.entrances.size() != area.entrances.size()) __builtin_trap();
    if (StageFile::ParseObjects(StageFile::FormatObjects(objects), "again", messages).size() != objects.size()) {
        __builtin_trap();
    }
    return 0;
}
