/*
 * Lets a scene ask for another scene by its number.
 */
#pragma once

class ISceneChanger {
public:
    virtual void ChangeScene(int sceneNumber) = 0;

protected:
    ~ISceneChanger() = default;
};
