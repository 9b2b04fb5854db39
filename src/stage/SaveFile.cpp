/*
 * Runs the steps of a save in order and stops at the first that fails, naming that step and its
 * error in the message.
 */
#include "stage/SaveFile.h"

#include <ostream>

#include "platform/FileReplacer.h"
#include "platform/Messages.h"

bool SaveFile(const std::string& path, std::string_view text, std::ostream& messages) {
    FileReplacer replacement(path);
    auto fail = [&](const char* step) {
        messages << TranslateFormat("Could not save %s (%s: %s); the previous file is unchanged",
                                    {path, Translate(step), replacement.Error()})
                 << "\n";
        return false;
    };
    if (!replacement.Create()) return fail(ToTranslate("creating a temporary file"));
    if (!replacement.Write(text)) return fail(ToTranslate("writing"));
    // Has to come before Commit, which puts the new text in place of the version the backup is to
    // keep.
    if (!replacement.KeepBackup(path + ".bak")) return fail(ToTranslate("keeping the backup"));
    if (!replacement.Commit()) return fail(ToTranslate("replacing the file"));
    return true;
}
