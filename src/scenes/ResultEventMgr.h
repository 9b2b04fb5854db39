#pragma once
#include <cstdint>

#include "scenes/EventMgrBase.h"

// Owns the result screen's current event, starting with the fade in from white.
class ResultEventMgr : public EventMgrBase {
public:
    static constexpr int kBegin = 4;
    static constexpr int kGatherLight = 5;
    static constexpr int kEnd = 7;

    ResultEventMgr();
    // 0 idle, 5 gathering, 7 the fade to the title; any other number only re-initialises.
    void ChangeEvent(int event) override;

    std::int32_t currentNumber;
};
