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
        step = std::min(step + 1, kStepCount - 1);
    } else if (step > 0) {
        // The pixels grow with the square of the scale; the rest of the frame does not, so
        // this guess errs on the slow side.
        double growth = kSteps[step - 1] / kSteps[step];
        if (median * growth * growth < kHeadroom * budget) --step;
    }
    return Scale();
}
