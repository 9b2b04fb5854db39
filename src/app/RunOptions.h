#pragma once
// The command line: how to answer the full-screen question, where the data is, and the
// scripting, capture and recording options used by tests and bug reports.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RunOptions {
    std::optional<bool> fullScreen;  // unset: ask
    std::string dataDir;
    bool editor = false;
    std::optional<std::uint32_t> seed;
    std::string scriptPath;
    int frames = 0;  // 0: no limit
    bool noPace = false;
    std::vector<std::pair<int, std::string>> captures;
    std::vector<std::pair<int, std::string>> windowCaptures;
    std::vector<std::pair<int, std::string>> states;
    std::string recordPath;
    std::string statsPath;
    bool help = false;

    // False with a one-line reason on a bad option.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
