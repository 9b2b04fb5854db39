#include "enemies/NormalRainyManMotion.h"

namespace {

using End = RainyManMotion::End;
constexpr AxisTurn kNone = {1, 0, 0, 0};

constexpr RainyManMotion::Procedure kProcedures[] = {
    // Idle: a gentle sway and nod, the skirt twisting to and fro with the phase.
    {RainyManMotion::Idle, 12.5f, true, 30, End::None,
     {{{kNone, kNone}, kNone, {{0, -1, 0, 10}, {0, 1, 0, 10}}},
      {{kNone, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, -1, 0, 2}, {{0, 0, 1, 10}, {0, 0, -1, 10}}}}},
    // Move: leaning forward, the skirt flaring.
    {RainyManMotion::Move, 12.5f, true, 30, End::None,
     {{{{1, 0, 0, 15}, kNone}, kNone, {{0, -1, 0, 10}, {0, 1, 0, 15}}},
      {{kNone, kNone}, kNone, {{0, 1, 1, 10}, {0, -1, -1, 10}}},
      {{kNone, kNone}, {0, -1, 0, 2}, {{1, 0, 1, 30}, {1, 0, -1, 30}}}}},
    // Wind-up before calling a cloud: rearing back and round.
    {RainyManMotion::WindUp, 12.0f, false, 100, End::ToFollowThrough,
     {{{kNone, kNone}, kNone, {{-1, 0, 0, 30}, {1, 1, 0, 50}}},
      {{kNone, kNone}, kNone, {{1, 0, 0, 0}, {1, 0, 0, 10}}},
      {{kNone, kNone}, {0, 1, 0, 1.8f}, {{1, 0, 0, 5}, {-1, 0, 0, 50}}}}},
    // The call itself: a whirl of body, head and skirt.
    {RainyManMotion::FollowThrough, 7.5f, false, 70, End::Finish,
     {{{kNone, kNone}, kNone, {{1, 0, 1, 20}, {-1, 0, -1, 50}}},
      {{kNone, kNone}, kNone, {{-1, -1, 0, 40}, {-1, 1, 0, 70}}},
      {{kNone, kNone}, {0, -1, 0, 5}, {{1, 0, 1, 50}, {1, 0, -1, 70}}}}},
    // Hit: thrown back and shaking until it bursts.
    {RainyManMotion::Flinch, 15.5f, true, 15, End::None,
     {{{{1, 0, 0, 15}, kNone}, kNone, {{-1, -0.2f, 0, 70}, {-1, 0.2f, 0, 70}}},
      {{kNone, kNone}, kNone, {{-1, -1, 0, 60}, {-1, 1, 0, 60}}},
      {{kNone, kNone}, kNone, {{1, 0.5f, 0, 60}, {1, -0.5f, 0, 60}}}}},
};

}  // namespace

std::span<const RainyManMotion::Procedure> NormalRainyManMotion::Procedures() const { return kProcedures; }
