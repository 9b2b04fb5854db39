/*
 * Paints pictures for the screens, effects, materials and skies from formulas.
 * ScreenAndEffectTextures returns names, sizes and painters, and nothing is painted until a caller
 * runs a painter with its spec; PaintMaterialTexture looks a name up and paints at once. Many
 * painters hand Shade a function from (u, v), with v = 0 at the top, to a colour. Lettering goes
 * through Caption or Digits, which draw glyphs, recolour them and lay them over a Halo. The two
 * fonts are static and shared by all lettering.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Noise.h"
#include "Palette.h"
#include "TextPainter.h"

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kClear{1, 1, 1, 0};
constexpr Rgba kRainStreak{0.82f, 0.88f, 0.96f, 1};
constexpr Rgba kGold{1.0f, 0.84f, 0.40f, 1};
constexpr Rgba kDeepGold{0.85f, 0.55f, 0.15f, 1};
constexpr Rgba kNight{0.10f, 0.13f, 0.22f, 1};

// The font is opened at the first call and kept until the program ends. If opening throws, the
// static stays unset and the next call tries again.
TextPainter& Serif() {
    static TextPainter p(SerifBoldFont());
    return p;
}
TextPainter& Sans() {
    static TextPainter p(SansBoldFont());
    return p;
}

// A box blur of a w x h grid along x (step 1) or y (step w), clamped at the edges.
void BoxBlur(const std::vector<float>& in, std::vector<float>& out, int w, int h, int radius, bool alongY) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float s = 0;
            // Clamping repeats the border value, so the divisor holds at the edges too. in and out
            // must be different grids, or later cells would add up values already blurred.
            for (int k = -radius; k <= radius; ++k) {
                int xx = alongY ? x : std::clamp(x + k, 0, w - 1);
                int yy = alongY ? std::clamp(y + k, 0, h - 1) : y;
                s += in[static_cast<std::size_t>(yy) * w + xx];
            }
            out[static_cast<std::size_t>(y) * w + x] = s / static_cast<float>(2 * radius + 1);
        }
    }
}

// Blurs the alpha of a canvas into a soft halo of one colour.
Canvas Halo(const Canvas& src, int radius, Rgba colour) {
    int w = src.Width(), h = src.Height();
    std::vector<float> a(static_cast<std::size_t>(w) * h), tmp(a.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            a[static_cast<std::size_t>(y) * w + x] = src.At(x, y).a;
        }
    }
    // One box leaves a flat spread; the second pass rounds it off. Each pass ends with its result
    // back in a, and the alpha travels up to 2 * radius pixels in each direction.
    for (int pass = 0; pass < 2; ++pass) {
        BoxBlur(a, tmp, w, h, radius, false);
        BoxBlur(tmp, a, w, h, radius, true);
    }
    Canvas out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Blurring thins the alpha of narrow strokes, so it is multiplied by 2.5 and capped at
            // 1. A blurred 0.2 under a colour of alpha 0.85 gives 0.2 * 0.85 * 2.5 = 0.425.
            out.At(x, y) = WithAlpha(colour, std::min(1.0f, a[static_cast<std::size_t>(y) * w + x] * colour.a * 2.5f));
        }
    }
    return out;
}

// Centred text with a soft halo behind it and a gradient from top to bottom.
Canvas Caption(const TextureSpec& s, TextPainter& font, const std::string& text, int size,
               Rgba top, Rgba bottom, Rgba halo, int haloRadius) {
    Canvas letters(s.width, s.height);
    // Shrink the letters until they and their halo fit.
    while (size > 8 && font.Measure(text, size) > s.width - 4 * haloRadius) {
        // Halo's two passes reach 2 * haloRadius past each side, hence the margin of 4. With width
        // 1200 and radius 10 the letters may take 1160 pixels. At size 8 the loop gives up,
        // whatever the width.
        --size;
    }
    int width = font.Measure(text, size);
    // The baseline lies below the middle by about half the height of a capital, which centres
    // capitals vertically. For size 150 in a height of 210 it is 105 + 54 = 159.
    float baseline = static_cast<float>(s.height) * 0.5f + static_cast<float>(size) * 0.36f;
    font.Paint(letters, text, size, static_cast<float>(s.width - width) * 0.5f, baseline, kWhite);
    for (int y = 0; y < s.height; ++y) {
        float t = Clamp01((static_cast<float>(y) - (baseline - static_cast<float>(size) * 0.75f)) /
                          (static_cast<float>(size) * 0.8f));
        for (int x = 0; x < s.width; ++x) {
            Rgba& p = letters.At(x, y);
            // The glyphs were painted white only for their alpha; the colour is replaced and the
            // soft edges stay.
            p = WithAlpha(Mix(top, bottom, t), p.a);
        }
    }
    Canvas out = Halo(letters, haloRadius, halo);
    out.Draw(letters, 0, 0);
    return out;
}

// Rounded rectangle coverage, for frames and bars.
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // The point is pulled into the rectangle shrunk by r, and its distance from there gives the
    // coverage: for r = 6 it is 1 up to 5.5 away, 0.5 at 6 and 0 from 6.5. Each side must be at
    // least 2 * r long, since clamp needs its lower bound not above its upper.
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return Clamp01(r + 0.5f - std::hypot(x - cx, y - cy));
}

Canvas SoftGlow(const TextureSpec& s, Rgba core, Rgba edge, float coreSize, float rays) {
    Canvas c(s.width, s.height);
    c.Shade([&](float u, float v) {
        float dx = u - 0.5f, dy = v - 0.5f;
        // d is 1 at the middle of a side and about 1.41 in a corner; glow and star both carry a
        // factor of 1 - d clamped at 0, so the picture's border stays empty.
        float d = std::hypot(dx, dy) * 2;
        float glow = std::pow(Clamp01(1 - d), 2.2f);
        float centre = Smoothstep(coreSize, 0.0f, d);
        float star = rays * Clamp01(1 - d) *
                     (std::exp(-std::fabs(dx) * 60) + std::exp(-std::fabs(dy) * 60));
        float a = Clamp01(glow * 0.8f + centre + star);
        return WithAlpha(Mix(edge, core, Clamp01(centre + star)), a);
    });
    return c;
}

Canvas Puff(const TextureSpec& s, Rgba light, Rgba dark, std::uint32_t seed) {
    Canvas c(s.width, s.height);
    c.Shade([&](float u, float v) {
        float dx = u - 0.5f, dy = v - 0.5f;
        float n = Fbm(u * 6, v * 6, seed, 4);
        float radial = std::hypot(dx, dy) * 2;
        float d = radial + (n - 0.5f) * 0.5f;
        // The noise may push the puff out to the picture's edge: fade it before the board's border shows.
        float a = Smoothstep(1.0f, 0.45f, d) * Smoothstep(1.0f, 0.8f, radial);
        // dy is negative in the upper half, so the top is lit and the underside dark: with n =
        // 0.5, shade goes from 1 at the top to 0 at the bottom, and the noise mottles it.
        float shade = Clamp01(0.5f - dy * 1.2f + (n - 0.5f) * 0.8f);
        return WithAlpha(Mix(dark, light, shade), a * 0.95f);
    });
    return c;
}

// Streaks one texel wide, each brightest in its middle and wrapped so that the sheet tiles.
// The curtains show a thin band of rows at a time and scroll it: a streak shorter than a few
// bands lasts a frame or two, so the rain flickers on and off like falling drops, and one
// longer than the band is seen sliding down.
Canvas RainSheet(const TextureSpec& s, Rgba colour, int streaks, float alpha, float minLength, float maxLength,
                 std::uint32_t seed) {
    // The empty sheet already has the streak colour at zero alpha, so texture filtering at a
    // streak's edge blends in no other tint.
    Canvas c(s.width, s.height, WithAlpha(colour, 0));
    Random r(seed);
    for (int i = 0; i < streaks; ++i) {
        int x = static_cast<int>(r.Range(0, static_cast<float>(s.width))) % s.width;
        float y = r.Range(0, static_cast<float>(s.height));
        float length = r.Range(minLength, maxLength);
        // Mostly faint, now and then a bright one close to the eye.
        float peak = alpha * std::pow(r.Range(0.15f, 1.0f), 1.8f);
        for (int t = 0; t < static_cast<int>(length); ++t) {
            // The half keeps along strictly between 0 and 1, so no texel is lost to a zero sine at
            // the ends. A length of 3 samples 1/6, 1/2 and 5/6, giving about 0.66, 1 and 0.66 of
            // the peak.
            float along = (static_cast<float>(t) + 0.5f) / length;
            int row = (static_cast<int>(y) + t) % s.height;
            c.Blend(x, row, colour, peak * std::pow(std::sin(along * kPi), 0.6f));
        }
    }
    return c;
}

// coreWidth: the share of the width in the core colour; falloff: how fast the rest fades out.
Canvas Ribbon(const TextureSpec& s, Rgba core, Rgba edge, float coreWidth, float falloff) {
    Canvas c(s.width, s.height);
    c.Shade([&](float u, float) {
        float d = std::fabs(u - 0.5f) * 2;
        // A falloff below 1 keeps the ribbon wide and one above 1 narrows it: half way to the side
        // the alpha is about 0.66 for 0.6 and 0.33 for 1.6.
        float a = std::pow(Clamp01(1 - d), falloff);
        return WithAlpha(Mix(edge, core, Smoothstep(coreWidth, 0.0f, d)), a);
    });
    return c;
}

Canvas FadeImage(const TextureSpec& s) { return Canvas(s.width, s.height, kWhite); }

Canvas Ripples(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        float ring = 0;
        for (float r : {0.92f, 0.7f, 0.5f}) {
            ring += std::exp(-std::pow((d - r) * 40, 2)) * (0.4f + r * 0.6f);
        }
        // The outermost ring sits near the border, so this fade brings it to zero before the
        // picture ends.
        return WithAlpha(kRainStreak, Clamp01(ring) * Smoothstep(1.0f, 0.9f, d));
    });
    return c;
}

Canvas Shadow(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        return WithAlpha(kNight, 0.7f * Smoothstep(1.0f, 0.2f, d));
    });
    return c;
}

Canvas EnemyRain(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        float core = std::exp(-std::pow((u - 0.5f) * 22, 2));
        // The streak fades in over the top third and keeps gaining to full strength at the lower
        // end, which has no fade.
        float along = Smoothstep(0.0f, 0.35f, v) * (0.6f + 0.4f * v);
        Rgba tint = Mix({0.55f, 0.62f, 0.85f, 1}, {0.92f, 0.95f, 1.0f, 1}, core);
        return WithAlpha(tint, Clamp01(core * along * 1.2f));
    });
    return c;
}

Canvas StrikeLight(const TextureSpec& s) {
    // Brightest along the diagonal the ray quad stretches along.
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        // Dividing by the root of 2 turns the difference of u and v into the true distance from
        // the diagonal; along runs from 0 in the corner (0, 0) to 1 in (1, 1), and both ends fade
        // out.
        float across = std::fabs(u - v) / 1.4142f;
        float along = (u + v) * 0.5f;
        float a = std::exp(-across * 18) * Smoothstep(0.0f, 0.2f, along) * Smoothstep(1.0f, 0.6f, along);
        return WithAlpha(Mix(kGold, kWhite, std::exp(-across * 40)), Clamp01(a * 1.3f));
    });
    return c;
}

Canvas StrikeWave(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        // A crest at d = 0.8 with a weak fill inside it. The crest still has about 0.04 left at d
        // = 1, which the last factor in the return removes so that no edge of the square shows.
        float ring = std::exp(-std::pow((d - 0.8f) * 9, 2)) + 0.25f * Smoothstep(0.8f, 0.0f, d);
        return WithAlpha(Mix(kGold, kWhite, 0.6f), Clamp01(ring) * Smoothstep(1.0f, 0.93f, d));
    });
    return c;
}

// solid: how far out from the middle the grain stays opaque (0 to 1).
Canvas Grain(const TextureSpec& s, Rgba colour, float solid) {
    Canvas c(s.width, s.height);
    c.Shade([&](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        // Only the colour whitens towards the middle, from d = 0.5 inwards; the alpha follows
        // solid alone, so a high solid gives a firm dot and a low one a soft spot.
        return WithAlpha(Mix(colour, kWhite, Smoothstep(0.5f, 0.0f, d)), Smoothstep(1.0f, solid, d));
    });
    return c;
}

Canvas Drop(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        float d = std::hypot(u - 0.5f, (v - 0.5f) * 0.9f) * 2;
        float body = Smoothstep(0.9f, 0.7f, d);
        float shine = Smoothstep(0.25f, 0.0f, std::hypot(u - 0.38f, v - 0.36f) * 2);
        Rgba tint = Mix(Palette::kWater, kWhite, Clamp01(shine + (1 - d) * 0.3f));
        // The body is thinnest in the middle, at 0.55, and denser towards the rim, like a clear
        // drop; the off-centre shine is added on top and is opaque at its heart.
        return WithAlpha(tint, Clamp01(body * (0.55f + 0.45f * d) + shine));
    });
    return c;
}

Canvas Title(const TextureSpec& s) {
    return Caption(s, Serif(), "Drizzleborne", 150, {1.0f, 0.95f, 0.75f, 1}, kGold,
                   {0.2f, 0.28f, 0.45f, 0.85f}, 10);
}
Canvas Subtitle(const TextureSpec& s) {
    return Caption(s, Serif(), "a boy, a Skylid, and the light after the rain", 38,
                   {0.92f, 0.95f, 1.0f, 1}, {0.75f, 0.82f, 0.95f, 1}, {0.1f, 0.14f, 0.25f, 0.8f}, 5);
}
Canvas Version(const TextureSpec& s) {
    return Caption(s, Sans(), std::string("version ") + DRIZZLE_VERSION, 26, {0.9f, 0.92f, 0.96f, 1}, {0.75f, 0.8f, 0.88f, 1},
                   {0.1f, 0.12f, 0.2f, 0.7f}, 3);
}
Canvas Prompt(const TextureSpec& s, const char* text) {
    return Caption(s, Sans(), text, 44, kWhite, {1.0f, 0.9f, 0.6f, 1}, {0.1f, 0.12f, 0.25f, 0.9f}, 6);
}
Canvas GameOver(const TextureSpec& s) {
    return Caption(s, Serif(), "Game Over", 120, {0.85f, 0.88f, 0.95f, 1}, {0.5f, 0.56f, 0.7f, 1},
                   {0.02f, 0.03f, 0.08f, 0.9f}, 12);
}

Canvas WeatherResult(const TextureSpec& s) {
    // Top to bottom: still raining, cloudy, clearing, sunny (grades 1 to 4).
    const char* names[4] = {"Still Raining", "Cloudy", "Clearing Up", "Sunny!"};
    const Rgba tops[4] = {{0.75f, 0.82f, 0.95f, 1}, {0.88f, 0.9f, 0.95f, 1}, {1, 0.95f, 0.8f, 1}, {1, 0.97f, 0.7f, 1}};
    const Rgba bottoms[4] = {{0.5f, 0.6f, 0.8f, 1}, {0.7f, 0.74f, 0.82f, 1}, {1, 0.8f, 0.45f, 1}, {1, 0.7f, 0.2f, 1}};
    Canvas out(s.width, s.height);
    int row = s.height / 4;
    for (int i = 0; i < 4; ++i) {
        // Caption needs only the width and height, so the part has no painter. A canvas of its own
        // keeps a row's halo from running into the next.
        TextureSpec part{s.name, s.width, row, nullptr};
        out.Draw(Caption(part, Serif(), names[i], 84, tops[i], bottoms[i], {0.1f, 0.12f, 0.22f, 0.85f}, 8),
                 0, row * i);
    }
    return out;
}

Canvas HitPointMeter(const TextureSpec& s) {
    // A frame with a clear window where the bars show (at 23, 14, 284 x 24).
    Canvas c(s.width, s.height);
    c.Shade([&](float u, float v) {
        float x = u * static_cast<float>(s.width), y = v * static_cast<float>(s.height);
        // The window and rim below are fixed pixels for a picture of 330 x 52; only this outer
        // frame follows a change of size.
        float outer = RoundRect(x, y, 2, 2, static_cast<float>(s.width) - 2, static_cast<float>(s.height) - 2, 14);
        float window = RoundRect(x, y, 23, 14, 307, 38, 6);
        float rim = RoundRect(x, y, 20, 11, 310, 41, 8) - window;
        Rgba frame = Mix({0.2f, 0.25f, 0.38f, 1}, {0.1f, 0.12f, 0.2f, 1}, v);
        Rgba col = Mix(frame, kGold, Clamp01(rim));
        // The frame gets alpha 0.85, the rim 0.85 + 0.15 = 1, and in the window the first term
        // falls to -0.15 and is cut to 0.
        return WithAlpha(col, Clamp01(outer * 0.85f - window) + Clamp01(rim) * 0.15f);
    });
    return c;
}

Canvas LifeBar(const TextureSpec& s, Rgba light, Rgba dark) {
    Canvas c(s.width, s.height);
    c.Shade([&](float, float v) {
        Rgba col = Mix(light, dark, Smoothstep(0.2f, 1.0f, v));
        col = Mix(col, kWhite, 0.45f * Smoothstep(0.35f, 0.1f, v));
        return col;
    });
    return c;
}

Canvas Digits(const TextureSpec& s) {
    Canvas letters(s.width, s.height);
    for (int d = 0; d < 10; ++d) {
        std::string text(1, static_cast<char>('0' + d));
        // Each digit is centred in a cell 60 wide, so a cell can be picked by its index alone:
        // with w = 44, digit 3 starts at 180 + 8 = 188. The ten cells need a picture 600 wide.
        int w = Sans().Measure(text, 64);
        Sans().Paint(letters, text, 64, static_cast<float>(d * 60 + (60 - w) / 2), 62, kWhite);
    }
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            Rgba& p = letters.At(x, y);
            p = WithAlpha(Mix({1.0f, 0.97f, 0.8f, 1}, kDeepGold, static_cast<float>(y) / static_cast<float>(s.height)), p.a);
        }
    }
    Canvas out = Halo(letters, 3, {0.1f, 0.08f, 0.05f, 0.9f});
    out.Draw(letters, 0, 0);
    return out;
}

Canvas SunMark(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    float cx = static_cast<float>(s.width) * 0.5f, cy = static_cast<float>(s.height) * 0.5f;
    float r = static_cast<float>(s.width) * 0.5f;
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 12;
        float len = i % 2 == 0 ? 0.95f : 0.78f;
        c.Line(cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.5f, cx + std::cos(a) * r * len,
               cy + std::sin(a) * r * len, r * 0.06f, kDeepGold);
    }
    // The disc goes over the rays and hides their inner ends, because 0.55 r is more than the 0.5
    // r where they begin. The smaller gold spot leaves a darker rim, and the last one is a
    // highlight up and to the left.
    c.Spot(cx, cy, r * 0.55f, kDeepGold, 0.85f);
    c.Spot(cx, cy, r * 0.47f, kGold, 0.85f);
    c.Spot(cx - r * 0.12f, cy - r * 0.12f, r * 0.22f, {1, 0.98f, 0.85f, 0.9f}, 0.2f);
    return c;
}

Canvas Sky(int w, int h, Rgba zenith, Rgba horizon, Rgba cloud, float cover, std::uint32_t seed,
           Rgba glow, float glowU) {
    Canvas c(w, h);
    // The sky is lit only by ambient light, so it is painted brighter than it will look.
    c.Shade([&](float u, float v) {
        float height = 1 - 2 * v;  // 1 at the zenith, 0 at the horizon, -1 straight down
        // Both branches give the horizon colour at height 0, so the halves join without a line.
        // Below it the colour goes only half way to the zenith's.
        Rgba base = height >= 0 ? Mix(horizon, zenith, Smoothstep(0.0f, 0.8f, height))
                                : Mix(horizon, Mix(horizon, zenith, 0.5f), Smoothstep(0.0f, -0.5f, height));
        // The last argument is the noise's period, equal to the 8 cells across, so the clouds meet
        // where u wraps from 1 to 0. Half as many cells down suit a picture twice as wide as high.
        float n = Fbm(u * 8, v * 4, seed, 5, 8);
        // A higher cover lowers the threshold: 0.6 lets clouds start at n = 0.25 and be full at
        // 0.6, while 0.35 needs 0.5 and 0.85.
        float clouds = Smoothstep(1 - cover - 0.15f, 1 - cover + 0.2f, n);
        Rgba col = Mix(base, cloud, clouds * 0.85f);
        float du = std::fabs(u - glowU);
        // Distance round the circle: with the glow at 0.25, u = 0.95 is 0.7 away directly but 0.3
        // across the seam.
        du = std::min(du, 1 - du);
        // The glow peaks at height 0.25 and is gone at the horizon and at 0.75; its alpha serves
        // as strength and not as opacity.
        float g = std::exp(-du * du * 60) * Smoothstep(0.0f, 0.25f, height) * Smoothstep(0.75f, 0.25f, height);
        col = Mix(col, glow, g * glow.a);
        return WithAlpha({std::min(1.0f, col.r * 1.4f), std::min(1.0f, col.g * 1.4f), std::min(1.0f, col.b * 1.4f), 1}, 1);
    });
    return c;
}

// Material textures: light detail around white, so the material colour shows through.
Canvas Detail(int size, std::uint32_t seed, float scale, float depth,
              const std::function<float(float u, float v)>& pattern) {
    Canvas c(size, size);
    c.Shade([&](float u, float v) {
        // The period is scale cut to an integer, so scale must be a whole number for the noise to
        // tile.
        float n = Fbm(u * scale, v * scale, seed, 4, static_cast<int>(scale));
        float p = pattern ? pattern(u, v) : 1.0f;
        // With depth 0.3 and n = 0.5 the grey is 0.85 before the pattern scales it. The clamp
        // comes first, so a pattern must stay within 0 to 1, and it must tile by itself.
        float k = Clamp01(1 - depth + depth * n) * p;
        return Rgba{k, k, k, 1};
    });
    return c;
}

// The goal's column of light: a warm white core in a golden haze, strongest at its foot and
// thinning out into the sky above.
Canvas Beacon(const TextureSpec& s) {
    Canvas c(s.width, s.height);
    c.Shade([](float u, float v) {
        float across = (u - 0.5f) * 2;
        float core = std::exp(-across * across * 30);
        // The factor with the square brings the haze to exactly 0 at both sides; the bell alone
        // would leave about 0.02 there and show the board's edge.
        float haze = std::exp(-across * across * 4) * (1 - across * across);
        // Brightness climbs to about 0.91 at v = 0.94, then eases to 0.5 at the lowest row instead
        // of ending at full strength.
        float rise = std::pow(v, 1.6f) * Smoothstep(1.0f, 0.94f, v) + 0.5f * Smoothstep(0.94f, 1.0f, v);
        Rgba colour = Mix({1.0f, 0.72f, 0.32f, 1}, {1.0f, 0.97f, 0.86f, 1}, core);
        return WithAlpha(colour, Clamp01((core * 0.8f + haze * 0.45f) * rise));
    });
    return c;
}

// Ground that shows its own colours (the material is white): two tones of a grass mixed by
// noise, and specks of colour sprinkled over it, wrapped round the edges so the tiles meet.
Canvas Turf(int size, std::uint32_t seed, Rgba dark, Rgba light, const std::vector<Rgba>& specks, int count,
            float speckSize) {
    Canvas c(size, size);
    c.Shade([&](float u, float v) {
        float n = Fbm(u * 8, v * 8, seed, 4, 8);
        return Mix(dark, light, Clamp01(n * 1.4f - 0.2f));
    });
    Random r(seed * 31U + 7U);
    float s = static_cast<float>(size);
    // An empty list means plain grass, and the test also keeps the remainder below from dividing
    // by zero.
    for (int i = 0; i < count && !specks.empty(); ++i) {
        float x = r.Range(0, s), y = r.Range(0, s);
        float radius = speckSize * r.Range(0.7f, 1.3f);
        Rgba colour = specks[r.Next() % specks.size()];
        // Each speck is drawn at nine places a picture apart; one at x = 1 with radius 2 gets a
        // copy at size + 1 whose left part fills the opposite edge.
        for (float dx : {-s, 0.0f, s}) {
            for (float dy : {-s, 0.0f, s}) c.Spot(x + dx, y + dy, radius, colour, 0.6f);
        }
    }
    return c;
}

// Rounded stones in rows, light grey, with dark joints; every row shifted by half a stone.
Canvas Cobbles(int size) {
    Canvas c(size, size);
    constexpr int kRows = 8;
    c.Shade([](float u, float v) {
        float row = std::floor(v * kRows);
        // The row count is even, so the half-stone shift still alternates where the bottom row
        // meets the top one of the next tile.
        float x = u * kRows + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
        float cell = std::floor(x);
        float fx = x - cell, fy = v * kRows - row;
        float edge = std::min({fx, 1 - fx, fy, 1 - fy});
        float joint = Smoothstep(0.04f, 0.14f, edge);
        // In a shifted row x runs from 0.5 to 8.5, so cell 8 at the right edge is the other half
        // of cell 0; the remainder gives both the same tone.
        float tone = 0.8f + 0.2f * Lattice(static_cast<int>(cell) % kRows, static_cast<int>(row), 41);
        float k = (0.45f + (tone - 0.45f) * joint) * (0.92f + 0.08f * Fbm(u * 16, v * 16, 42, 2, 16));
        return Rgba{k, k, k, 1};
    });
    return c;
}

}  // namespace

std::vector<TextureSpec> ScreenAndEffectTextures() {
    auto glow = [](Rgba core, Rgba edge, float coreSize, float rays) {
        // The colours are captured by value because the painter runs after glow has returned and
        // its parameters are gone.
        return [=](const TextureSpec& s) { return SoftGlow(s, core, edge, coreSize, rays); };
    };
    return {
        {"deepCloud.png", 256, 256, [](const TextureSpec& s) { return Puff(s, {0.55f, 0.6f, 0.7f, 1}, {0.22f, 0.25f, 0.33f, 1}, 3); }},
        {"whiteCloud.png", 256, 256, [](const TextureSpec& s) { return Puff(s, kWhite, {0.78f, 0.82f, 0.9f, 1}, 5); }},
        {"enemyRain.png", 640, 640, EnemyRain},
        {"lightGrain.png", 512, 512, glow({1, 0.98f, 0.85f, 1}, {1, 0.72f, 0.25f, 1}, 0.18f, 0.8f)},
        {"sunGrain.png", 256, 256, glow({1, 1, 0.9f, 1}, {1, 0.8f, 0.35f, 1}, 0.12f, 0.5f)},
        {"rainGrain.png", 128, 128, [](const TextureSpec& s) { return Grain(s, kRainStreak, 0.65f); }},
        {"splashGrain.png", 256, 256, Drop},
        {"strikeGrain.png", 256, 256, [](const TextureSpec& s) { return Grain(s, kGold, 0.3f); }},
        {"strikeLight.png", 640, 640, StrikeLight},
        {"strikeWave.png", 256, 256, StrikeWave},
        {"ripples.png", 480, 480, Ripples},
        {"shadow.png", 64, 64, Shadow},
        {"skylidPath.png", 256, 256, [](const TextureSpec& s) { return Ribbon(s, {1, 0.98f, 0.9f, 1}, {1, 0.75f, 0.3f, 1}, 0.55f, 1.6f); }},
        {"thunderLight.png", 256, 256, [](const TextureSpec& s) { return Ribbon(s, kWhite, {0.6f, 0.7f, 1.0f, 1}, 0.7f, 0.6f); }},
        {"rain.png", 640, 640, [](const TextureSpec& s) { return RainSheet(s, kRainStreak, 9000, 0.75f, 3, 12, 7); }},
        {"blackRain.png", 640, 640, [](const TextureSpec& s) { return RainSheet(s, {0.16f, 0.18f, 0.26f, 1}, 1400, 0.85f, 10, 40, 9); }},
        {"fadeImage.png", 1280, 720, FadeImage},
        {"titleName1.png", 1200, 210, Title},
        {"titleName2.png", 1200, 80, Subtitle},
        {"version.png", 240, 48, Version},
        {"gameStart.png", 640, 80, [](const TextureSpec& s) { return Prompt(s, "Press Enter to start"); }},
        {"changeToTitle.png", 760, 80, [](const TextureSpec& s) { return Prompt(s, "Press Enter to return to the title"); }},
        {"gameOver.png", 1280, 200, GameOver},
        {"weatherResult.png", 800, 480, WeatherResult},
        {"hitPointMeter.png", 330, 52, HitPointMeter},
        {"lifeBarRed.png", 284, 24, [](const TextureSpec& s) { return LifeBar(s, {0.95f, 0.4f, 0.32f, 1}, {0.55f, 0.12f, 0.12f, 1}); }},
        {"lifeBarBlue.png", 284, 24, [](const TextureSpec& s) { return LifeBar(s, {0.55f, 0.85f, 1.0f, 1}, {0.15f, 0.4f, 0.8f, 1}); }},
        {"newNumber.png", 600, 80, Digits},
        {"sunMark.png", 72, 72, SunMark},
        {"goalBeacon.png", 64, 512, Beacon},
    };
}

bool PaintMaterialTexture(const std::string& name, Canvas& out) {
    using Paint = std::function<Canvas()>;
    // Built once, at the first call. Only the painters are stored, so a picture is painted anew on
    // each request.
    static const std::map<std::string, Paint> materials = {
        {"boyCoat.png", [] { return Detail(128, 1, 4, 0.15f, [](float u, float) { return 0.92f + 0.08f * std::cos(u * 2 * kPi * 8); }); }},
        {"boyCloth.png", [] { return Detail(128, 2, 16, 0.25f, nullptr); }},
        {"skylidCloth.png", [] {
             Canvas c(128, 128);
             c.Shade([](float u, float v) {
                 // v runs from the rim (0) to the pivot (1): a warm band at the rim.
                 Rgba sky = Mix({0.55f, 0.8f, 1.0f, 1}, {0.35f, 0.62f, 0.92f, 1}, v);
                 // The band is full from v = 0.03 to 0.08 and gone at 0.14; the very rim stays
                 // blue.
                 float band = Smoothstep(0.14f, 0.08f, v) * Smoothstep(0.0f, 0.03f, v);
                 float seam = Smoothstep(0.06f, 0.0f, std::min(u, 1 - u));
                 Rgba col = Mix(sky, {1.0f, 0.8f, 0.35f, 1}, band);
                 return Mix(col, {0.8f, 0.9f, 1, 1}, seam * 0.5f);
             });
             return c;
         }},
        {"rainyMan.png", [] { return Detail(128, 3, 4, 0.35f, [](float u, float v) { return 0.85f + 0.15f * std::sin((v * 6 + std::sin(u * 2 * kPi * 3) * 0.3f) * 2 * kPi); }); }},
        {"insectBody.png", [] { return Detail(64, 4, 4, 0.2f, [](float, float v) { return std::fmod(v * 6, 1.0f) < 0.5f ? 1.0f : 0.55f; }); }},
        {"insectWing.png", [] {
             Canvas c(128, 128);
             c.Shade([](float u, float v) {
                 // One vein runs down the middle at u = 0.5; the others slant, repeating where v *
                 // 5 + u * 0.6 has a fraction of 0.5. The larger of the two wins, so crossings
                 // grow no darker.
                 float vein = std::max(std::exp(-std::pow((u - 0.5f) * 30, 2)),
                                       std::exp(-std::pow(std::fmod(v * 5 + u * 0.6f, 1.0f) - 0.5f, 2) * 300));
                 return Rgba{1 - 0.4f * vein, 1 - 0.35f * vein, 1 - 0.3f * vein, 1};
             });
             return c;
         }},
        {"waterBall.png", [] { return Detail(128, 5, 4, 0.3f, [](float u, float v) { return 0.8f + 0.2f * std::sin((u + v) * 2 * kPi * 3); }); }},
        {"houseWall.png", [] { return Detail(128, 6, 8, 0.2f, [](float, float v) { return std::fmod(v * 8, 1.0f) < 0.08f ? 0.8f : 1.0f; }); }},
        {"houseRoof.png", [] { return Detail(128, 7, 8, 0.25f, [](float u, float v) {
             // Every second row is shifted by half a tile: at u = 0, row 1 gives x = 0.5 and row 2
             // gives 0. Ten rows being an even number, the shift also fits where the picture
             // repeats.
             float row = std::floor(v * 10);
             float x = std::fmod(u * 8 + row * 0.5f, 1.0f);
             return (std::fmod(v * 10, 1.0f) < 0.12f || x < 0.06f) ? 0.7f : 1.0f; }); }},
        {"houseWood.png", [] { return Detail(128, 8, 4, 0.2f, [](float u, float v) { return 0.85f + 0.15f * std::sin((u * 3 + std::sin(v * 2 * kPi) * 0.2f) * 2 * kPi * 4); }); }},
        {"stone.png", [] { return Detail(128, 9, 8, 0.4f, [](float u, float v) {
             float row = std::floor(v * 6);
             float x = std::fmod(u * 4 + row * 0.5f, 1.0f);
             return (std::fmod(v * 6, 1.0f) < 0.07f || x < 0.04f) ? 0.6f : 1.0f; }); }},
        {"rock.png", [] { return Detail(128, 10, 8, 0.45f, nullptr); }},
        {"grass.png", [] { return Detail(128, 11, 16, 0.3f, nullptr); }},
        {"meadow.png", [] {
             return Turf(128, 17, {0.40f, 0.55f, 0.30f, 1}, {0.62f, 0.74f, 0.44f, 1},
                         {{0.96f, 0.95f, 0.88f, 1}, {1.0f, 0.86f, 0.38f, 1}, {0.94f, 0.68f, 0.78f, 1}}, 34, 1.8f);
         }},
        {"lawn.png", [] { return Turf(128, 18, {0.28f, 0.44f, 0.32f, 1}, {0.40f, 0.56f, 0.40f, 1}, {}, 0, 0); }},
        {"heather.png", [] {
             // Smaller and denser specks than the meadow's, with radii of about 1 to 1.8 pixels,
             // and one of the three colours is darker than the ground itself.
             return Turf(128, 19, {0.36f, 0.34f, 0.27f, 1}, {0.50f, 0.44f, 0.34f, 1},
                         {{0.52f, 0.36f, 0.50f, 1}, {0.44f, 0.30f, 0.44f, 1}, {0.24f, 0.22f, 0.18f, 1}}, 90, 1.4f);
         }},
        {"cobbles.png", [] { return Cobbles(128); }},
        {"wetRock.png", [] { return Detail(128, 20, 8, 0.5f, [](float u, float v) {
             // Dark runs of water down the slate.
             return 0.8f + 0.2f * std::fabs(std::sin((u * 9 + 0.3f * std::sin(v * 2 * kPi * 2)) * kPi)); }); }},
        {"leaves.png", [] { return Detail(64, 21, 8, 0.45f, nullptr); }},
        {"bark.png", [] { return Detail(64, 15, 4, 0.3f, [](float u, float) { return 0.8f + 0.2f * std::sin(u * 2 * kPi * 6); }); }},
        {"needles.png", [] { return Detail(64, 16, 8, 0.35f, [](float, float v) { return 0.85f + 0.15f * std::fmod(v * 5, 1.0f); }); }},
        {"path.png", [] { return Detail(128, 12, 32, 0.35f, nullptr); }},
        {"goalAura.png", [] { return Detail(64, 13, 4, 0.2f, [](float, float v) { return 0.8f + 0.2f * (1 - v); }); }},
        {"sunItem.png", [] { return Detail(64, 14, 4, 0.15f, nullptr); }},
        {"sunRay.png", [] {
             Canvas c(64, 64);
             c.Shade([](float, float v) { float k = 0.6f + 0.4f * (1 - v); return Rgba{k, k, k, 1}; });
             return c;
         }},
        {"sky0.png", [] { return Sky(512, 256, {0.38f, 0.44f, 0.56f, 1}, {0.64f, 0.68f, 0.76f, 1}, {0.6f, 0.63f, 0.7f, 1}, 0.6f, 21, {1, 0.85f, 0.6f, 0.35f}, 0.3f); }},
        {"sky1.png", [] { return Sky(512, 256, {0.38f, 0.58f, 0.82f, 1}, {0.92f, 0.82f, 0.66f, 1}, {0.9f, 0.9f, 0.92f, 1}, 0.35f, 22, {1, 0.8f, 0.45f, 0.6f}, 0.5f); }},
        // A storm at dusk: a dark violet sky over an ember of sunset low behind the hills.
        {"sky2.png", [] { return Sky(512, 256, {0.16f, 0.15f, 0.26f, 1}, {0.56f, 0.38f, 0.38f, 1}, {0.24f, 0.22f, 0.30f, 1}, 0.8f, 23, {1.0f, 0.52f, 0.26f, 0.85f}, 0.25f); }},
        // Steady rain: a low, even grey with hardly a break.
        {"sky3.png", [] { return Sky(512, 256, {0.30f, 0.34f, 0.43f, 1}, {0.55f, 0.58f, 0.65f, 1}, {0.44f, 0.47f, 0.54f, 1}, 0.85f, 24, {0.8f, 0.82f, 0.9f, 0.1f}, 0.3f); }},
    };
    auto it = materials.find(name);
    if (it == materials.end()) {
        return false;
    }
    // out is replaced only for a known name; on false it keeps what it had.
    out = it->second();
    return true;
}
