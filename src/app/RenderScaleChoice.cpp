#include "app/RenderScaleChoice.h"

#include <algorithm>
#include <cstdio>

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
    justJudged = false;
    if (!automatic) return fixed;
    recent[counted++] = milliseconds;
    if (counted < kWindow) return Scale();
    counted = 0;
    justJudged = true;
    const int from = step;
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
    Explain(median, from);
    return Scale();
}

// One line of plain words (no commas: it goes in a CSV file).
void RenderScaleChoice::Explain(double median, int from) {
    const float now = kSteps[step];
    const int n = static_cast<int>(sizeof reason);
    int used = std::snprintf(reason, sizeof reason, "median %.1f ms at %g", median, kSteps[from]);
    used = std::min(std::max(used, 0), n - 1);
    char* rest = reason + used;
    const int left = n - used;
    // Over the budget the scale goes down; if it stays, it is already the smallest.
    if (step > from || median > budget) {
        if (Guess(median, from, step) > budget) {
            std::snprintf(rest, left, " over the %g ms budget: %g is the smallest scale", budget, now);
        } else {
            std::snprintf(rest, left, " over the %g ms budget: %g is the largest scale guessed within it (%.1f ms)",
                          budget, now, Guess(median, from, step));
        }
    } else if (step < from) {
        std::snprintf(rest, left, ": %g is guessed at %.1f ms; under %g ms (the headroom) it goes up a step", now,
                      Guess(median, from, step), kHeadroom * budget);
    } else if (step == 0) {
        std::snprintf(rest, left, " within the %g ms budget: full size", budget);
    } else {
        std::snprintf(rest, left, " within the %g ms budget: %g would take %.1f ms; over %g ms (the headroom) it stays",
                      budget, kSteps[step - 1], Guess(median, step, step - 1), kHeadroom * budget);
    }
}

double RenderScaleChoice::Guess(double milliseconds, int from, int to) {
    // The pixels go with the square of the scale; the rest of the frame does not, so the
    // guess errs on the slow side going up and on the fast side going down.
    double growth = kSteps[to] / kSteps[from];
    return milliseconds * growth * growth;
}
