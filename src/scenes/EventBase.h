#pragma once
#include "scenes/EventTask.h"
#include "scenes/IEventChanger.h"

// An event asks its manager for the next one and may ask the scene for another scene.
class EventBase : public EventTask {
public:
    EventBase(IEventChanger* eventChanger, int request) : changer(eventChanger), sceneRequest(request) {}
    // The class name, for state files.
    virtual const char* Name() const = 0;
    int SceneRequest() const { return sceneRequest; }

protected:
    IEventChanger* changer;
    int sceneRequest;  // 0 none, else the scene the play asks for
};
