#pragma once
// Small building blocks for synthesised sound: oscillators, noise, filters, envelopes,
// a reverb, and the WAV writer (16-bit PCM, 44.1 kHz).
#include <cstdint>
#include <string>
#include <vector>

constexpr int kRate = 44100;

using Samples = std::vector<float>;

struct Sound {
    int channels = 1;
    Samples data;  // interleaved, -1 to 1
};

std::vector<std::uint8_t> WavBytes(const Sound& sound);

inline int SampleCount(float seconds) { return static_cast<int>(seconds * kRate); }

// Biquad band-pass, low-pass and high-pass filters (RBJ cookbook forms).
class Biquad {
public:
    static Biquad LowPass(float hz, float q = 0.707f);
    static Biquad HighPass(float hz, float q = 0.707f);
    static Biquad BandPass(float hz, float q);
    float operator()(float x);

private:
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// State-variable filter whose frequency may change every sample (for sweeps).
struct Sweep {
    float low = 0, band = 0;
    // Returns the band-pass output; damp 0.1 is sharp, 1.5 broad.
    float operator()(float x, float hz, float damp);
};

// A plain Schroeder reverb: its output is the wet signal only.
class Reverb {
public:
    explicit Reverb(float size = 1.0f, float damping = 0.3f);
    float operator()(float x);

private:
    struct Delay {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    Delay combs[4];
    Delay allpasses[2];
    float feedback, damping;
};

// Exponential decay envelope with a short linear attack, so nothing starts with a click.
float Envelope(float t, float attack, float decay);
// Soft fade at both ends of a one-shot effect.
void FadeEnds(Samples& s, float inSeconds, float outSeconds);
// Scales so the loudest sample reaches peak.
void Normalize(Samples& s, float peak);

// A bell-like tone: a few inharmonic partials with their own decays.
void AddBell(Samples& out, int start, float hz, float gain, float decay, bool wrap = false);
// A soft sustained note: detuned sines with a slow swell.
void AddPad(Samples& out, int start, int length, float hz, float gain, bool wrap = false);
// A plucked string (Karplus-Strong) with its own random seed.
void AddPluck(Samples& out, int start, float hz, float gain, float decay, std::uint32_t seed,
              bool wrap = false);

float NoteHz(int midi);
