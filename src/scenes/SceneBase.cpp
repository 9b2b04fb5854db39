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
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    BeginLitPass();
    // Opaque objects (houses, the boy, rain-men), then the ground, then the sky, which lies behind
    // the ground everywhere: the depth test spares the pixels of each that something drawn before
    // covers. All of them are opaque and drawn without blending, so the picture is that of any
    // other order; the see-through objects follow in theirs.
    const std::vector<ObjectBase*>& lit = context.objects->Lit();
    graphics.SetBlending(false);
    for (ObjectBase* object : lit) {
        if (object->Opaque()) object->Draw();
    }
    graphics.SetBlending(true);
    context.stage->ground.Draw();
    context.stage->sky.Draw();
    for (ObjectBase* object : lit) {
        if (!object->Opaque()) object->Draw();
    }
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
}
