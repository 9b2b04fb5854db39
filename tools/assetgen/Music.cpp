// The four pieces of music. Each is built as an exact loop: notes that ring past the end
// wrap round to the start, and noise and reverb are run twice round the loop so that the
// second time round, the one kept, already carries the tails of the first.
#include <cmath>
#include <functional>
#include <stdexcept>

#include "Math3.h"
#include "Noise.h"
#include "Sounds.h"

namespace {

// Two channels of equal length, filled with silence so that each voice can be added on top.
// Interleave walks both by the left one's length, so they must stay the same size.
struct Stereo {
    Samples left, right;
    explicit Stereo(int n) : left(static_cast<std::size_t>(n), 0.0f), right(static_cast<std::size_t>(n), 0.0f) {}
};

// Runs a filter chain twice round looped noise and keeps the second pass.
Samples LoopedNoise(int n, std::uint32_t seed, const std::function<float(float, int)>& chain) {
    Random r(seed);
    // The noise is drawn once and replayed, so the kept pass starts with the filters still ringing
    // from the very samples that end the loop. Fresh noise in the second pass would leave a step
    // at the seam.
    Samples noise(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
    for (float& v : noise) {
        v = r.Signed();
    }
    // i restarts at 0 in each pass while the chain's filters keep their state. A chain that shapes
    // loudness by i must therefore fit whole cycles into n samples.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            float v = chain(noise[static_cast<std::size_t>(i)], i);
            if (pass == 1) {
                out[static_cast<std::size_t>(i)] = v;
            }
        }
    }
    return out;
}

void AddReverb(Samples& s, float size, float wet) {
    Reverb reverb(size, 0.35f);
    Samples tail(s.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            float v = reverb(s[i]);
            if (pass == 1) {
                tail[i] = v;
            }
        }
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] += wet * tail[i];
    }
}

// from must be at least as long as into, since into sets the count. Nothing is clipped here;
// Interleave scales the finished sum.
void Mix(Samples& into, const Samples& from, float gain) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        into[i] += gain * from[i];
    }
}

// Soft rain under everything: hiss, patter and a slow swell.
Samples RainBed(int n, std::uint32_t seed, float brightness) {
    // The filters live outside the lambda because they must remember earlier samples through both
    // passes. Each call makes its own, so two beds never share state.
    Biquad low = Biquad::LowPass(3500 * brightness), high = Biquad::HighPass(250);
    Biquad patter = Biquad::BandPass(1400 * brightness, 0.8f);
    float period = static_cast<float>(n);
    return LoopedNoise(n, seed, [&](float x, int i) {
        // Three whole swells fit the loop, so the level is 0.8 at both ends and moves between 0.6
        // and 1.0.
        float swell = 0.8f + 0.2f * std::sin(2 * kPi * 3 * static_cast<float>(i) / period);
        return swell * (0.6f * high(low(x)) + 0.5f * patter(x));
    });
}

// Short water ticks scattered round the loop.
void Drops(Samples& s, int count, std::uint32_t seed, float gain) {
    Random r(seed);
    long n = static_cast<long>(s.size());
    for (int k = 0; k < count; ++k) {
        long at = static_cast<long>(r.Unit() * static_cast<float>(n));
        float hz = r.Range(1500, 4200), g = gain * r.Range(0.3f, 1.0f);
        float phase = 0;
        int len = SampleCount(0.03f);
        for (int i = 0; i < len; ++i) {
            float t = static_cast<float>(i) / kRate;
            // The pitch rises during the tick, so phase is summed step by step rather than taken
            // from t. At 2000 Hz the factor reaches about 1.54 by 0.03 s, ending near 3080 Hz.
            phase += 2 * kPi * hz * (1 + 0.6f * t * 30) / kRate;
            // The remainder carries a tick that starts near the end over to the start of the loop.
            s[static_cast<std::size_t>((at + i) % n)] += g * Envelope(t, 0.001f, 0.006f) * std::sin(phase);
        }
    }
}

void MixBoth(Stereo& st, const Samples& from, float gain) {
    Mix(st.left, from, gain);
    Mix(st.right, from, gain);
}

// A room round both sides, a little different in each ear.
void AddStereoReverb(Stereo& st, float size, float wet) {
    AddReverb(st.left, size, wet);
    AddReverb(st.right, size * 1.05f, wet);
}

Sound Interleave(const Stereo& st, float peak) {
    Samples l = st.left, r = st.right;
    float m = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        m = std::max(m, std::max(std::fabs(l[i]), std::fabs(r[i])));
    }
    Sound out;
    out.channels = 2;
    out.data.resize(l.size() * 2);
    // One gain for both sides keeps the balance between the ears. With a loudest sample of 1.4 and
    // a peak of 0.7 it is 0.5; silence keeps a gain of 1 instead of dividing by zero. Gains used
    // earlier in a piece thus matter only against each other.
    float k = m > 0 ? peak / m : 1.0f;
    for (std::size_t i = 0; i < l.size(); ++i) {
        out.data[2 * i] = l[i] * k;
        out.data[2 * i + 1] = r[i] * k;
    }
    return out;
}

// beat counts from the start of the bar, and length is in beats too. length only sets how slowly a
// bell fades, so notes may overlap.
struct Note {
    float beat, length;
    int midi;
};

Sound Title() {
    const float beat = 0.75f;  // 80 beats a minute, 16 bars of four
    const int bars = 16;
    int n = SampleCount(beat * 4 * bars);
    Stereo st(n);
    // F major: F, Dm, Bb, C and friends.
    const int chords[bars][3] = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55},
                                 {53, 57, 60}, {45, 48, 52}, {46, 50, 53}, {48, 52, 55},
                                 {50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55},
                                 {46, 50, 53}, {48, 52, 55}, {53, 57, 60}, {53, 57, 60}};
    // One list per bar, read without a check, so it needs as many entries as there are bars. Gaps
    // are rests, and the lone note in the last bar leads back into the first.
    const std::vector<std::vector<Note>> melody = {
        {{0, 1.5f, 81}, {1.5f, 0.5f, 84}, {2, 1, 81}, {3, 1, 79}},
        {{0, 2, 77}, {2, 1, 74}, {3, 1, 77}},
        {{0, 1.5f, 77}, {1.5f, 0.5f, 79}, {2, 1, 81}, {3, 1, 82}},
        {{0, 2, 84}, {2, 2, 79}},
        {{0, 1.5f, 81}, {1.5f, 0.5f, 84}, {2, 1, 89}, {3, 1, 88}},
        {{0, 2, 84}, {2, 1, 81}, {3, 1, 79}},
        {{0, 1, 77}, {1, 1, 79}, {2, 1, 81}, {3, 1, 86}},
        {{0, 3, 84}},
        {{0, 1.5f, 86}, {1.5f, 0.5f, 84}, {2, 2, 81}},
        {{0, 1.5f, 82}, {1.5f, 0.5f, 81}, {2, 2, 77}},
        {{0, 1, 81}, {1, 1, 84}, {2, 2, 89}},
        {{0, 1.5f, 88}, {1.5f, 0.5f, 86}, {2, 1, 84}, {3, 1, 79}},
        {{0, 1.5f, 86}, {1.5f, 0.5f, 84}, {2, 1, 82}, {3, 1, 81}},
        {{0, 2, 79}, {2, 1, 76}, {3, 1, 79}},
        {{0, 3, 77}},
        {{3, 1, 72}},
    };
    const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int bar = 0; bar < bars; ++bar) {
        // Counted from the top of the piece for every bar, so rounding to whole samples cannot
        // pile up.
        int barStart = SampleCount(beat * 4 * static_cast<float>(bar));
        for (int k = 0; k < 3; ++k) {
            AddPad(st.left, barStart, SampleCount(beat * 4), NoteHz(chords[bar][k]), 0.05f, true);
            AddPad(st.right, barStart, SampleCount(beat * 4), NoteHz(chords[bar][k] + (k == 1 ? 12 : 0)), 0.05f, true);
        }
        AddPluck(st.left, barStart, NoteHz(chords[bar][0] - 12), 0.35f, 1.2f, 100U + static_cast<std::uint32_t>(bar), true);
        AddPluck(st.right, barStart, NoteHz(chords[bar][0] - 12), 0.35f, 1.2f, 200U + static_cast<std::uint32_t>(bar), true);
        for (int e = 0; e < 8; ++e) {
            // Steps up the chord and down again: the first bar gives 65, 69, 72, 69 twice, with
            // the notes alternating between left and right.
            int midi = chords[bar][arp[e]] + 12;
            Samples& side = e % 2 == 0 ? st.left : st.right;
            AddPluck(side, barStart + SampleCount(beat * 0.5f * static_cast<float>(e)), NoteHz(midi), 0.16f, 0.6f,
                     300U + static_cast<std::uint32_t>(bar * 8 + e), true);
        }
        for (const Note& note : melody[static_cast<std::size_t>(bar)]) {
            int at = barStart + SampleCount(beat * note.beat);
            // Longer notes fade more slowly: half a beat gives 0.475, two beats 0.85.
            float decay = 0.35f + 0.25f * note.length;
            AddBell(st.left, at, NoteHz(note.midi), 0.22f, decay, true);
            // The right ear hears the bell 12 ms later and slightly softer, which pulls it gently
            // to the left.
            AddBell(st.right, at + SampleCount(0.012f), NoteHz(note.midi), 0.2f, decay, true);
        }
    }
    Mix(st.left, RainBed(n, 401, 0.8f), 0.05f);
    Mix(st.right, RainBed(n, 402, 0.8f), 0.05f);
    // Comes after the rain so that everything shares one room, and before Interleave, which must
    // measure the peak with the tails in it.
    AddStereoReverb(st, 1.0f, 0.5f);
    return Interleave(st, 0.7f);
}

Sound Rain() {
    int n = SampleCount(40.0f);
    Stereo st(n);
    Mix(st.left, RainBed(n, 501, 1.0f), 1.0f);
    Mix(st.right, RainBed(n, 502, 1.0f), 1.0f);
    Drops(st.left, 900, 503, 0.25f);
    Drops(st.right, 900, 504, 0.25f);
    // Drips from an eave and a far roll of thunder.
    Random r(505);
    for (int k = 0; k < 40; ++k) {
        int at = static_cast<int>(r.Unit() * static_cast<float>(n));
        AddBell(k % 2 ? st.left : st.right, at, r.Range(700, 1100), 0.05f, 0.05f, true);
    }
    Biquad rumbleFilter = Biquad::LowPass(90);
    float period = static_cast<float>(n);
    Samples rumble = LoopedNoise(n, 506, [&](float x, int i) {
        float t = static_cast<float>(i) / period;
        // One sine cycle over the loop, with its lower half cut to zero and the rest sharpened by
        // the sixth power: a single roll that peaks at 10 s and is silent for the last 20.
        float swell = std::pow(std::max(0.0f, std::sin(2 * kPi * t)), 6.0f);
        return rumbleFilter(x) * swell;
    });
    MixBoth(st, rumble, 2.5f);
    return Interleave(st, 0.6f);
}

Sound Atmosphere() {
    const float chordSeconds = 4.5f;
    const int chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                              {57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    int n = SampleCount(chordSeconds * 8);
    Stereo st(n);
    Random r(601);
    for (int c = 0; c < 8; ++c) {
        int at = SampleCount(chordSeconds * static_cast<float>(c));
        for (int k = 0; k < 3; ++k) {
            AddPad(st.left, at, SampleCount(chordSeconds), NoteHz(chords[c][k]), 0.06f, true);
            AddPad(st.right, at, SampleCount(chordSeconds), NoteHz(chords[c][k] + (k == 0 ? 12 : 0)), 0.06f, true);
        }
        for (int b = 0; b < 3; ++b) {
            // Unit stays below 1, so this picks note 0, 1 or 2 of the chord, two octaves up.
            int midi = chords[c][static_cast<int>(r.Unit() * 3) % 3] + 24;
            AddBell(b % 2 ? st.left : st.right, at + SampleCount(r.Range(0.3f, chordSeconds - 0.5f)), NoteHz(midi), 0.08f, 0.9f, true);
        }
    }
    Biquad air = Biquad::BandPass(900, 0.5f);
    float period = static_cast<float>(n);
    Samples wind = LoopedNoise(n, 602, [&](float x, int i) {
        return air(x) * (0.6f + 0.4f * std::sin(2 * kPi * 4 * static_cast<float>(i) / period));
    });
    MixBoth(st, wind, 0.08f);
    AddStereoReverb(st, 1.2f, 0.7f);
    return Interleave(st, 0.6f);
}

Sound Sparrows() {
    int n = SampleCount(32.0f);
    Stereo st(n);
    Random r(701);
    // A few birds, each with its own pitch and place, singing short phrases.
    for (int phrase = 0; phrase < 46; ++phrase) {
        int bird = static_cast<int>(r.Unit() * 4) % 4;
        float pan = 0.2f + 0.2f * static_cast<float>(bird);
        float base = 3200 + 450 * static_cast<float>(bird);
        long at = static_cast<long>(r.Unit() * static_cast<float>(n));
        int chirps = 2 + static_cast<int>(r.Unit() * 5);
        for (int c = 0; c < chirps; ++c) {
            float len = r.Range(0.04f, 0.1f);
            float up = r.Range(0.7f, 1.5f);
            float phase = 0;
            int samples = SampleCount(len);
            for (int i = 0; i < samples; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(samples);
                // Slides from base to base times up, with a 5 percent wobble at 40 Hz. t * len is
                // the time in seconds, so the wobble keeps its rate in chirps of different length.
                float hz = base * (1 + (up - 1) * t) * (1 + 0.05f * std::sin(2 * kPi * 40 * t * len));
                phase += 2 * kPi * hz / kRate;
                // The half sine is zero at both ends of the chirp, which keeps it from clicking.
                float v = 0.2f * std::sin(kPi * t) * std::sin(phase);
                // at can grow past n as the phrase goes on, so each index is wrapped.
                std::size_t k = static_cast<std::size_t>((at + i) % n);
                st.left[k] += v * (1 - pan);
                st.right[k] += v * pan;
            }
            at += samples + SampleCount(r.Range(0.03f, 0.12f));
        }
    }
    Biquad breeze = Biquad::LowPass(600);
    float period = static_cast<float>(n);
    Samples wind = LoopedNoise(n, 702, [&](float x, int i) {
        return breeze(x) * (0.7f + 0.3f * std::sin(2 * kPi * 2 * static_cast<float>(i) / period));
    });
    MixBoth(st, wind, 0.25f);
    Drops(st.left, 60, 703, 0.08f);
    Drops(st.right, 60, 704, 0.08f);
    AddStereoReverb(st, 0.8f, 0.25f);
    return Interleave(st, 0.6f);
}

}  // namespace

std::vector<std::string> MusicNames() { return {"title.wav", "hearing_rain2.wav", "atmosphere.wav", "sparrows.wav"}; }

// Names must match those in MusicNames exactly. A piece is built afresh on each call, and an
// unknown name throws.
Sound MakeMusic(const std::string& name) {
    if (name == "title.wav") return Title();
    if (name == "hearing_rain2.wav") return Rain();
    if (name == "atmosphere.wav") return Atmosphere();
    if (name == "sparrows.wav") return Sparrows();
    throw std::runtime_error("no music named " + name);
}
