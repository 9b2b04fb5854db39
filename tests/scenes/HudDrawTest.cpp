#include <vector>

#include "PictureFixture.h"
#include "app/GameContext.h"
#include "scenes/SunNum.h"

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
        GameContext::Instance().sunCount = &sunCount;
    }
    void TearDown() override {
        GameContext::Instance().sunCount = nullptr;
        PictureFixture::TearDown();
    }

    std::int32_t sunCount = 0;
};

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
