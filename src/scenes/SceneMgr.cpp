#include "scenes/SceneMgr.h"

#include "scenes/Title.h"

void SceneMgr::Initialize() {
    if (current != nullptr) current->Initialize();
}

void SceneMgr::Update() {
    if (current != nullptr) current->Update();
}

void SceneMgr::Draw() {
    if (current != nullptr) current->Draw();
}

void SceneMgr::Unused() {
    if (current != nullptr) current->Unused();
}

void SceneMgr::ChangeScene(int sceneNumber) {
    SceneBase* next = nullptr;
    switch (sceneNumber) {
    case 1: next = new Title(this); break;
    default: break;
    }
    if (next != nullptr) {
        delete current;
        current = next;
    }
    if (current != nullptr) current->Initialize();
}

void SceneMgr::DeleteCurrent() {
    delete current;
    current = nullptr;
}
