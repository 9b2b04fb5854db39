#include "app/RenderScaleChoice.h"

#include <algorithm>

RenderScaleChoice::RenderScaleChoice(double budgetMilliseconds) : budget(budgetMilliseconds) {}

void RenderScaleChoice::Fix(float scale) {
    automatic = false;
    fixed = scale;
}

void RenderScaleChoice::Automatic() {
    automatic = true;
    step = 0;
    counted = 0;
}

float RenderScaleChoice::FrameTook(double milliseconds) {
    if (!automatic) return fixed;
    recent[counted++] = milliseconds;
    if (counted < kWindow) return Scale();
    counted = 0;
    double sorted[kWindow];
    std::copy(recent, recent + kWindow, sorted);
    std::nth_element(sorted, sorted + kWindow / 2, sorted + kWindow);
    double median = sorted[kWindow / 2];
    if (median > budget) {
        // Far over the budget it goes down as far as the guess says at once, so that a slow
        // machine is not played slowly for several seconds; at least one step.
        int down = std::min(step + 1, kStepCount - 1);
        while (down < kStepCount - 1 && Guess(median, step, down) > budget) ++down;
        step = down;
    } else if (step > 0 && Guess(median, step, step - 1) < kHeadroom * budget) {
        --step;
    }
    return Scale();
}

double RenderScaleChoice::Guess(double milliseconds, int from, int to) {
    // The pixels go with the square of the scale; the rest of the frame does not, so the
    // guess errs on the slow side going up and on the fast side going down.
    double growth = kSteps[to] / kSteps[from];
    return milliseconds * growth * growth;
}
