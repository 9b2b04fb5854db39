#pragma once
#include "platform/D3DXMath.h"
#include "velokit/TexturePolygonBoard.h"
#include "world/ItemBase.h"

class PathLight;

// A grain of light flying to its target along a curve, trailing light; on arrival it adds one
// to the target's count. Kept with the effects by its id.
class LightGrain : public ItemBase {
public:
    enum Phase { Launched = 1, Appearing = 2, DrawingBack = 4, Homing = 8 };
    static constexpr std::uint32_t kId = ObjectId::ItemGroup | 0x200002;
    // The launched flight turns homing after this many frames, wherever the grain is.
    static constexpr int kLaunchFrames = 20;

    LightGrain();
    ~LightGrain() override;

    // From a gathered sun ball, a dispersed cloud or a defeated rain-man: a 4 x 4 grain thrown
    // 45 degrees up in a random direction. The creator then sets target and registers it.
    void Launch(const D3DXVECTOR3* from);
    // Launches count grains from one place at one target and registers them.
    static void LaunchMany(const D3DXVECTOR3* from, ObjectBase* target, int count);
    // On the result screen: a small grain fading in as it rises, then drawing back and homing.
    void Appear(const D3DXVECTOR3* at);

    void Update() override;
    void Draw() override;
    // Takes the first one who touches it as its target, and only when it has none.
    void TouchedBy(ObjectBase* other) override;

    int phase;
    D3DXVECTOR3 heading;
    Velokit::TexturePolygonBoard board;
    ObjectBase* target;
    PathLight* trail;
    int tick;
    float speed;

private:
    void FadeOut();
    // Unit vector from the grain to its target.
    D3DXVECTOR3 TowardTarget();
    void Home();
    void CatchTest();
};
