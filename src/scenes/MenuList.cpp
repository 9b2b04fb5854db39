/*
 * Runs a scrolling menu: keys, pad and mouse move the selection, and Update reports what was
 * chosen as a Choice with a line index, leaving the owner to act on it. Two indices carry the
 * state: selected is the chosen line, first the topmost one shown. Place, SetLines and Select end
 * in KeepInView, which brings the two back into step. LineAt divides by the line height, so Place
 * must be given one above 0.
 */
#include "scenes/MenuList.h"

#include <algorithm>

#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "scenes/ScreenPicture.h"

namespace {

constexpr int kRepeatAfter = 18;  // frames a key is held before it repeats
constexpr int kRepeatEvery = 4;
constexpr D3DCOLOR kLabel = D3DCOLOR_ARGB(255, 214, 224, 240);
constexpr D3DCOLOR kChosen = D3DCOLOR_ARGB(255, 255, 216, 112);
constexpr D3DCOLOR kValue = D3DCOLOR_ARGB(255, 255, 255, 255);
constexpr D3DCOLOR kBar = D3DCOLOR_ARGB(52, 255, 255, 255);
constexpr D3DCOLOR kPanel = D3DCOLOR_ARGB(228, 16, 22, 42);
constexpr D3DCOLOR kEdge = D3DCOLOR_ARGB(255, 96, 116, 158);
constexpr D3DCOLOR kHeading = D3DCOLOR_ARGB(255, 255, 216, 112);
constexpr const char* kArrowLeft = "\u2039 ";
constexpr const char* kArrowRight = " \u203A";

}  // namespace

// Drawn from back to front: the dimming over the whole 1280 x 720 screen, the edge, then the
// panel, which leaves 2 pixels of edge on each side.
void DrawMenuPanel(const Velokit::CTexture& white, int left, int top, int width, int height, unsigned dim,
                   const char* heading) {
    DrawFilled(white, 0, 0, 1280, 720, D3DCOLOR_ARGB(dim, 0, 0, 0));
    DrawFilled(white, left - 2, top - 2, width + 4, height + 4, kEdge);
    DrawFilled(white, left, top, width, height, kPanel);
    ID3DXFont* font = GraphicsDevice::Instance().MenuFont();
    int textWidth = 0;
    int textHeight = 0;
    MeasureText(font, heading, textWidth, textHeight);
    DrawShadowedText(font, heading, left + (width - textWidth) / 2, top + 26, kHeading);
}

void MenuList::Place(int newLeft, int newTop, int newWidth, int newLineHeight, int newShownLines) {
    left = newLeft;
    top = newTop;
    width = newWidth;
    lineHeight = newLineHeight;
    // With 0 shown lines the lower bound in KeepInView would pass the upper one, which std::clamp
    // does not allow.
    shownLines = std::max(1, newShownLines);
    KeepInView();
}

void MenuList::SetLines(std::vector<MenuLine> newLines) {
    lines = std::move(newLines);
    // Measuring puts every glyph in the font's texture now, not in the middle of a draw.
    ID3DXFont* font = GraphicsDevice::Instance().MenuFont();
    int w = 0;
    int h = 0;
    MeasureText(font, "\u2039\u203A\u25B2\u25BC", w, h);
    for (const MenuLine& line : lines) {
        MeasureText(font, line.label.c_str(), w, h);
        MeasureText(font, line.value.c_str(), w, h);
    }
    selected = std::clamp(selected, 0, std::max(0, static_cast<int>(lines.size()) - 1));
    KeepInView();
}

void MenuList::Select(int line) {
    selected = std::clamp(line, 0, std::max(0, static_cast<int>(lines.size()) - 1));
    KeepInView();
}

void MenuList::KeepInView() {
    int count = static_cast<int>(lines.size());
    first = std::clamp(first, std::max(0, selected - shownLines + 1), selected);
    first = std::clamp(first, 0, std::max(0, count - shownLines));
}

// Fires on frame 1 of a hold, then on 22, 26, 30 and so on. Each key needs its own counter, which
// is zeroed by a call made while the key is up.
bool MenuList::Repeats(int key, int& heldFrames) const {
    const KeyInput& keys = KeyInput::Instance();
    if (!keys.IsHeld(key)) {
        heldFrames = 0;
        return false;
    }
    ++heldFrames;
    return heldFrames == 1 || (heldFrames > kRepeatAfter && (heldFrames - kRepeatAfter) % kRepeatEvery == 0);
}

int MenuList::LineAt(int x, int y) const {
    // A y above top is refused here because the division below rounds towards zero and could give
    // the first line.
    if (x < left || x >= left + width || y < top) return -1;
    int line = first + (y - top) / lineHeight;
    bool shown = line < first + shownLines && line < static_cast<int>(lines.size());
    return shown ? line : -1;
}

MenuList::Result MenuList::Update() {
    const KeyInput& keys = KeyInput::Instance();
    int count = static_cast<int>(lines.size());
    // Keeps % count and lines[selected] below from running on an empty list.
    if (count == 0) return {Choice::None, 0};
    if (keys.IsPressed(VK_ESCAPE) || keys.IsPressed(VK_GAMEPAD_B)) return {Choice::Back, selected};
    // Adding count - 1 steps back without going negative: from 0 in a list of 5 it gives 4.
    if (Repeats(VK_UP, upHeld)) Select((selected + count - 1) % count);
    if (Repeats(VK_DOWN, downHeld)) Select((selected + 1) % count);
    if (keys.WheelDelta() != 0) {
        // The wheel moves the view by one line per 120, not the selection, so the selected line
        // may be out of view until the next Select.
        first = std::clamp(first - keys.WheelDelta() / 120, 0, std::max(0, count - shownLines));
    }
    POINT mouse = keys.MousePosition();
    POINT moved = keys.MouseDelta();
    int pointed = LineAt(mouse.x, mouse.y);
    // A resting mouse must not take the selection back from the keys, so pointing counts only when
    // it has moved.
    if (pointed >= 0 && (moved.x != 0 || moved.y != 0)) selected = pointed;
    if (keys.IsButtonPressed(0) && pointed >= 0) {
        selected = pointed;
        bool onValue = !lines[pointed].value.empty();
        // With left 100 and width 600 the divide lies at x 600; a click left of it, on the label
        // too, steps back.
        int valueMiddle = left + width - width / 6;
        if (onValue) return {mouse.x < valueMiddle ? Choice::Previous : Choice::Next, pointed};
        return {Choice::Take, pointed};
    }
    bool hasValue = !lines[selected].value.empty();
    if (hasValue && Repeats(VK_LEFT, leftHeld)) return {Choice::Previous, selected};
    if (hasValue && Repeats(VK_RIGHT, rightHeld)) return {Choice::Next, selected};
    if (keys.IsPressed(VK_RETURN) || keys.IsPressed(VK_SPACE) || keys.IsPressed(VK_GAMEPAD_A)) {
        return {hasValue ? Choice::Next : Choice::Take, selected};
    }
    return {Choice::None, selected};
}

void MenuList::Draw(const Velokit::CTexture& white) const {
    ID3DXFont* font = GraphicsDevice::Instance().MenuFont();
    int last = std::min(static_cast<int>(lines.size()), first + shownLines);
    for (int i = first; i < last; ++i) {
        const MenuLine& line = lines[i];
        int y = top + (i - first) * lineHeight;
        bool chosen = i == selected;
        if (chosen) DrawFilled(white, left, y, width, lineHeight, kBar);
        int textTop = y + (lineHeight - 36) / 2;
        D3DCOLOR colour = chosen ? kChosen : kLabel;
        if (line.centred) {
            int w = 0;
            int h = 0;
            MeasureText(font, line.label.c_str(), w, h);
            DrawShadowedText(font, line.label.c_str(), left + (width - w) / 2, textTop, colour);
            continue;
        }
        DrawShadowedText(font, line.label.c_str(), left + 20, textTop, colour);
        if (line.value.empty()) continue;
        int right = left + width - 20;
        // The value's parts are laid from the right edge inwards, each one ending where the one
        // before it began.
        if (chosen) right -= DrawShadowedText(font, kArrowRight, right, textTop, kChosen, true);
        int valueWidth = DrawShadowedText(font, line.value.c_str(), right, textTop, kValue, true);
        if (chosen) DrawShadowedText(font, kArrowLeft, right - valueWidth, textTop, kChosen, true);
    }
    // Marks that more lines lie above or below.
    if (first > 0) DrawShadowedText(font, "\u25B2", left + width - 34, top - 36, kLabel);
    if (last < static_cast<int>(lines.size())) {
        DrawShadowedText(font, "\u25BC", left + width - 34, top + shownLines * lineHeight, kLabel);
    }
}
