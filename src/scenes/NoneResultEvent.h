#pragma once
#include "scenes/EventBase.h"

// The result screen's idle event: nothing happens in it.
class NoneResultEvent : public EventBase {
public:
    using EventBase::EventBase;
    void Update() override {}
    const char* Name() const override { return "NoneResultEvent"; }
};
