#pragma once
#include <memory>

#include "velokit/CAnimator.h"
#include "velokit/CMeshObject.h"
#include "velokit/CSkinMesh.h"
#include "world/CharacterBase.h"

class Skylid;
namespace Velokit {
class Camera;
}

// The boy the player steers: walks, jumps, glides under the open Skylid and swings it closed.
class PlayerBoy : public CharacterBase {
public:
    static constexpr std::uint32_t Airborne = 0x0001;
    static constexpr std::uint32_t Acting = 0x0002;
    static constexpr std::uint32_t KnockedBack = 0x0004;
    static constexpr std::uint32_t Drenched = 0x0008;
    static constexpr std::uint32_t Dead = 0x0010;
    static constexpr std::uint32_t AtGoal = 0x0020;
    static constexpr std::uint32_t SplashRequest = 0x0040;
    static constexpr std::uint32_t SkylidClosed = 0x1000;
    static constexpr std::uint32_t SkylidOpen = 0x2000;
    static constexpr std::uint32_t HoldsSkylid = 0xF000;

    PlayerBoy();
    ~PlayerBoy() override;

    void Initialize() override;
    void Update() override;
    void Draw() override;
    // Coat, boots and Skylid: no transparent texel.
    bool Opaque() const override { return true; }
    void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage) override;
    bool OverlapsPoint(const D3DXVECTOR3* point, float radius) override;
    D3DXVECTOR3* GetPosition() override { return &bodyCenter; }
    void AddCount(int n) override;
    void TouchedBy(ObjectBase* other) override;

    // Reads the keyboard; the play scene calls it before the world updates.
    void HandleInput();

    int invincibleFrames;
    Skylid* skylid;
    std::shared_ptr<Velokit::CSkinMesh> boyMesh;
    Velokit::CMeshObject meshObject;
    Velokit::CAnimator animator;
    D3DXVECTOR3 bodyCenter;
    bool underRoof;
    // Frames in a row with no ground at all below him: thrown past the rim of the area.
    int voidFrames;
    // The flat way the arrows sent him this frame; zero when they did not.
    D3DXVECTOR3 steered;

private:
    void Integrate();
    void ResolveCollisions();
    bool ResolveObstacles(D3DXVECTOR3& contact);
    void PushFromStageWalls();
    void Land(bool grounded);
    void PlayFootsteps();
    void StepActions();
    void FollowCamera();
    void FollowGentlyBehind(Velokit::Camera& camera) const;
    void TouchItems();
    // Puts him where the area's current entrance stands, if it has one.
    void PlaceAtEntrance();
    void CatchFallOutOfTheWorld(bool groundBelow);

    void ToggleSkylid();
    void Jump();
    void Walk();
    void RunForCover();
    void UseSkylid();

    void SetAnimation(int set, float duration);
    void Accelerate(float cap);
    void DropAttack();
    const Velokit::CAnimatorTrack& FrontTrack() const;
    bool SkylidFullyOpen() const;
    D3DXVECTOR3 Position() const;
    D3DXVECTOR3 CurrentCenter() const;
    void Move(const D3DXVECTOR3& step);
    void Raise(float dy);
};
