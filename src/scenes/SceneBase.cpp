#include "scenes/SceneBase.h"

#include "app/GameContext.h"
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

void SceneBase::DrawStageWorld() {
    GameContext& context = GameContext::Instance();
    BeginLitPass();
    // The ground before the sky: the sky lies behind it everywhere, and the depth test then
    // spares the sky's pixels that the ground covers. Both are opaque, so the picture is the same.
    context.stage->ground.Draw();
    context.stage->sky.Draw();
    DrawObjects(context.objects->Lit());
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
}
