/*
 * Writes one CSV row for each presented frame out of time points marked along the way, so
 * FrameStarted, Updated, Drawn and PresentStarted must have run in that frame before Presented.
 */
#include "app/FrameStats.h"

#include <ctime>

#include "platform/FilePath.h"

FrameStats::~FrameStats() {
    if (file != nullptr) std::fclose(file);
}

bool FrameStats::Open(const std::string& path) {
    file = OpenFile(path, "w");
    if (file == nullptr) return false;
    std::fprintf(file, "%s\n", kHeader);
    return true;
}

double FrameStats::ThreadCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Both parts become milliseconds: 1 s and 500000 ns give 1000 + 0.5 = 1000.5.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FrameStats::Presented(int frame, int scene, int area, float scale, int draws, const char* scaleNote) {
    if (file == nullptr) return;
    Clock::time_point end = Now();
    std::fprintf(file, "%d,%d,%d,%.3f,%.3f,%.3f,%.3f,%.3g,%.3f,%d,%s\n", frame, scene, area, Milliseconds(start, updated),
                 Milliseconds(updated, drawn), Milliseconds(presenting, end), Milliseconds(start, end), scale,
                 drawnCpu - startCpu, draws, scaleNote);
}
