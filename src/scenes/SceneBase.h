#pragma once
#include <vector>

#include "scenes/EventBase.h"
#include "scenes/ISceneChanger.h"
#include "scenes/SceneTask.h"

class ObjectBase;

class SceneBase : public SceneTask {
public:
    SceneBase(int number, ISceneChanger* sceneChanger) : sceneNumber(number), changer(sceneChanger) {}
    int SceneNumber() const { return sceneNumber; }
    // The scene's current event, for state files; null in scenes without events.
    virtual const EventBase* CurrentEvent() const { return nullptr; }
    // The window has lost the keyboard's focus (the play pauses).
    virtual void FocusLost() {}
    // The menu the scene shows over itself, for state files: "options", "pause", or null.
    virtual const char* MenuShown() const { return nullptr; }

protected:
    // The passes every scene draws in: the lit objects, the unlit ones blended without depth
    // writes, then the 2-D pictures inside the one sprite batch.
    static void BeginLitPass();
    // The objects of the lit or unlit list, in list order.
    static void DrawObjects(const std::vector<ObjectBase*>& list);
    static void BeginUnlitPass();
    static void BeginScreenPass();
    // The stage's sky and ground and the lit objects, then the unlit ones.
    static void DrawStageWorld();
    static void EndScreenPass();

    int sceneNumber;
    ISceneChanger* changer;
};
