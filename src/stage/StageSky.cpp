#include "stage/StageSky.h"

#include "velokit/ShaderManager.h"

StageSky::StageSky() {
    D3DXMatrixIdentity(&world);
}

void StageSky::Draw() const {
    Velokit::ShaderManager::Instance().model.DrawObject(world, mesh);
}
