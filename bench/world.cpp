// A busy area's object work per frame against the 16 ms frame: every character updates, looks
// for the boy and tests its sphere against every obstacle, damage object and item.
#include <benchmark/benchmark.h>

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "world/CharacterBase.h"
#include "world/DamageBase.h"
#include "world/EffectBase.h"
#include "world/ItemBase.h"
#include "world/ObjectManager.h"
#include "world/ObstacleBase.h"

namespace {

template <typename Base>
class Busy : public Base {
public:
    explicit Busy(std::uint32_t bits, float x) {
        this->id |= bits;
        this->radius = 2;
        this->world._41 = x;
    }
    void Update() override { this->world._43 += 0.01f; }
    void Draw() override {}
};

// Each character finds the boy and checks everything it could touch, as the enemies do.
class Seeker : public CharacterBase {
public:
    explicit Seeker(float x) {
        id |= 0x80800002;
        radius = 3;
        world._41 = x;
    }
    void Update() override {
        GameContext& context = GameContext::Instance();
        ObjectBase* boy = context.FindObject(0x80800001);
        if (boy != nullptr && Overlaps(boy)) ++hits;
        for (std::uint32_t group : {0x400000u, 0x100000u, 0x1000000u}) {
            for (ObjectBase* other : context.GroupFor(group)) {
                if (other->OverlapsSphere(radius, GetPosition())) ++hits;
            }
        }
    }
    int hits = 0;
};

void BusyArea(benchmark::State& state) {
    ObjectManager objects;
    GameContext::Instance().objects = &objects;
    int count = static_cast<int>(state.range(0));
    objects.Add(CreateZeroFilled<Busy<CharacterBase>>(0x80800001u, 0.0f));
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(i);
        objects.Add(CreateZeroFilled<Seeker>(x));
        objects.Add(CreateZeroFilled<Busy<ObstacleBase>>(0x80400001u, x));
        objects.Add(CreateZeroFilled<Busy<DamageBase>>(0x100001u, x));
        objects.Add(CreateZeroFilled<Busy<ItemBase>>(0x81000001u, x));
        objects.Add(CreateZeroFilled<Busy<EffectBase>>(0u, x));
    }
    for (auto _ : state) {
        objects.UpdateAll();
        objects.FlushKills();
    }
    // The share of one 16 ms frame, in percent.
    state.counters["percentOf16ms"] = benchmark::Counter(16e-5, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
    objects.ClearAll();
    GameContext::Instance().objects = nullptr;
}
BENCHMARK(BusyArea)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
