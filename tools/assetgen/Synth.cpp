/*
 * Generates and filters sound one sample at a time and packs the result as a WAV file. The note
 * functions mix into a buffer the caller has already sized, through Add, which either wraps past
 * the end for loops or drops the excess. Biquad, Sweep and Reverb keep the history of their signal
 * between calls, so each separate signal needs its own object and its samples must arrive in
 * order. Normalize and FadeEnds work on a finished buffer, and WavBytes comes last.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Math3.h"
#include "Noise.h"

namespace {

// Low byte first, as WAV requires: 44100 (0xAC44) is written as 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Reads exactly four characters, so a shorter tag must be padded, as "fmt " is with its space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// Adds a sample, wrapping round the end for loops or dropping what falls off.
void Add(Samples& out, long i, float v, bool wrap) {
    // The index must not be negative, and wrapping needs a buffer that is not empty. With 100
    // samples, index 105 lands on 5 when wrapping and is dropped otherwise.
    long n = static_cast<long>(out.size());
    if (wrap) {
        i %= n;
    } else if (i >= n) {
        return;
    }
    out[static_cast<std::size_t>(i)] += v;
}

}  // namespace

std::vector<std::uint8_t> WavBytes(const Sound& sound) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + sound.data.size() * 2);
    auto dataBytes = static_cast<std::uint32_t>(sound.data.size() * 2);
    auto channels = static_cast<std::uint16_t>(sound.channels);
    PutTag(out, "RIFF");
    // The size counts everything after this field: the 44-byte header less its first 8 bytes, plus
    // the data. One second of mono gives 88200 data bytes and 88236 here.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, kRate);
    Put32(out, kRate * 2U * channels);
    Put16(out, static_cast<std::uint16_t>(2 * channels));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : sound.data) {
        // Clamping comes first, since a value beyond the 16-bit range would wrap round to the
        // opposite sign and crackle.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// The coefficients are already divided by a0, so the call operator needs no division. Their sums
// give a gain of exactly 1 at 0 Hz. The frequency must stay below half the sample rate.
Biquad Biquad::LowPass(float hz, float q) {
    Biquad f;
    float w = 2 * kPi * hz / kRate, a = std::sin(w) / (2 * q), c = std::cos(w);
    float a0 = 1 + a;
    f.b0 = (1 - c) / 2 / a0;
    f.b1 = (1 - c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - a) / a0;
    return f;
}

// Here the b terms cancel at 0 Hz, removing any constant offset, and the gain reaches 1 at half
// the sample rate.
Biquad Biquad::HighPass(float hz, float q) {
    Biquad f;
    float w = 2 * kPi * hz / kRate, a = std::sin(w) / (2 * q), c = std::cos(w);
    float a0 = 1 + a;
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - a) / a0;
    return f;
}

// The gain is 1 at the centre whatever q is; a larger q only narrows the band.
Biquad Biquad::BandPass(float hz, float q) {
    Biquad f;
    float w = 2 * kPi * hz / kRate, a = std::sin(w) / (2 * q), c = std::cos(w);
    float a0 = 1 + a;
    f.b0 = a / a0;
    f.b1 = 0;
    f.b2 = -a / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - a) / a0;
    return f;
}

float Biquad::operator()(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must be shifted before the newer ones overwrite them.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

float Sweep::operator()(float x, float hz, float damp) {
    // The cap holds f to about 0.96, because this kind of filter blows up when f grows too large.
    // Sweeps above 7000 Hz simply stay there.
    float f = 2 * std::sin(kPi * std::min(hz, 7000.0f) / kRate);
    low += f * band;
    float high = x - low - damp * band;
    band += f * high;
    return band;
}

// The comb lengths differ so their echoes do not fall together. Size scales only the combs, and
// must leave each line at least one sample long, as the call operator takes remainders by that
// length.
Reverb::Reverb(float size, float damp) : feedback(0.78f), damping(damp) {
    const int combLengths[4] = {1557, 1617, 1491, 1422};
    const int allLengths[2] = {556, 441};
    for (int i = 0; i < 4; ++i) {
        combs[i].line.assign(static_cast<std::size_t>(static_cast<float>(combLengths[i]) * size), 0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        allpasses[i].line.assign(static_cast<std::size_t>(allLengths[i]), 0.0f);
    }
}

float Reverb::operator()(float x) {
    float sum = 0;
    for (Delay& c : combs) {
        float y = c.line[c.at];
        // A low-pass inside the loop, so each round trip loses treble as well as level. With
        // feedback at 0.78 and damping between 0 and 1 the tail always dies away.
        c.store = y * (1 - damping) + c.store * damping;
        c.line[c.at] = x + c.store * feedback;
        c.at = (c.at + 1) % c.line.size();
        sum += y;
    }
    float y = sum * 0.25f;
    for (Delay& a : allpasses) {
        float b = a.line[a.at];
        // The line must take the incoming y before y is replaced by the output; the pair smears
        // the echoes in time without favouring a pitch.
        a.line[a.at] = y + b * 0.5f;
        a.at = (a.at + 1) % a.line.size();
        y = b - y;
    }
    return y;
}

// Rises to 1 at the end of the attack, then falls to about 0.37 after one further decay time. A
// zero attack skips the division and starts at 1.
float Envelope(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void FadeEnds(Samples& s, float inSeconds, float outSeconds) {
    // Fades are limited to the buffer's length, so an empty one is left alone and in a short one
    // the two may overlap. The very first and last samples become zero. Lengths count single
    // samples, so the times hold for mono.
    int in = std::min(static_cast<int>(s.size()), SampleCount(inSeconds));
    int out = std::min(static_cast<int>(s.size()), SampleCount(outSeconds));
    for (int i = 0; i < in; ++i) {
        s[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (int i = 0; i < out; ++i) {
        s[s.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    // A silent buffer stays silent instead of being divided by zero.
    if (m > 0) {
        for (float& v : s) {
            v *= peak / m;
        }
    }
}

void AddBell(Samples& out, int start, float hz, float gain, float decay, bool wrap) {
    const float ratios[4] = {1.0f, 2.0f, 2.76f, 5.4f};
    const float gains[4] = {1.0f, 0.45f, 0.25f, 0.1f};
    int length = SampleCount(decay * 5);
    for (int p = 0; p < 4; ++p) {
        float w = 2 * kPi * hz * ratios[p] / kRate;
        // Higher partials die sooner, the top one 3.4 times as fast, so the tone starts bright and
        // mellows. At five decays even the lowest is below 1 percent, so stopping there is not
        // heard.
        float d = decay / (1.0f + static_cast<float>(p) * 0.8f);
        for (int i = 0; i < length; ++i) {
            float t = static_cast<float>(i) / kRate;
            Add(out, start + i, gain * gains[p] * Envelope(t, 0.004f, d) * std::sin(w * static_cast<float>(i)), wrap);
        }
    }
}

void AddPad(Samples& out, int start, int length, float hz, float gain, bool wrap) {
    const float detune[3] = {-0.004f, 0.0f, 0.005f};
    // The swell takes 40 percent of the note, at most 1.5 s: 0.8 s for a 2 s note. The release
    // comes after the length given, so the note sounds 1.2 s longer than asked.
    float swell = std::min(1.5f, static_cast<float>(length) / kRate * 0.4f);
    int tail = SampleCount(1.2f);
    for (int i = 0; i < length + tail; ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = Smoothstep(0, swell, t);
        if (i > length) {
            env *= 1.0f - static_cast<float>(i - length) / static_cast<float>(tail);
        }
        float v = 0;
        for (float d : detune) {
            float ph = 2 * kPi * hz * (1 + d) * t;
            v += std::sin(ph) + 0.25f * std::sin(2 * ph) + 0.08f * std::sin(3 * ph);
        }
        Add(out, start + i, gain * env * v / 3.0f, wrap);
    }
}

void AddPluck(Samples& out, int start, float hz, float gain, float decay, std::uint32_t seed, bool wrap) {
    // One period of noise circulates in the line and sets the pitch, so it is a whole number of
    // samples: 100 for 440 Hz. At least two are needed for averaging neighbours.
    int period = std::max(2, static_cast<int>(static_cast<float>(kRate) / hz));
    std::vector<float> line(static_cast<std::size_t>(period));
    Random r(seed);
    for (float& v : line) {
        v = r.Signed();
    }
    // Soften the first burst so the pluck is round rather than bright.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            line[i] = 0.5f * (line[i] + line[i - 1]);
        }
    }
    int length = SampleCount(decay * 4);
    // Applied once per period, and decay * hz periods pass in one decay time, so the level falls
    // to about 0.37 in that time; the averaging below dulls the high partials faster still.
    float loss = std::exp(-1.0f / (decay * hz));
    std::size_t at = 0;
    for (int i = 0; i < length; ++i) {
        float v = line[at];
        std::size_t next = (at + 1) % line.size();
        line[at] = loss * 0.5f * (v + line[next]);
        at = next;
        // Ramps the last 2000 samples down and, below, the first 40 up, so neither the cut-off nor
        // the noisy start clicks.
        float fade = i > length - 2000 ? static_cast<float>(length - i) / 2000.0f : 1.0f;
        Add(out, start + i, gain * v * fade * Clamp01(static_cast<float>(i) / 40.0f), wrap);
    }
}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }
