#include "app/HudList.h"

void HudList::UpdateAll() {
    for (UserInterfaceBase* widget : widgets) {
        widget->Update();
    }
}

void HudList::DrawAll() {
    for (UserInterfaceBase* widget : widgets) {
        widget->Draw();
    }
}

void HudList::Clear() {
    for (UserInterfaceBase* widget : widgets) {
        delete widget;
    }
    widgets.clear();
    FlushDisposeList();
}

void HudList::FlushDisposeList() {
    for (UserInterfaceBase* entry : disposeList) {
        delete entry;
    }
    disposeList.clear();
}
