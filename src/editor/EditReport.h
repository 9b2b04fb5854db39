#pragma once
// What the editor tells the designer under its text: the last save and its warnings, and what
// the reader found wrong in the files it read.
#include <string>
#include <vector>

class EditReport {
public:
    struct Line {
        std::string text;
        bool problem;
    };

    void Clear() { lines.clear(); }
    // On screen only (a save says where it went on standard error itself).
    void Add(const std::string& text, bool problem);
    // A problem, on screen and on standard error.
    void Warn(const std::string& text);
    // Each line a problem: the reader's messages.
    void WarnEach(const std::string& messages);

    const std::vector<Line>& Lines() const { return lines; }

private:
    std::vector<Line> lines;
};
