#pragma once
#include <cstdint>
#include <memory>

#include "enemies/RainCloudMotion.h"
#include "velokit/TexturePolygonBoard.h"
#include "world/CharacterBase.h"
#include "world/ObjectId.h"

class EnemyRain;
class RoundShadow;

// The dark rain cloud that hunts the boy: ten soft puffs around its centre. It drifts about its
// home; when the boy comes within 150 it approaches, swells into a thunder cloud, shrinks while
// it chases him under a curtain of rain, sinks, and starts over. A swing disperses it, and the
// swinger gets two grains of light.
class RainCloud : public CharacterBase {
public:
    static constexpr std::uint32_t kId = ObjectId::CharacterGroup | 0x4;

    static constexpr std::uint32_t Cruising = 0x001;
    static constexpr std::uint32_t Dispersing = 0x004;
    static constexpr std::uint32_t Approaching = 0x010;
    static constexpr std::uint32_t Charging = 0x040;
    static constexpr std::uint32_t Alerted = 0x080;
    static constexpr std::uint32_t Storming = 0x100;
    static constexpr std::uint32_t Sinking = 0x200;

    static constexpr int kStreaks = 5;
    static constexpr float kSightRange = 150.0f;

    RainCloud();
    ~RainCloud() override;

    // Without a placement: at the origin, hovering.
    void Initialize() override;
    // The factory's set-up (called false) or a rain-man's call (called true: it arrives first).
    void Initialize(const D3DXMATRIX& placement, bool called);
    void Update() override;
    void Draw() override;
    void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage) override;
    void Strike() override;
    void TouchedBy(ObjectBase* other) override;
    // Its puffs, as big as they are drawn, stand between the eye and the point.
    bool BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point) override;

    std::unique_ptr<RainCloudMotion> mover;
    // One puff's board; its texture is the cloud's.
    Velokit::TexturePolygonBoard board;
    RoundShadow* shadow;
    MotionBase::Parts puffs;
    EnemyRain* rainStreaks[kStreaks];
    int timer;
    D3DXVECTOR3 heading;
    D3DXVECTOR3 targetHeading;
    D3DXVECTOR3 startHeading;
    float headingBlend;
    D3DXVECTOR3 home;
    // Half the side of each puff's board.
    float size;
    // The one who last touched it (the swing reports the boy).
    ObjectBase* toucher;

protected:
    // Sets the board's alpha and writes it into its corners.
    void SetAlpha(int alpha);
    // The four corners at plus and minus half.
    void SetBoardSize(float half);
    // Fades the dispersing cloud; once the scatter has played, it is gone.
    void Fade();

private:
    void SetUp();
    void LookForBoy();
    void Behave();
    void Storm();
    void Wander();
    void ChaseBoy(float above);
    void Steer();
    void Resize(float target, float step);
    void Flash();
    void Disperse();
    void DropGrains();
    void KeepAboveGround();
    // The boy, or null when none is in the world.
    static ObjectBase* Boy();
};
