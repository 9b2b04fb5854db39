#pragma once
#include <vector>

#include "scenes/UserInterfaceBase.h"

// The HUD widgets in draw order, and the widgets whose deletion waits for the end of the update.
class HudList {
public:
    HudList() = default;
    HudList(const HudList&) = delete;
    HudList& operator=(const HudList&) = delete;
    ~HudList() { Clear(); }

    void Add(UserInterfaceBase* widget) { widgets.push_back(widget); }
    void UpdateAll();
    void DrawAll();
    void Clear();
    void FlushDisposeList();

    std::vector<UserInterfaceBase*> widgets;
    std::vector<UserInterfaceBase*> disposeList;
};
