/*
 * Collects the lines the editor shows the designer, and sends problems to standard error as well.
 */
#include "editor/EditReport.h"

#include <iostream>

void EditReport::Add(const std::string& text, bool problem) {
    lines.push_back({text, problem});
}

void EditReport::Warn(const std::string& text) {
    std::cerr << "drizzleborne: " << text << "\n";
    Add(text, true);
}

// Empty lines are skipped, and a last line without a break still counts.
void EditReport::WarnEach(const std::string& messages) {
    for (std::size_t start = 0; start < messages.size();) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        if (end > start) Warn(messages.substr(start, end - start));
        start = end + 1;
    }
}
