#pragma once
// One animation set playing at its own speed and weight, with timed changes to come.
#include <memory>
#include <vector>

#include "velokit/CAnimationSet.h"

namespace Velokit {

struct TrackEvent {
    enum Kind { EnableEvent = 0, SpeedBlendEvent = 2, WeightBlendEvent = 3, FinishEvent = 4 };
    Kind kind;
    double delay;  // counted down by the time step; the event acts once it is used up
    bool enable = false;  // EnableEvent
    double duration = 0;  // the blends
    double target = 0;
    double start = 0;
    bool started = false;
};

class CAnimatorTrack {
public:
    // Counts the events down by dt and applies those that are due.
    void RunEvents(double dt);

    std::shared_ptr<CAnimationSet> animationSet;
    int setIndex = 0;
    float weight = 0;
    double speed = 0;
    double position = 0;  // in ticks
    bool loop = false;
    bool enabled = false;
    bool finished = false;  // to be taken off the list
    std::vector<TrackEvent> events;
};

}  // namespace Velokit
