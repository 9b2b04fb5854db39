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
    bool headless = false;
    std::vector<std::pair<int, std::string>> captures;
    std::vector<std::pair<int, std::string>> windowCaptures;
    std::vector<std::pair<int, std::string>> states;
    std::string recordPath;
    std::string statsPath;
    std::string digestPath;
    std::string stateLogPath;
    // --render-scale: the 3-D scene's share of the picture's size, or "auto".
    std::optional<float> renderScale;
    bool renderScaleAuto = false;
    // --steering and --no-hints for this run; unset: the settings' choice.
    std::optional<bool> cameraRelativeSteering;
    std::optional<bool> hints;
    std::string language;  // empty: the settings' choice
    bool help = false;
    bool version = false;

    // The scale the scene keeps, or none when the game chooses it from its frame times: it
    // does so in play unless the player's setting fixes it, while scripted, captured and
    // unpaced runs keep the full size unless the command line says otherwise, so that their
    // pictures stay the same from machine to machine.
    std::optional<float> FixedRenderScale(std::optional<float> setting = std::nullopt) const;

    // False with a one-line reason on a bad option.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
