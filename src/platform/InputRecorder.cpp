/*
 * Turns the input state of each frame into script lines that InputScript can parse. Keys become
 * hold ranges, written once the key is released or at the end of the run, while the mouse and
 * wheel give lines when they change or turn. Record is called once per frame with rising numbers,
 * and Write comes last.
 */
#include "platform/InputRecorder.h"

#include <algorithm>
#include <fstream>

#include "platform/FilePath.h"
#include "platform/VirtualKeys.h"

void InputRecorder::Add(int frame, std::string text) {
    lines.emplace_back(frame, std::move(text));
}

static std::string HoldLine(int first, int last, std::string_view name) {
    std::string frames = std::to_string(first);
    if (last != first) {
        frames += "-" + std::to_string(last);
    }
    return frames + " hold " + std::string(name);
}

void InputRecorder::Record(int frame, const InputFrame& input, int wheelDelta) {
    lastFrame = frame;
    for (int vk = 0; vk < 256; ++vk) {
        std::string_view name = VirtualKeyName(vk);
        if (name.empty()) {
            continue;
        }
        bool down = (input.keys[vk] & 0x80) != 0;
        // 0 in downSince means the key is up, so frames have to count from 1, as the script syntax
        // does too.
        if (down && downSince[vk] == 0) {
            downSince[vk] = frame;
        } else if (!down && downSince[vk] != 0) {
            // The key was last down in the frame before: pressed at 5 and up at 8 gives "5-7
            // hold".
            Add(downSince[vk], HoldLine(downSince[vk], frame - 1, name));
            downSince[vk] = 0;
        }
    }
    // The script keeps the cursor where the last line put it, so frames without movement need no
    // line.
    if (!mouseKnown || input.mouseX != mouseX || input.mouseY != mouseY) {
        mouseKnown = true;
        mouseX = input.mouseX;
        mouseY = input.mouseY;
        Add(frame, std::to_string(frame) + " mouse " + std::to_string(mouseX) + " " + std::to_string(mouseY));
    }
    if (wheelDelta != 0) {
        Add(frame, std::to_string(frame) + " wheel " + std::to_string(wheelDelta));
    }
}

void InputRecorder::RecordClose(int frame) {
    Add(frame, std::to_string(frame) + " close");
}

bool InputRecorder::Write(const std::string& path, std::uint32_t seed) {
    // Keys still down at the end have no release to close their range, so they end at the last
    // recorded frame.
    for (int vk = 0; vk < 256; ++vk) {
        if (downSince[vk] != 0) {
            Add(downSince[vk], HoldLine(downSince[vk], lastFrame, VirtualKeyName(vk)));
            downSince[vk] = 0;
        }
    }
    // Hold lines are added at release but filed under their first frame. The stable sort puts them
    // in place and keeps the order within a frame.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ofstream out(PathFromUtf8(path), std::ios::trunc);
    out << "# recorded input; replay with --script " << path << " --seed " << seed << "\n";
    out << "# seed " << seed << "\n";
    for (const auto& line : lines) {
        out << line.second << "\n";
    }
    out.flush();
    return static_cast<bool>(out);
}
