/*
 * Updates and draws the widgets in list order, with one sprite batch open around all the draws.
 */
#include "app/HudList.h"

#include "app/GraphicsDevice.h"

void HudList::UpdateAll() {
    for (UserInterfaceBase* widget : widgets) {
        widget->Update();
    }
}

void HudList::DrawAll() {
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    for (UserInterfaceBase* widget : widgets) {
        widget->Draw();
    }
    sprite->End();
}

// Deletes the widgets of both lists, so a widget must stand in only one of them at this point.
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
