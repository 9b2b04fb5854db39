/*
 * Turns culling off just for this board, so that later draws still skip back faces.
 */
#include "effects/TwoSidedBoardEffect.h"

#include "app/GraphicsDevice.h"

void TwoSidedBoardEffect::Draw() {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    board.Draw(world);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
