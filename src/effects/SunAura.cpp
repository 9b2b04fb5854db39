/*
 * Draws a slowly turning mesh whose colour is added to the picture behind it. Initialize scales
 * the world matrix once, Update turns it, and Draw sets the blending it needs.
 */
#include "effects/SunAura.h"

#include "app/GraphicsDevice.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"
#include "world/ObjectId.h"

SunAura::SunAura() {
    id |= ObjectId::LitPass;
}

void SunAura::Initialize() {
    mesh = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/SunEffect/SunEffect.x");
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, kSize, kSize, kSize);
    // Scaling on the left leaves the position alone; a second call would scale again.
    world = scale * world;
}

void SunAura::Update() {
    D3DXMATRIX turn;
    // About one degree a frame, on the mesh's own x axis.
    D3DXMatrixRotationX(&turn, 0.017453f);
    world = turn * world;
}

void SunAura::Draw() {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    GraphicsDevice::Instance().WithoutFog([&] { Velokit::ShaderManager::Instance().model.DrawObject(world, mesh); });
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // Without this, later draws would go on adding light.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
