/*
 * Checks how the object manager files objects into groups and draw lists, finds and updates them,
 * and deletes them through queued kills or a full clear. Probes write each update and deletion to
 * a shared log, so the tests compare order and counts as strings. The fixture publishes its
 * manager in GameContext, because lookups made there go through it. The manager owns what is
 * added, so a Probe pointer must not be used after the flush or clear that deletes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "world/ObjectManager.h"

namespace {

// The bits 0x800000, 0x400000, 0x100000, 0x1000000 and 0x200000 choose the group, 0x80000000
// chooses the lit draw list over the unlit one, and the low bits tell kinds apart within a group.
constexpr std::uint32_t kPlayer = 0x80800001;
constexpr std::uint32_t kRainyMan = 0x80800002;
constexpr std::uint32_t kRainCloud = 0x00800004;
constexpr std::uint32_t kUnMoveCloud = 0x00800008;
constexpr std::uint32_t kHouse = 0x80400001;
constexpr std::uint32_t kEnemyRain = 0x00100001;
constexpr std::uint32_t kSunnyMaterial = 0x81000001;
// Carries both the item bit and the effect bit.
constexpr std::uint32_t kLightGrain = 0x01200002;
constexpr std::uint32_t kEffect = 0x00200000;

class ObjectManagerTest : public testing::Test {
protected:
    void SetUp() override { GameContext::Instance().objects = &objects; }
    void TearDown() override {
        // Must happen here: log is declared after objects and so is destroyed first, and probes
        // deleted later by the manager's destructor would write to a dead vector.
        objects.ClearAll();
        GameContext::Instance().objects = nullptr;
    }

    Probe* Add(std::uint32_t id, const std::string& name) {
        Probe* probe = CreateZeroFilled<Probe>(id, name, &log);
        objects.Add(probe);
        return probe;
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    ObjectManager objects;
    std::vector<std::string> log;
};

TEST_F(ObjectManagerTest, FindObjectReturnsTheLastRegisteredMatchOfItsGroup) {
    GameContext& context = GameContext::Instance();
    Probe* player = Add(kPlayer, "boy");
    Probe* manA = Add(kRainyMan, "A");
    Probe* cloud = Add(kRainCloud, "cloud");
    Probe* manB = Add(kRainyMan, "B");
    Probe* still = Add(kUnMoveCloud, "still");
    Probe* house = Add(kHouse, "house");
    Probe* rain = Add(kEnemyRain, "rain");
    Probe* sun = Add(kSunnyMaterial, "sun");
    Probe* grain = Add(kLightGrain, "grain");
    (void)manA;

    struct Case {
        std::uint32_t mask;
        ObjectBase* expected;
    };
    // A mask matches when the object has all its bits. 0x00800000 fits every character, so the
    // newest, still, is returned. 0x80800004 finds nothing because the cloud lacks the top bit,
    // and a mask without a group bit finds nothing at all.
    const Case cases[] = {
        {kRainyMan, manB},           {kPlayer, player},       {kRainCloud, cloud}, {kUnMoveCloud, still},
        {0x00800000, still},         {kHouse, house},         {0x00400000, house}, {kEnemyRain, rain},
        {kSunnyMaterial, sun},       {0x01000000, sun},       {kEffect, grain},    {0x80800004, nullptr},
        {0, nullptr},                {0x80000000, nullptr},   {0x00100002, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(context.FindObject(c.mask), c.expected) << std::hex << c.mask;
    }
}

TEST_F(ObjectManagerTest, FindersOnEmptyGroupsReturnNull) {
    EXPECT_EQ(objects.FindCharacter(0), nullptr);
    EXPECT_EQ(objects.FindObstacle(0), nullptr);
    EXPECT_EQ(objects.FindItem(0), nullptr);
    EXPECT_EQ(objects.FindEffect(0), nullptr);
    EXPECT_EQ(objects.FindDamage(0), nullptr);
}

TEST_F(ObjectManagerTest, GroupsDrawPassesAndGroupFor) {
    Add(kPlayer, "boy");
    Add(kRainCloud, "cloud");
    Add(kHouse, "house");
    Add(kEnemyRain, "rain");
    Add(kSunnyMaterial, "sun");
    Probe* grain = Add(kLightGrain, "grain");
    // Has no group bit, so it joins the lit list but no group, which is why CountLit gives 4.
    Add(0x80000000, "loose");

    EXPECT_EQ(objects.CountGroup(0x800000), 2);
    EXPECT_EQ(objects.CountGroup(0x400000), 1);
    EXPECT_EQ(objects.CountGroup(0x100000), 1);
    EXPECT_EQ(objects.CountGroup(0x1000000), 1);
    EXPECT_EQ(objects.CountGroup(0x200000), 1);
    EXPECT_EQ(objects.CountLit(), 4);
    EXPECT_EQ(objects.CountUnlit(), 3);
    // The grain carries both the item and the effect bit; it counts as an effect.
    EXPECT_EQ(objects.GroupFor(0x200000).back(), grain);
    // The grain was added after the sun and has the item bit too, yet the sun is returned, so the
    // grain is not in the item group.
    EXPECT_EQ(objects.FindItem(0x1000000)->id, kSunnyMaterial);

    GameContext& context = GameContext::Instance();
    // With no group bit set, GroupFor falls back to the characters, although FindObject(0) returns
    // null.
    EXPECT_EQ(&context.GroupFor(0), &context.GroupFor(0x800000));
    EXPECT_EQ(&context.GroupFor(kLightGrain), &context.GroupFor(kEffect));
    // 0x00500000 holds the obstacle and damage bits; the obstacle group wins.
    EXPECT_EQ(&context.GroupFor(0x00500000), &context.GroupFor(0x400000));
}

TEST_F(ObjectManagerTest, UpdatesGroupByGroupEachFromItsLastObject) {
    Add(kEffect, "effect");
    Add(kLightGrain, "grain");
    Add(kSunnyMaterial, "sun");
    Add(kEnemyRain, "rain");
    Add(kHouse, "house");
    Add(kPlayer, "boy");
    Add(kRainyMan, "man");
    Add(0x80000000, "groupless");

    objects.UpdateAll();

    // Groups run as characters, obstacles, damage, items, effects, whatever the order of adding.
    // The groupless object is never updated.
    std::vector<std::string> expected = {"update man",  "update boy",   "update house",  "update rain",
                                         "update sun",  "update grain", "update effect"};
    EXPECT_EQ(log, expected);
}

TEST_F(ObjectManagerTest, ObjectsAddedDuringTheUpdateWaitUnlessTheirGroupComesLater) {
    Probe* boy = Add(kPlayer, "boy");
    Probe* house = Add(kHouse, "house");
    boy->onUpdate = [&] {
        Add(kEffect, "splash");      // effects come later in this pass
        Add(kRainyMan, "late man");  // characters are already walked
    };
    // Appending to the group being walked from its end puts the new object behind the walk.
    house->onUpdate = [&] { Add(kHouse, "new house"); };

    objects.UpdateAll();
    EXPECT_EQ(Count("update splash"), 1);
    EXPECT_EQ(Count("update late man"), 0);
    EXPECT_EQ(Count("update new house"), 0);

    // Without this the second pass would add more objects and spoil the counts.
    boy->onUpdate = nullptr;
    house->onUpdate = nullptr;
    log.clear();
    objects.UpdateAll();
    EXPECT_EQ(Count("update late man"), 1);
    EXPECT_EQ(Count("update new house"), 1);
}

TEST_F(ObjectManagerTest, AKilledObjectStaysUntilTheFlushAndIsThenGoneFromEveryList) {
    Probe* first = Add(kRainyMan, "first");
    Probe* killed = Add(kRainyMan, "killed");
    Probe* last = Add(kRainyMan, "last");
    objects.Kill(killed);
    // A repeated kill and a null kill must both be harmless: the log later shows a single
    // deletion.
    objects.Kill(killed);
    objects.Kill(nullptr);

    EXPECT_EQ(GameContext::Instance().FindObject(kRainyMan), last);
    // The killed object still counts until the flush.
    EXPECT_EQ(objects.CountLit(), 3);
    objects.FlushKills();

    EXPECT_EQ(Count("delete killed"), 1);
    // The next draw pass walks what is left, in order.
    EXPECT_EQ(objects.Lit(), (ObjectManager::ObjectList{first, last}));
    EXPECT_EQ(objects.GroupFor(kRainyMan), (ObjectManager::ObjectList{first, last}));
    objects.Kill(last);
    objects.FlushKills();
    EXPECT_EQ(GameContext::Instance().FindObject(kRainyMan), first);
    objects.FlushKills();
    EXPECT_EQ(Count("delete killed") + Count("delete last"), 2);
}

TEST_F(ObjectManagerTest, KillsQueuedByADestructorWaitForTheNextFlush) {
    Probe* effect = Add(kEffect, "effect");
    Probe* owner = Add(kRainCloud, "owner");
    // Runs inside the flush, while the manager is deleting the owner.
    owner->onDelete = [&] { objects.Kill(effect); };

    objects.Kill(owner);
    objects.FlushKills();
    EXPECT_EQ(Count("delete owner"), 1);
    EXPECT_EQ(Count("delete effect"), 0);
    EXPECT_EQ(objects.FindEffect(kEffect), effect);

    objects.FlushKills();
    EXPECT_EQ(Count("delete effect"), 1);
    EXPECT_EQ(objects.CountUnlit(), 0);
}

TEST_F(ObjectManagerTest, ClearAllDropsKillsThatDestructorsQueueAndHidesDeletedObjects) {
    Probe* effect = Add(kEffect, "effect");
    Probe* owner = Add(kHouse, "owner");
    // Starts non-null, so the final null check proves that the callback ran and found nothing.
    ObjectBase* foundDuringClear = owner;
    owner->onDelete = [&] {
        objects.Kill(effect);
        foundDuringClear = GameContext::Instance().FindObject(kEffect);
    };

    objects.ClearAll();
    // Would delete the effect a second time if the kill queued during the clear had survived.
    objects.FlushKills();

    EXPECT_EQ(Count("delete effect"), 1);
    EXPECT_EQ(foundDuringClear, nullptr);
}

TEST_F(ObjectManagerTest, ClearAllDeletesEachObjectOnceEvenWhenItKilledItself) {
    Probe* self = Add(kRainCloud, "self");
    Add(kEffect, "effect");
    Add(kHouse, "house");
    // Leaves a pending kill for an object that ClearAll is also about to delete.
    self->onUpdate = [&] { objects.Kill(self); };
    objects.UpdateAll();

    objects.ClearAll();
    objects.FlushKills();

    EXPECT_EQ(Count("delete self"), 1);
    EXPECT_EQ(Count("delete effect"), 1);
    EXPECT_EQ(Count("delete house"), 1);
    EXPECT_EQ(objects.CountLit() + objects.CountUnlit(), 0);
    EXPECT_EQ(objects.CountGroup(0x800000), 0);
    EXPECT_EQ(GameContext::Instance().FindObject(kRainCloud), nullptr);
}

TEST_F(ObjectManagerTest, ClearAllDeletesLitThenUnlitEachFromTheBack) {
    Add(kEffect, "u1");
    Add(kPlayer, "l1");
    Add(kEffect, "u2");
    Add(kHouse, "l2");
    objects.ClearAll();
    EXPECT_EQ(log, (std::vector<std::string>{"delete l2", "delete l1", "delete u2", "delete u1"}));
}

TEST_F(ObjectManagerTest, DestroyingTheManagerDeletesWhatIsLeft) {
    // Declared outside the block so that it outlives the manager, whose destructor makes the
    // probes write to it.
    std::vector<std::string> ownLog;
    {
        ObjectManager local;
        local.Add(CreateZeroFilled<Probe>(kPlayer, "boy", &ownLog));
        local.Add(CreateZeroFilled<Probe>(kEffect, "effect", &ownLog));
    }
    EXPECT_EQ(ownLog, (std::vector<std::string>{"delete boy", "delete effect"}));
}

}  // namespace
