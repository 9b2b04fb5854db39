#pragma once
#include <cstdint>

// The bits of an object's id: draw pass, group and the type bits of its class.
namespace ObjectId {
constexpr std::uint32_t LitPass = 0x80000000;
constexpr std::uint32_t ItemGroup = 0x01000000;
constexpr std::uint32_t CharacterGroup = 0x00800000;
constexpr std::uint32_t ObstacleGroup = 0x00400000;
constexpr std::uint32_t EffectGroup = 0x00200000;
constexpr std::uint32_t DamageGroup = 0x00100000;
constexpr std::uint32_t Player = 0x80800001;
}  // namespace ObjectId
