#include "scenes/SceneBase.h"

#include <algorithm>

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

namespace {

// Draws the opaque objects of the list, nearest the eye first (at one distance, in the list's
// order). The entries are kept from frame to frame, so that sorting them allocates nothing once
// they hold as many as an area has; std::sort, unlike a stable sort, needs no memory of its own.
void DrawOpaqueNearestFirst(const std::vector<ObjectBase*>& lit, const D3DXVECTOR3& eye) {
    struct Entry {
        float distance;
        std::size_t order;
        ObjectBase* object;
    };
    static std::vector<Entry> byDistance;
    byDistance.clear();
    for (ObjectBase* object : lit) {
        if (!object->Opaque()) continue;
        D3DXVECTOR3 away(object->world._41 - eye.x, object->world._42 - eye.y, object->world._43 - eye.z);
        byDistance.push_back(Entry{D3DXVec3LengthSq(&away), byDistance.size(), object});
    }
    std::sort(byDistance.begin(), byDistance.end(), [](const Entry& a, const Entry& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    });
    for (const Entry& entry : byDistance) entry.object->Draw();
}

}  // namespace

void SceneBase::DrawStageWorld() {
    GameContext& context = GameContext::Instance();
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    BeginLitPass();
    // Opaque objects (houses, the boy, rain-men) nearest first, then the ground, then the sky,
    // which lies behind the ground everywhere: the depth test spares the pixels of each that
    // something drawn before covers, which a software renderer then does not shade. All of them
    // are opaque and drawn without blending, so the picture is that of any other order; the
    // see-through objects follow in theirs. The area's fog hides the distance in the colour of
    // its sky's horizon; the sky itself is that distance, and the effects are light and rain
    // close by, so neither is fogged. The opaque objects and the ground are handed over once
    // drawn, most of the frame's geometry, so that a machine with cores to spare shades them
    // while the rest is set up. The part of the sky the ground hides is not drawn at all.
    const Weather& weather = context.stage->weather;
    graphics.SetFog(weather.fog, weather.fogColor, weather.fogStart, weather.fogEnd);
    const std::vector<ObjectBase*>& lit = context.objects->Lit();
    graphics.SetBlending(false);
    DrawOpaqueNearestFirst(lit, context.camera->Position());
    graphics.HandOver();
    graphics.SetBlending(true);
    context.stage->ground.Draw();
    graphics.HandOver();
    graphics.SetFog(false);
    context.stage->sky.Draw(context.stage->ground.HidesBelow(context.camera->Position()));
    graphics.SetFog(weather.fog, weather.fogColor, weather.fogStart, weather.fogEnd);
    for (ObjectBase* object : lit) {
        if (!object->Opaque()) object->Draw();
    }
    graphics.SetFog(false);
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
}
