// The stage file reader against any text: both record kinds, never a crash. What it reads
// writes out and reads back the same, skipped lines and all, so that saves lose nothing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "stage/StageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ostringstream messages;
    StageFile::AreaRecords area = StageFile::ParseArea(text, "area", messages);
    StageFile::ObjectRecords objects =
        StageFile::ParseObjects(text, "objects", messages, [](std::string_view kind) { return kind.size() % 2 == 0; });
    // Written once, each file is the text of what was read; written again, the same text.
    std::string areaText = StageFile::FormatArea(area);
    StageFile::AreaRecords again = StageFile::ParseArea(areaText, "again", messages);
    if (again.changers.size() != area.changers.size() || again.entrances.size() != area.entrances.size() ||
        again.lines.kept != area.lines.kept || StageFile::FormatArea(again) != areaText) {
        __builtin_trap();
    }
    std::string objectsText = StageFile::FormatObjects(objects);
    StageFile::ObjectRecords read = StageFile::ParseObjects(objectsText, "again", messages);
    if (read.objects.size() != objects.objects.size() || read.lines.kept != objects.lines.kept ||
        StageFile::FormatObjects(read) != objectsText) {
        __builtin_trap();
    }
    return 0;
}
