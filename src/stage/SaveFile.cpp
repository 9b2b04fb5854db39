#include "stage/SaveFile.h"

#include <ostream>

#include "platform/FileReplacer.h"

bool SaveFile(const std::string& path, std::string_view text, std::ostream& messages) {
    FileReplacer replacement(path);
    auto fail = [&](const char* step) {
        messages << "Could not save " << path << " (" << step << ": " << replacement.Error()
                 << "); the previous file is unchanged\n";
        return false;
    };
    if (!replacement.Create()) return fail("creating a temporary file");
    if (!replacement.Write(text)) return fail("writing");
    if (!replacement.KeepBackup(path + ".bak")) return fail("keeping the backup");
    if (!replacement.Commit()) return fail("replacing the file");
    return true;
}
