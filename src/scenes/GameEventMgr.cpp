/*
 * Turns an event number into a new event object and puts it in place of the current one, handing
 * on the old event's scene request.
 */
#include "scenes/GameEventMgr.h"

#include "app/ZeroFilled.h"
#include "scenes/ChangeAreaEvent.h"
#include "scenes/GameClearEvent.h"
#include "scenes/GameOverEvent.h"
#include "scenes/GameStartEvent.h"
#include "scenes/NoneGameEvent.h"

GameEventMgr::GameEventMgr(PlayWorld& playWorld) : world(playWorld) {
    current = CreateZeroFilled<GameStartEvent>(this, 0);
}

void GameEventMgr::ChangeEvent(int event) {
    // Read before Replace deletes the old event, which may be the caller itself and must not touch
    // its members afterwards.
    int request = current->SceneRequest();
    EventBase* next = nullptr;
    switch (event) {
    case 0: next = CreateZeroFilled<NoneGameEvent>(this, request, world); break;
    case 1: next = CreateZeroFilled<ChangeAreaEvent>(this, request, world); break;
    case 2: next = CreateZeroFilled<GameOverEvent>(this, request); break;
    case 3: next = CreateZeroFilled<GameClearEvent>(this, request); break;
    default: break;
    }
    Replace(next);
}
