/*
 * Checks the line breaking of EditScreen against the font itself. Each case is wrapped, split into
 * lines and measured, then its letters are compared with those of the source text, and Height must
 * agree with the number of lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../meshes/HeadlessDevice.h"
#include "editor/EditScreen.h"

namespace {

using EditScreenTest = HeadlessDeviceTest;

int Width(const std::string& line) {
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only widens the rectangle to the text, so its right edge gives
    // the width.
    GraphicsDevice::Instance().Font()->DrawTextA(nullptr, line.c_str(), -1, &rect, DT_CALCRECT, 0);
    return rect.right - rect.left;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Going on while at equals the size keeps a last empty line: "" gives one line and "a\n" gives
    // two. Without a further newline, end is the size and at passes it, which ends the loop.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Every line the editor draws fits on the screen: a long one is broken at spaces, a word longer
// than a line where it must be, and nothing is lost on the way.
TEST_F(EditScreenTest, LongLinesBreakToFitAndLoseNothing) {
    const std::string failed =
        "Could not save /home/designer/.local/share/drizzleborne/Stage/Objects/objects0.txt (creating a temporary "
        "file: Not a directory); the previous file is unchanged";
    const std::string word(300, 'x');
    struct Case {
        std::string text;
        int width;
    };
    // The same message is tried at two widths, then a word without a space to break at, text with
    // line breaks of its own, and empty text.
    const Case cases[] = {{failed, 1260}, {failed, 580}, {word, 580}, {"short\n\n" + failed + "\nend", 400}, {"", 100}};
    for (const Case& c : cases) {
        std::string wrapped = EditScreen::Wrap(c.text, c.width);
        std::string joined;
        for (const std::string& line : Lines(wrapped)) {
            EXPECT_LE(Width(line), c.width) << line;
            joined += line;
        }
        // A break may take the place of a space, so spaces and newlines are left out on both sides
        // before comparing.
        std::string whole;
        for (char ch : c.text) {
            if (ch != '\n' && ch != ' ') whole += ch;
        }
        std::string kept;
        for (char ch : joined) {
            if (ch != ' ') kept += ch;
        }
        EXPECT_EQ(kept, whole) << "every letter once, in order";
        // Empty text counts as one line here, since Lines returns one for it.
        EXPECT_EQ(EditScreen::Height(c.text, c.width), static_cast<int>(Lines(wrapped).size()) *
                                                           EditScreen::Height("x", c.width));
    }
    EXPECT_EQ(EditScreen::Wrap("short\n\nlines", 400), "short\n\nlines") << "lines that fit stay as they are";
    std::vector<std::string> broken = Lines(EditScreen::Wrap(failed, 580));
    EXPECT_GT(broken.size(), 2u);
    EXPECT_EQ(broken[0].rfind("Could not save", 0), 0u);
}

}  // namespace
