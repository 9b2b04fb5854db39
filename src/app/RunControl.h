#pragma once
// What a run does besides playing: input from a script or into a recording, state files
// and captures at given frames, and an end after a number of frames.
#include <cstdio>
#include <string>

#include "app/FrameStats.h"
#include "app/RunOptions.h"
#include "platform/InputRecorder.h"
#include "platform/Win32.h"

class RunControl {
public:
    explicit RunControl(const RunOptions& options);
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Before frame N's messages are pumped.
    void BeginFrame(int frame, HWND window);
    // When the frame's own time starts, after the messages.
    void FrameStarted() { stats.FrameStarted(); }
    void AfterSample(int frame);
    void AfterUpdate(int frame);
    void AfterDraw(int frame);
    // sceneScale: the share of the picture's size the frame's scene was drawn at.
    void AfterPresent(int frame, float sceneScale);
    // True when the run ends after this frame.
    bool IsLastFrame(int frame) const { return options.frames > 0 && frame >= options.frames; }
    bool Paced() const { return !options.noPace; }
    void OnClose(int frame);
    void Finish();

private:
    // A file written a line a frame; null, after saying so, when it cannot be opened.
    static std::FILE* OpenLog(const std::string& path, const char* failure);

    RunOptions options;
    InputRecorder recorder;
    FrameStats stats;
    std::FILE* digests = nullptr;
    std::FILE* stateLog = nullptr;
};
