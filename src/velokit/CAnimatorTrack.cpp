/*
 * Applies a track's timed events to its enabled and finished flags, speed and weight. RunEvents
 * counts each delay down, and the negative part of a delay then serves as the time a blend has
 * been running. Events act in list order, so a later one overrides an earlier one on the same
 * value.
 */
#include "velokit/CAnimatorTrack.h"

namespace Velokit {

namespace {

// Moves a blend on; true once it has reached its target.
bool Blend(TrackEvent& event, double current, double& result, bool singlePrecision) {
    if (!event.started) {
        // Taken when the blend begins, not when it is queued, so a fade interrupted at 0.5 goes on
        // from 0.5.
        event.start = current;
        event.started = true;
    }
    // Delay 3 and duration 10 with steps of 1: after 8 steps delay is -5 and progress 0.5.
    double progress = event.duration == 0 ? 1.0 : -event.delay / event.duration;
    if (progress >= 1.0) {
        result = event.target;
        return true;
    }
    if (singlePrecision) {
        float p = static_cast<float>(progress);
        result = (1.0f - p) * static_cast<float>(event.start) + p * static_cast<float>(event.target);
    } else {
        result = static_cast<float>((1.0 - progress) * event.start + progress * event.target);
    }
    return false;
}

}  // namespace

void CAnimatorTrack::RunEvents(double dt) {
    for (std::size_t i = 0; i < events.size();) {
        TrackEvent& event = events[i];
        event.delay -= dt;
        bool done = false;
        if (event.delay <= 0) {
            switch (event.kind) {
            case TrackEvent::EnableEvent:
                enabled = event.enable;
                done = true;
                break;
            case TrackEvent::FinishEvent:
                finished = true;
                done = true;
                break;
            case TrackEvent::SpeedBlendEvent: done = Blend(event, speed, speed, false); break;
            case TrackEvent::WeightBlendEvent: {
                double value = weight;
                done = Blend(event, weight, value, true);
                weight = static_cast<float>(value);
                break;
            }
            }
        }
        if (done) {
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace Velokit
