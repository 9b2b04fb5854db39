#pragma once
// How the editors save a stage file: where it goes, and what the designer is told. Every save,
// written or not, is reported on standard error with the full path and kept as one line of the
// editor's text.
#include <functional>
#include <iosfwd>
#include <string>

class EditorSave {
public:
    // Saves file, sending the reason of a failure to messages; false when nothing was replaced.
    using Writer = std::function<bool(const std::string& file, std::ostream& messages)>;

    // The file that a stage file the game reads from readPath is saved as.
    static std::string PathFor(const std::string& readPath);

    bool Save(const std::string& readPath, const Writer& write);

    // The last save's report for the screen, empty until the first save.
    const std::string& Line() const { return line; }
    bool LastFailed() const { return failed; }

private:
    std::string line;
    bool failed = false;
};
