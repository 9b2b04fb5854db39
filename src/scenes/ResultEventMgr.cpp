/*
 * Builds each event by its number and swaps it in for the current one. The first is made in the
 * constructor but initialised later, by Result::Initialize.
 */
#include "scenes/ResultEventMgr.h"

#include "app/ZeroFilled.h"
#include "scenes/NoneResultEvent.h"
#include "scenes/ResultBeginEvent.h"
#include "scenes/ResultEndEvent.h"
#include "scenes/ResultGatherLightEvent.h"

ResultEventMgr::ResultEventMgr() : currentNumber(kBegin) {
    current = CreateZeroFilled<ResultBeginEvent>(this, 0);
}

void ResultEventMgr::ChangeEvent(int event) {
    // Read before Replace, so that the next event carries on the old one's request.
    int request = current->SceneRequest();
    EventBase* next = nullptr;
    switch (event) {
    case 0: next = CreateZeroFilled<NoneResultEvent>(this, request); break;
    case kGatherLight: next = CreateZeroFilled<ResultGatherLightEvent>(this, request); break;
    case kEnd: next = CreateZeroFilled<ResultEndEvent>(this, request); break;
    default: break;
    }
    if (next != nullptr) currentNumber = event;
    Replace(next);
}
