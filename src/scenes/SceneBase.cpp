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
    // The area's fog hides the distance in the colour of its sky's horizon; the sky itself is
    // that distance, and the effects are light and rain close by, so neither is fogged.
    const Weather& weather = context.stage->weather;
    graphics.SetFog(weather.fog, weather.fogColor, weather.fogStart, weather.fogEnd);
    const std::vector<ObjectBase*>& lit = context.objects->Lit();
    graphics.SetBlending(false);
    for (ObjectBase* object : lit) {
        if (object->Opaque()) object->Draw();
    }
    graphics.SetBlending(true);
    context.stage->ground.Draw();
    graphics.SetFog(false);
    context.stage->sky.Draw();
    graphics.SetFog(weather.fog, weather.fogColor, weather.fogStart, weather.fogEnd);
    for (ObjectBase* object : lit) {
        if (!object->Opaque()) object->Draw();
    }
    graphics.SetFog(false);
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
}
