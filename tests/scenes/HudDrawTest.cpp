#include <vector>

#include "PictureFixture.h"
#include "app/GameContext.h"
#include "scenes/LifeBar.h"
#include "scenes/SunNum.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

namespace {

using graphics_test::Rgba;

// Digit d of the strip is filled with red 20 d + 40, so each drawn cell tells which digit it is.
D3DCOLOR DigitStrip(int x, int) {
    return D3DCOLOR_ARGB(255, static_cast<unsigned>(20 * (x / 60) + 40), 200, 0);
}

class HudDraw : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        // 60 x 80 cells: a diagonal of 100 draws them at their own size before the widget's scale.
        graphics_test::WriteTestPng("Resources/Texture/newNumber.png", 600, 80, DigitStrip);
        Plain("sunMark.png", 80, 60, D3DCOLOR_ARGB(255, 255, 255, 0));
        // A green corner for the meter, so that it covers neither bar.
        Plain("hitPointMeter.png", 10, 10, 0xFF00FF00u);
        Plain("lifeBarRed.png", 200, 20, 0xFFFF0000u);
        Plain("lifeBarBlue.png", 200, 20, 0xFF00FFFFu);
        GameContext::Instance().sunCount = &sunCount;
        GameContext::Instance().objects = &objects;
    }
    void TearDown() override {
        GameContext::Instance().sunCount = nullptr;
        GameContext::Instance().objects = nullptr;
        PictureFixture::TearDown();
    }
    // The run of pixels of the colour along the bar's middle row, as [first, end).
    std::pair<int, int> RunOf(Rgba color) const {
        int first = -1;
        int end = -1;
        for (int x = 0; x < 1280; ++x) {
            if (!graphics_test::Near(At(x, 664), color, 8)) continue;
            if (first < 0) first = x;
            end = x + 1;
        }
        return {first, end};
    }

    std::int32_t sunCount = 0;
    ObjectManager objects;
};

// Stands in for the boy: the life bar looks him up by id.
class Boy : public ObjectBase {
public:
    explicit Boy(int life) {
        id = ObjectId::Player;
        this->life = life;
    }
    void Update() override {}
    void Draw() override {}
};

TEST_F(HudDraw, LifeBarShowsBlueOverRedInProportionToLife) {
    const struct {
        int life;
        std::pair<int, int> blue, red;
    } cases[] = {
        {100, {28, 228}, {-1, -1}}, {50, {28, 128}, {128, 228}}, {0, {-1, -1}, {28, 228}},
        {-30, {-1, -1}, {28, 228}},  // past empty the bar stays empty, not mirrored
        {130, {28, 228}, {-1, -1}},  // and past full it stays inside its frame
    };
    for (const auto& c : cases) {
        LifeBar bar;
        auto* boy = new Boy(c.life);
        objects.Add(boy);
        DrawInBatch([&] { bar.Draw(); });
        EXPECT_EQ(RunOf(Rgba{0, 255, 255, 255}), c.blue) << c.life;
        EXPECT_EQ(RunOf(Rgba{255, 0, 0, 255}), c.red) << c.life;
        EXPECT_TRUE(graphics_test::Near(At(7, 642), Rgba{0, 255, 0, 255})) << "the meter at (5, 640)";
        objects.ClearAll();
    }
}

TEST_F(HudDraw, LifeBarIsHiddenWithoutABoy) {
    LifeBar bar;
    DrawInBatch([&] { bar.Draw(); });
    RECT box;
    EXPECT_FALSE(BoundsOf(Rgba{255, 0, 0, 255}, box));
    EXPECT_FALSE(BoundsOf(Rgba{0, 255, 0, 255}, box));
}

TEST_F(HudDraw, SunCounterDrawsOneCellPerDigitFromXPlus45) {
    const struct {
        std::int32_t value;
        std::vector<int> digits;
    } cases[] = {{0, {0}}, {10, {1, 0}}, {7, {7}}, {409, {4, 0, 9}}};
    for (const auto& c : cases) {
        SunNum counter;
        sunCount = c.value;
        DrawInBatch([&] { counter.Draw(); });
        RECT mark;
        ASSERT_TRUE(BoundsOf(Rgba{255, 255, 0, 255}, mark)) << c.value;
        // The mark is 80 x 60 scaled by 1.25 at (1050 - 55, 640 - 17).
        EXPECT_EQ(mark.left, 995);
        EXPECT_EQ(mark.top, 623);
        EXPECT_EQ(mark.right, 1095);
        EXPECT_EQ(mark.bottom, 698);
        for (std::size_t i = 0; i < c.digits.size(); ++i) {
            RECT cell;
            Rgba color{20 * c.digits[i] + 40, 200, 0, 255};
            ASSERT_TRUE(BoundsOf(color, cell)) << c.value << " digit " << i;
            int left = 1050 + 45 * static_cast<int>(i + 1);
            EXPECT_EQ(cell.left, left) << c.value << " digit " << i;
            EXPECT_EQ(cell.right, left + 45) << c.value << " digit " << i;
            EXPECT_EQ(cell.top, 640);
            EXPECT_EQ(cell.bottom, 700);
        }
        int end = 1050 + 45 * static_cast<int>(c.digits.size() + 1);
        EXPECT_TRUE(graphics_test::Near(At(end + 2, 670), Rgba{0, 0, 255, 255})) << c.value << ": nothing after the last digit";
    }
}

}  // namespace
