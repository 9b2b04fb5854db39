#include "enemies/CautionRainyManMotion.h"

#include "velokit/MatrixOps.h"

namespace {

using End = RainyManMotion::End;
constexpr AxisTurn kNone = {1, 0, 0, 0};
// Half a turn about z with the game's degree constant: the cautious body hangs upside down.
constexpr AxisTurn kFlip = {0, 0, 1, 180};
// The turn-over ends at exactly half a turn.
constexpr float kHalfTurnDegrees = 3.14159265f / Velokit::kDegreesToRadians;

constexpr RainyManMotion::Procedure kProcedures[] = {
    // Idle upside down, the skirt twisting twice as fast.
    {RainyManMotion::Idle, 12.5f, true, 30, End::None,
     {{{kFlip, kNone}, kNone, {{0, -1, 0, 10}, {0, 1, 0, 10}}},
      {{kNone, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, 1, 0, 4}, {{0, 0, 1, 10}, {0, 0, -1, 10}}}}},
    // Moving, leaning hard into the way it goes.
    {RainyManMotion::Move, 9.5f, true, 30, End::None,
     {{{{1, 0, 0, 80}, kFlip}, kNone, {{0, -1, 0, 10}, {0, 1, 0, 15}}},
      {{{-1, 0, 0, 100}, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, -1, 0, 4}, {{-1, 0, 1, 40}, {-1, 0, -1, 40}}}}},
    // Wind-up before a throw: swinging far round.
    {RainyManMotion::WindUp, 12.0f, false, 30, End::Finish,
     {{{{1, 0, 0, 15}, kFlip}, kNone, {{-1, 0, 0, 10}, {1, 0, -1, 170}}},
      {{kNone, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, 1, 0, 8}, {{-1, 0, 0, 10}, {-1, 0, -0.5f, 50}}}}},
    // After the throw, swinging back.
    {RainyManMotion::FollowThrough, 7.5f, false, 20, End::ToIdle,
     {{{{1, 0, 0, 15}, kFlip}, kNone, {{1, 0, 0.5f, 100}, {0, 1, 0, 30}}},
      {{kNone, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, -1, 0, 16}, {{1, 0, 0, 5}, {1, 1, 0.5f, 50}}}}},
    // Becoming cautious: rolling over onto its head.
    {RainyManMotion::TurnOver, 5.0f, false, 30, End::ToIdle,
     {{{kNone, kNone}, kNone, {{1, 0, 1, 50}, {0, 0, -1, kHalfTurnDegrees}}},
      {{kNone, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, 1, 0, 12}, {{1, 0, 0, 5}, {1, 0, 0, 100}}}}},
    // Hit: shaking upside down until it bursts.
    {RainyManMotion::Flinch, 15.5f, true, 10, End::None,
     {{{kFlip, kNone}, kNone, {{-1, 0, 0, 20}, {-1, 0, 0, 10}}},
      {{kNone, kNone}, kNone, {{-1, 0, 0, 0}, {1, 0, 0, 20}}},
      {{kNone, kNone}, kNone, {{-1, 0, 0, 50}, {-1, 0, 0, 70}}}}},
};

}  // namespace

std::span<const RainyManMotion::Procedure> CautionRainyManMotion::Procedures() const { return kProcedures; }
