/*
 * Draws a message box in software and runs it as its own SDL window until a button is chosen. Lay
 * wraps the text and fixes the size and button places, which Paint and ButtonAt then share, so
 * what is drawn and what can be clicked agree. RunMessageBoxWindow lays the picture out once, then
 * loops over events, repainting through Present when the focus or the window changes. The result
 * is the chosen button's id, or -1 when no box could be shown or waiting for events failed.
 */
#include "platform/MessageBoxWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLineHeight = 21;
constexpr int kMargin = 20;
constexpr int kMark = 36;  // the question or error mark's circle
constexpr int kTextWidth = 520;
constexpr int kButtonHeight = 30;
constexpr int kButtonMinWidth = 92;
constexpr int kButtonGap = 10;
constexpr std::uint32_t kBackground = 0xFFF4F4F2;
constexpr std::uint32_t kText = 0xFF202020;
constexpr std::uint32_t kButton = 0xFFE2E2E0;
constexpr std::uint32_t kButtonEdge = 0xFFA8A8A6;
constexpr std::uint32_t kDefault = 0xFF2F6BD0;
constexpr std::uint32_t kFocus = 0xFF16386E;

// Mixes each colour channel by coverage, 0 keeping what lies under and 255 replacing it, and makes
// the result opaque. For example, 244 under 32 at coverage 128 gives 244 - 106 = 138.
std::uint32_t Blend(std::uint32_t under, std::uint32_t colour, int coverage) {
    auto mix = [&](int shift) {
        int a = static_cast<int>((under >> shift) & 0xFF);
        int b = static_cast<int>((colour >> shift) & 0xFF);
        return static_cast<std::uint32_t>(a + (b - a) * coverage / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// The buffer's height follows from its size and stride. The rectangle is clipped to the buffer, so
// parts outside it are skipped.
void FillRect(std::vector<std::uint32_t>& pixels, int stride, int x, int y, int w, int h, std::uint32_t colour) {
    int height = static_cast<int>(pixels.size()) / stride;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int col = std::max(0, x); col < std::min(stride, x + w); ++col) pixels[row * stride + col] = colour;
    }
}

// Where text breaks into lines no wider than width: at spaces, or anywhere in a run without
// them (Japanese has none), and always at '\n'.
template <typename Measure>
std::vector<std::string> Wrap(const std::string& text, int width, Measure measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <=, so that empty text still gives one empty line, and a '\n' at the end gives
    // an empty last line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        std::string line;
        const char* p = paragraph.c_str();
        const char* stop = p + paragraph.size();
        while (p < stop) {
            const char* before = p;
            NextCodePoint(p, stop);
            std::string candidate = line + std::string(before, p);
            // A line takes at least one character even if that alone is wider than width;
            // otherwise an empty line would be put out before it.
            if (!line.empty() && measure(candidate) > width) {
                std::size_t space = line.rfind(' ');
                // Breaks at the last space and carries the partial word over: if the "e" of "one
                // two three" overflows after "one two thr", "one two" is put out and "thre" goes
                // on. When the overflowing character is itself a space, the whole line stands and
                // the space is dropped. A space at position 0 is no break, as it would leave an
                // empty line.
                if (space != std::string::npos && space > 0 && *before != ' ') {
                    lines.push_back(line.substr(0, space));
                    line = line.substr(space + 1) + std::string(before, p);
                } else {
                    lines.push_back(line);
                    line = *before == ' ' ? "" : std::string(before, p);
                }
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Must succeed before the picture is measured, painted or hit-tested, since it opens and sizes the
// font and sets the places. False when the font can't be opened.
bool MessageBoxPicture::Lay(const BoxContent& boxContent) {
    content = boxContent;
    if (!faces.Open("DejaVu Sans", false)) return false;
    faces.SetSize(19, 0);
    lines = Wrap(content.text, kTextWidth, [this](const std::string& text) { return Measure(text); });
    int textWidth = 0;
    for (const std::string& line : lines) textWidth = std::max(textWidth, Measure(line));
    int textHeight = static_cast<int>(lines.size()) * kLineHeight;

    int buttonsWidth = 0;
    std::vector<int> widths;
    for (const BoxButton& button : content.buttons) {
        // The label gets 28 pixels of room in all, with a floor on the width: a label of 50 gives
        // 92, one of 80 gives 108.
        widths.push_back(std::max(kButtonMinWidth, Measure(button.label) + 28));
        buttonsWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
    }
    // The wider of the two rows decides: mark and text, or the buttons alone.
    width = std::max(kMargin + kMark + 16 + textWidth + kMargin, kMargin + buttonsWidth + kMargin);
    width = std::max(width, 300);
    int textBottom = kMargin + std::max(kMark, textHeight);
    // One line of text gives 56 + 18 + 30 + 16 = 120. The buttons below then start at 120 - 16 -
    // 30 = 74, which is 18 under the text.
    height = textBottom + 18 + kButtonHeight + kMargin - 4;
    buttons.clear();
    // The row of buttons ends at the right margin, with the first button leftmost.
    int x = width - kMargin - buttonsWidth;
    for (int w : widths) {
        buttons.push_back(Place{x, height - kMargin + 4 - kButtonHeight, w, kButtonHeight});
        x += w + kButtonGap;
    }
    return true;
}

// Adds up the glyphs' advances. A glyph that fails to render counts nothing, just as Draw skips it
// without moving on, so centred text stays centred.
int MessageBoxPicture::Measure(const std::string& text) {
    int total = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    GlyphBitmap glyph;
    while (p < end) {
        if (faces.Render(NextCodePoint(p, end), glyph)) total += glyph.advance;
    }
    return total;
}

// Blends the text in from x along the baseline. The pixels must be a buffer of the laid-out width
// and height, since rows are found by width and clipping uses both.
void MessageBoxPicture::Draw(std::vector<std::uint32_t>& pixels, const std::string& text, int x, int baseline,
                             std::uint32_t colour) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    GlyphBitmap glyph;
    while (p < end) {
        if (!faces.Render(NextCodePoint(p, end), glyph)) continue;
        for (int row = 0; row < glyph.height; ++row) {
            // A glyph's top counts upwards from the baseline, while rows count down.
            int y = baseline - glyph.top + row;
            if (y < 0 || y >= height) continue;
            for (int col = 0; col < glyph.width; ++col) {
                int px = x + glyph.left + col;
                // Rows lie pitch bytes apart, which need not equal the glyph's width.
                int coverage = glyph.rows[row * glyph.pitch + col];
                if (px < 0 || px >= width || coverage == 0) continue;
                std::uint32_t& under = pixels[static_cast<std::size_t>(y) * width + px];
                under = Blend(under, colour, coverage);
            }
        }
        x += glyph.advance;
    }
}

// Returns rows of ARGB from the top down. A focused index that matches no button draws none with
// the focus edge.
std::vector<std::uint32_t> MessageBoxPicture::Paint(int focused) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kBackground);
    // The mark: a disc with "?" or "!" in it, smoothed at its edge.
    std::uint32_t markColour = content.error ? 0xFFC8372D : 0xFF2F6BD0;
    float radius = kMark / 2.0f;
    for (int y = 0; y < kMark; ++y) {
        for (int x = 0; x < kMark; ++x) {
            float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            // The edge fades over one pixel around the radius of 18: full up to a distance of
            // 17.5, about half (127) at 18, nothing from 18.5.
            int coverage = static_cast<int>(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255);
            std::uint32_t& under = pixels[static_cast<std::size_t>(kMargin + y) * width + kMargin + x];
            under = Blend(under, markColour, coverage);
        }
    }
    std::string sign = content.error ? "!" : "?";
    Draw(pixels, sign, kMargin + kMark / 2 - Measure(sign) / 2, kMargin + kMark / 2 + 7, 0xFFFFFFFF);

    int textX = kMargin + kMark + 16;
    // Text shorter than the mark is centred on it: one line starts (36 - 21) / 2 = 7 lower. From
    // two lines on, the text starts at the margin.
    int textTop = kMargin + std::max(0, (kMark - static_cast<int>(lines.size()) * kLineHeight) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Draw(pixels, lines[i], textX, textTop + static_cast<int>(i) * kLineHeight + faces.Ascent(), kText);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Place& b = buttons[i];
        bool isDefault = content.buttons[i].returnDefault;
        bool hasFocus = static_cast<int>(i) == focused;
        // The edge is what remains of this larger rectangle once the inset one is painted over it,
        // so the order counts.
        FillRect(pixels, width, b.x, b.y, b.w, b.h, hasFocus ? kFocus : kButtonEdge);
        int inset = hasFocus ? 2 : 1;
        FillRect(pixels, width, b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset,
                 isDefault ? kDefault : kButton);
        const std::string& label = content.buttons[i].label;
        Draw(pixels, label, b.x + (b.w - Measure(label)) / 2, b.y + b.h / 2 + 6, isDefault ? 0xFFFFFFFF : kText);
    }
    return pixels;
}

// Right and bottom edges are outside, and the gaps between buttons give -1.
int MessageBoxPicture::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Place& b = buttons[i];
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return static_cast<int>(i);
    }
    return -1;
}

bool MessageBoxPicture::ShowsEveryCharacter() const {
    std::string all = content.text;
    for (const BoxButton& button : content.buttons) all += button.label;
    const char* p = all.c_str();
    const char* end = p + all.size();
    while (p < end) {
        char32_t code = NextCodePoint(p, end);
        // A '\n' only breaks lines and is never drawn, so the font need not have it.
        if (code != '\n' && !faces.Has(code)) return false;
    }
    return true;
}

namespace {

int StartingFocus(const BoxContent& content) {
    for (std::size_t i = 0; i < content.buttons.size(); ++i) {
        if (content.buttons[i].returnDefault) return static_cast<int>(i);
    }
    return 0;
}

// Without a button marked for Escape the last one answers, so closing the box still gives an id;
// -1 only when there are no buttons.
int EscapeAnswer(const BoxContent& content) {
    for (const BoxButton& button : content.buttons) {
        if (button.escapeDefault) return button.id;
    }
    return content.buttons.empty() ? -1 : content.buttons.back().id;
}

void Present(SDL_Window* window, MessageBoxPicture& picture, int focused) {
    // Fetched anew for each painting, because SDL makes the old surface invalid when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    std::vector<std::uint32_t> pixels = picture.Paint(focused);
    // This surface borrows the pixels without copying them, so the vector must outlive it.
    SDL_Surface* painted = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.Width(), picture.Height(), 32,
                                                              picture.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (painted != nullptr) {
        SDL_BlitSurface(painted, nullptr, surface, nullptr);
        SDL_FreeSurface(painted);
    }
    SDL_UpdateWindowSurface(window);
}

}  // namespace

// Blocks until an answer is there. Button ids must not be negative: the loop runs on while the
// answer is below zero, and -1 tells the caller that there was none.
int RunMessageBoxWindow(SDL_Window* owner, const BoxContent& content) {
    if (content.buttons.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return -1;
    MessageBoxPicture picture;
    if (!picture.Lay(content)) return -1;
    // Created hidden, so that it is already modal for its owner when it first appears.
    SDL_Window* window = SDL_CreateWindow(content.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          picture.Width(), picture.Height(), SDL_WINDOW_HIDDEN);
    if (window == nullptr) return -1;
    if (owner != nullptr) SDL_SetWindowModalFor(window, owner);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    Uint32 id = SDL_GetWindowID(window);
    int focused = StartingFocus(content);
    int answer = -1;
    // A key answers as it comes up, so that it is not still down when the game reads the keyboard.
    SDL_Keycode down = SDLK_UNKNOWN;
    // The button the mouse went down on, or -1.
    int pressedButton = -1;
    Present(window, picture, focused);
    int count = static_cast<int>(content.buttons.size());
    while (answer < 0) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) break;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == id) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) answer = EscapeAnswer(content);
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Present(window, picture, focused);
            }
        } else if (event.type == SDL_KEYDOWN && event.key.windowID == id && !event.key.repeat) {
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_TAB || key == SDLK_RIGHT || key == SDLK_LEFT) {
                bool back = key == SDLK_LEFT || (key == SDLK_TAB && (event.key.keysym.mod & KMOD_SHIFT));
                // Stepping back adds count - 1 instead of taking 1 off, so the remainder never
                // goes negative: with three buttons, back from 0 is (0 + 2) % 3 = 2.
                focused = (focused + (back ? count - 1 : 1)) % count;
                Present(window, picture, focused);
            } else {
                down = key;
            }
        } else if (event.type == SDL_KEYUP && event.key.windowID == id && event.key.keysym.sym == down) {
            // Only a key that went down in this box gets here, so letting go of an Enter held
            // since before it opened answers nothing.
            bool take = down == SDLK_RETURN || down == SDLK_KP_ENTER || down == SDLK_SPACE;
            if (take) answer = content.buttons[focused].id;
            if (down == SDLK_ESCAPE) answer = EscapeAnswer(content);
            down = SDLK_UNKNOWN;
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == id &&
                   event.button.button == SDL_BUTTON_LEFT) {
            pressedButton = picture.ButtonAt(event.button.x, event.button.y);
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.windowID == id &&
                   event.button.button == SDL_BUTTON_LEFT) {
            int released = picture.ButtonAt(event.button.x, event.button.y);
            // Press and release must be on the same button, so sliding off cancels the click. The
            // test for >= 0 matters when both missed: -1 equals -1, and would be used as an index.
            if (released >= 0 && released == pressedButton) answer = content.buttons[released].id;
            pressedButton = -1;
        } else if (event.type == SDL_QUIT) {
            // A request to quit the program counts as Escape here, which also ends the loop.
            answer = EscapeAnswer(content);
        }
    }
    SDL_DestroyWindow(window);
    return answer;
}
