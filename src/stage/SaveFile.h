#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

// Replaces path with text so that a level is never lost: the text goes to a temporary file beside
// it, reaches the disk, and is renamed over path; the previous version stays as path + ".bak".
// On any failure the old file is left as it was, a message goes to messages and the result is false.
bool SaveFile(const std::string& path, std::string_view text, std::ostream& messages);
