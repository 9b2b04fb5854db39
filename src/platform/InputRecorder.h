#pragma once
// Writes the input of a run, frame by frame, in the script syntax, so that it can be
// replayed exactly with the same seed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/InputScript.h"

class InputRecorder {
public:
    void Record(int frame, const InputFrame& input, int wheelDelta);
    void RecordClose(int frame);
    bool Write(const std::string& path, std::uint32_t seed);

private:
    void Add(int frame, std::string text);

    int downSince[256] = {};
    bool mouseKnown = false;
    int mouseX = 0;
    int mouseY = 0;
    int lastFrame = 0;
    std::vector<std::pair<int, std::string>> lines;
};
