#pragma once
// A hidden 1280x720 window with the game's device and default states, for the drawing
// benchmarks; everything goes again at the end of the benchmark's scope.
#include <benchmark/benchmark.h>

#include "app/GraphicsDevice.h"
#include "platform/Window.h"

class BenchDisplay {
public:
    explicit BenchDisplay(benchmark::State& state) : window(Window::Create("bench", 1280, 720)) {
        GraphicsDevice& graphics = GraphicsDevice::Instance();
        if (window == nullptr || !graphics.Initialize(window, 1280, 720, false)) {
            state.SkipWithError("no display");
            return;
        }
        graphics.SetDefaultStates();
        ready = true;
    }
    ~BenchDisplay() {
        if (ready) GraphicsDevice::Instance().Release();
        delete window;
        Window::ShutdownDisplay();
    }
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

    bool Ready() const { return ready; }

private:
    Window* window;
    bool ready = false;
};

// Frame time over 16 ms: below 1 fits the frame loop.
inline void ReportBudgetShare(benchmark::State& state) {
    state.counters["budget_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 16e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
