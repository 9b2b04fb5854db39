#pragma once
#include "scenes/EventBase.h"
#include "scenes/EventTask.h"
#include "scenes/IEventChanger.h"

// Owns a scene's one current event and forwards the scene's calls to it.
class EventMgrBase : public EventTask, public IEventChanger {
public:
    EventMgrBase() = default;
    ~EventMgrBase() override { delete current; }
    EventMgrBase(const EventMgrBase&) = delete;
    EventMgrBase& operator=(const EventMgrBase&) = delete;

    void Initialize() override { current->Initialize(); }
    void Update() override { current->Update(); }
    void Draw() override { current->Draw(); }
    void Unused() override { current->Unused(); }

    const EventBase* Current() const { return current; }

protected:
    // The next event (null for none) takes the old one's place; the current one then starts.
    void Replace(EventBase* next) {
        if (next != nullptr) {
            delete current;
            current = next;
        }
        current->Initialize();
    }

    EventBase* current = nullptr;
};
