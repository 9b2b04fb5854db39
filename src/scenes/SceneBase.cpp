#include "scenes/SceneBase.h"

#include "app/GraphicsDevice.h"
#include "world/ObjectBase.h"

void SceneBase::BeginLitPass() {
    GraphicsDevice::Instance().Device()->SetRenderState(D3DRS_LIGHTING, 1);
}

void SceneBase::DrawObjects(const std::vector<ObjectBase*>& list) {
    for (ObjectBase* object : list) object->Draw();
}

void SceneBase::BeginUnlitPass() {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    graphics.Device()->SetRenderState(D3DRS_LIGHTING, 0);
    graphics.Device()->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    graphics.SetBlendForAlpha(false);
}

void SceneBase::BeginScreenPass() {
    GraphicsDevice::Instance().Sprite()->Begin(D3DXSPRITE_ALPHABLEND);
}

void SceneBase::EndScreenPass() {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    graphics.Sprite()->End();
    graphics.Device()->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    graphics.SetBlendForAlpha(true);
}
