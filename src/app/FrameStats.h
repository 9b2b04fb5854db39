#pragma once
// Where each frame's time goes, one CSV line per frame, for --stats: the update, the draw
// calls, the wait for the picture and the whole frame, in milliseconds, the scale the
// frame's scene was drawn at, the processor time the game's own thread spent on the update
// and the draw calls, the draws handed to the GPU, and, where the game chooses the scale, on
// each frame that ends a window of frames judged for it, why the frames after it take the
// scale they do. The pacing sleep is not part of any of them.
#include <chrono>
#include <cstdio>
#include <string>

class FrameStats {
public:
    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Creates the file and writes the header; false when it cannot be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return file != nullptr; }

    void FrameStarted() {
        start = Now();
        startCpu = ThreadCpu();
    }
    void Updated() { updated = Now(); }
    // The processor time is read inside the clock's stretch, so it can't outrun it by the reads.
    void Drawn() {
        drawnCpu = ThreadCpu();
        drawn = Now();
    }
    // Captures and state files are written between the draw and the present; their time counts
    // only towards the whole frame.
    void PresentStarted() { presenting = Now(); }
    // scale: the share of the picture's size the frame's scene was drawn at; draws: those the
    // frame handed to the GPU; scaleNote: text without commas, or empty.
    void Presented(int frame, int scene, int area, float scale, int draws, const char* scaleNote);

    static constexpr const char* kHeader =
        "frame,scene,area,update_ms,draw_ms,present_ms,frame_ms,scale,cpu_ms,draws,scale_note";

private:
    using Clock = std::chrono::steady_clock;
    static Clock::time_point Now() { return Clock::now(); }
    static double Milliseconds(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }

    // The draw calls may wait for a driver thread that is behind: that wait is time, not work of ours.
    static double ThreadCpu();

    std::FILE* file = nullptr;
    Clock::time_point start, updated, drawn, presenting;
    double startCpu = 0;
    double drawnCpu = 0;
};
