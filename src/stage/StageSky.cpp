/*
 * Draws the sky mesh through the model shader with blending off, and leaves blending on for what
 * is drawn next.
 */
#include "stage/StageSky.h"

#include "app/GraphicsDevice.h"
#include "velokit/ShaderManager.h"

StageSky::StageSky() {
    D3DXMatrixIdentity(&world);
}

void StageSky::Draw(float hiddenBelow) const {
    // Opaque: the sky's pictures have no transparent texel.
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    graphics.SetBlending(false);
    Velokit::ShaderManager::Instance().model.DrawObject(world, mesh, 1.0f, hiddenBelow);
    graphics.SetBlending(true);
}
