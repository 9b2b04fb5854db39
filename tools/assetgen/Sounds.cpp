/*
 * Renders a named effect from layers of band-passed noise, gliding sines and bell notes.
 * MakeEffect looks the name up through Effect, whose table holds one recipe per file name. A
 * recipe starts with a buffer of fixed length, and the helpers add their layers into it, so layers
 * mix and their order hardly matters. Gains inside a recipe are therefore only relative:
 * MakeEffect scales the finished mix to a common peak and then fades its ends, except for the
 * looping glide sound. Noise and random pitches come from seeds written into the recipes.
 */
#include "Sounds.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Math3.h"
#include "Noise.h"

namespace {

// The length chosen here is final for most recipes: Whoosh and Glide stop at the end of the buffer
// instead of growing it, so a layer that runs longer is cut off.
Samples Silence(float seconds) { return Samples(static_cast<std::size_t>(SampleCount(seconds)), 0.0f); }

// Noise through a band-pass whose centre glides from hz0 to hz1.
void Whoosh(Samples& s, float start, float length, float hz0, float hz1, float damp, float gain,
            float attack, float decay, std::uint32_t seed) {
    // Adds to what the buffer already holds. A layer starting past the end adds nothing, and the
    // filter starts from rest on each call.
    Random r(seed);
    Sweep f;
    int n = SampleCount(length), at = SampleCount(start);
    for (int i = 0; i < n && at + i < static_cast<int>(s.size()); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        // The glide is even in pitch, not in hertz: from 400 to 2200 it passes about 938 at the
        // halfway point, the geometric mean. Both ends must be above zero for the ratio to work.
        float hz = hz0 * std::pow(hz1 / hz0, t);
        float env = Envelope(static_cast<float>(i) / kRate, attack, decay);
        s[static_cast<std::size_t>(at + i)] += gain * env * f(r.Signed(), hz, damp);
    }
}

// A sine that glides from hz0 to hz1, with a little vibrato.
void Glide(Samples& s, float start, float length, float hz0, float hz1, float gain, float attack,
           float decay, float vibrato = 0) {
    int n = SampleCount(length), at = SampleCount(start);
    float phase = 0;
    for (int i = 0; i < n && at + i < static_cast<int>(s.size()); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float sec = static_cast<float>(i) / kRate;
        float hz = hz0 * std::pow(hz1 / hz0, t) * (1 + vibrato * std::sin(2 * kPi * 6 * sec));
        // The phase is summed step by step because the frequency changes with each sample.
        // Computing the sine from hz times elapsed time would bend the pitch wrongly during the
        // glide. A vibrato of 0.02 sways the pitch 2 percent either way, six times a second.
        phase += 2 * kPi * hz / kRate;
        s[static_cast<std::size_t>(at + i)] += gain * Envelope(sec, attack, decay) * std::sin(phase);
    }
}

// Wet ground: a soft thump and a short splash.
Samples Footstep(std::uint32_t seed, float pitch) {
    // The thump is the falling sine, the splash two noise bursts, the second higher, quieter and
    // 25 ms later. Pitch scales all their frequencies but not their timing, so 0.94 and 1.06 give
    // variants of the same length.
    Samples s = Silence(0.32f);
    Glide(s, 0, 0.12f, 140 * pitch, 70 * pitch, 0.5f, 0.002f, 0.04f);
    Whoosh(s, 0.005f, 0.25f, 1800 * pitch, 900 * pitch, 0.9f, 0.9f, 0.003f, 0.05f, seed);
    Whoosh(s, 0.03f, 0.2f, 3500 * pitch, 2500 * pitch, 1.2f, 0.35f, 0.01f, 0.04f, seed + 1);
    return s;
}

// Cloth snapping taut or folding: a swish with a click.
Samples Canopy(bool opening) {
    Samples s = Silence(0.5f);
    // The flag sets both the sweep's direction and the click's place: when true the noise rises
    // from 400 to 2200 and the click comes at 0.22 s, near the end of the swish; when false the
    // noise falls and the click comes at 0.02 s.
    Whoosh(s, 0, 0.35f, opening ? 400 : 2200, opening ? 2200 : 400, 0.8f, 0.8f, 0.06f, 0.12f, opening ? 31 : 32);
    Glide(s, opening ? 0.22f : 0.02f, 0.08f, 1800, 1200, 0.25f, 0.001f, 0.015f);
    Whoosh(s, opening ? 0.22f : 0.02f, 0.12f, 300, 200, 0.5f, 0.9f, 0.002f, 0.03f, 33);
    return s;
}

// Rising or falling run of bell notes.
Samples Chimes(const std::vector<int>& notes, float step, float decay, float gain) {
    // Each bell rings for five times its decay, so the buffer leaves that much room after the last
    // step. Two notes 0.09 s apart with a decay of 0.35 s take 0.18 + 1.75 = 1.93 s. Notes are
    // MIDI numbers, and a step of zero strikes them together.
    Samples s = Silence(step * static_cast<float>(notes.size()) + decay * 5);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        AddBell(s, SampleCount(step * static_cast<float>(i)), NoteHz(notes[i]), gain, decay);
    }
    return s;
}

// Size stretches the buffer, the noise and the spread of the droplets together, so that all of
// them fit: at size 1 the buffer lasts 0.8 s, the noise 0.7 s, and the last droplet can start at
// 0.3 s. The droplets are six short sines, each rising to 1.8 times its first pitch.
Samples Splash(std::uint32_t seed, float size) {
    Samples s = Silence(0.4f + 0.4f * size);
    Whoosh(s, 0, 0.5f * size + 0.2f, 2500, 700, 1.0f, 1.0f, 0.003f, 0.09f * size + 0.04f, seed);
    Random r(seed + 7);
    for (int i = 0; i < 6; ++i) {
        float at = r.Range(0.02f, 0.25f * size + 0.05f);
        float hz = r.Range(500, 1400);
        Glide(s, at, 0.06f, hz, hz * 1.8f, 0.25f, 0.002f, 0.02f);
    }
    return s;
}

// The table is built on the first call and kept. It stores functions, not samples, so only the
// requested effect is rendered, anew on each call. A name without an entry throws.
Samples Effect(const std::string& name) {
    static const std::map<std::string, std::function<Samples()>> effects = {
        {"decide.wav", [] { return Chimes({76, 83}, 0.09f, 0.35f, 0.5f); }},
        {"dashWetGround.wav", [] { return Footstep(41, 1.0f); }},
        {"dashLeftWetGround.wav", [] { return Footstep(42, 0.94f); }},
        {"dashRightWetGround.wav", [] { return Footstep(43, 1.06f); }},
        {"jump.wav", [] {
             Samples s = Footstep(44, 1.1f);
             // The footstep lasts only 0.32 s, while the whoosh added next runs until 0.37 s;
             // without the longer buffer its end would be cut.
             s.resize(static_cast<std::size_t>(SampleCount(0.45f)), 0.0f);
             Whoosh(s, 0.02f, 0.35f, 500, 2600, 0.7f, 0.5f, 0.05f, 0.12f, 45);
             return s;
         }},
        {"airSkylid.wav", [] {
             // Loops while gliding: wind that flutters, periodic so the loop joins.
             Samples s = Silence(2.0f);
             Random r(46);
             Samples noise(s.size());
             for (float& v : noise) v = r.Signed();
             Sweep f;
             // The first pass only brings the filter up to its running state; the second, over the
             // same noise, is kept. The filter thus enters the kept pass as it leaves it, and the
             // last sample leads on to the first. With a single pass the loop would start from a
             // filter at rest and click.
             for (int pass = 0; pass < 2; ++pass) {
                 for (std::size_t i = 0; i < s.size(); ++i) {
                     float t = static_cast<float>(i) / static_cast<float>(s.size());
                     // Both sines complete whole cycles over the buffer, 2 here and 14 for the
                     // flutter, which the loop needs to join. A fractional count would make the
                     // pitch or loudness jump. The centre moves between 450 and 950 Hz.
                     float hz = 700 + 250 * std::sin(2 * kPi * 2 * t);
                     float flutter = 0.75f + 0.25f * std::sin(2 * kPi * 14 * t);
                     float v = f(noise[i], hz, 0.6f) * flutter;
                     if (pass == 1) s[i] = v;
                 }
             }
             return s;
         }},
        {"closeSkylid.wav", [] { return Canopy(true); }},
        {"openSkylid.wav", [] { return Canopy(false); }},
        {"swing.wav", [] {
             Samples s = Silence(0.4f);
             Whoosh(s, 0, 0.35f, 300, 1600, 0.5f, 1.0f, 0.12f, 0.08f, 47);
             return s;
         }},
        {"disperse.wav", [] {
             Samples s = Silence(0.9f);
             Whoosh(s, 0, 0.8f, 1200, 250, 1.4f, 1.0f, 0.01f, 0.2f, 48);
             Samples bells = Chimes({88, 91, 95}, 0.05f, 0.12f, 0.15f);
             for (std::size_t i = 0; i < std::min(s.size(), bells.size()); ++i) s[i] += bells[i];
             return s;
         }},
        {"callCloud.wav", [] {
             Samples s = Silence(1.3f);
             // The two voices start a fifth apart (220 and 330) and both rise an octave, so they
             // keep that interval all the way; their different vibrato depths stop them from
             // fusing.
             Glide(s, 0, 1.2f, 220, 440, 0.5f, 0.3f, 0.6f, 0.02f);
             Glide(s, 0, 1.2f, 330, 660, 0.25f, 0.3f, 0.6f, 0.03f);
             return s;
         }},
        {"calledCloud.wav", [] {
             Samples s = Silence(1.4f);
             Whoosh(s, 0, 1.3f, 90, 160, 0.8f, 2.0f, 0.4f, 0.5f, 49);
             Glide(s, 0, 1.2f, 55, 50, 0.4f, 0.3f, 0.5f);
             return s;
         }},
        {"prevWaterShot.wav", [] {
             Samples s = Silence(0.7f);
             Random r(50);
             for (int i = 0; i < 9; ++i) {
                 float at = 0.06f * static_cast<float>(i);
                 // The base pitch climbs 60 Hz per bubble and the random part adds at most 50, so
                 // each bubble starts higher than the one before: 300 to 350, then 360 to 410.
                 float hz = 300 + 60 * static_cast<float>(i) + r.Range(0, 50);
                 Glide(s, at, 0.08f, hz, hz * 1.6f, 0.35f, 0.003f, 0.025f);
             }
             return s;
         }},
        {"waterShot.wav", [] {
             Samples s = Silence(0.45f);
             Glide(s, 0, 0.2f, 900, 250, 0.6f, 0.003f, 0.06f);
             Whoosh(s, 0, 0.3f, 2000, 800, 1.0f, 0.6f, 0.005f, 0.06f, 51);
             return s;
         }},
        {"rainOnSkylid.wav", [] {
             Samples s = Silence(0.35f);
             Random r(52);
             for (int i = 0; i < 5; ++i) {
                 // Each drop has its own seed, 53 to 57, so the five are not copies of one noise
                 // burst. The latest start, 0.2 s, still leaves room for the drop's 0.05 s.
                 Whoosh(s, r.Range(0, 0.2f), 0.05f, 4000, 3000, 0.8f, 0.5f, 0.001f, 0.008f, 53 + static_cast<std::uint32_t>(i));
             }
             return s;
         }},
        {"hitAttack.wav", [] {
             Samples s = Silence(0.35f);
             Glide(s, 0, 0.2f, 180, 60, 0.9f, 0.002f, 0.05f);
             Whoosh(s, 0, 0.15f, 2500, 1200, 1.0f, 0.8f, 0.001f, 0.02f, 58);
             return s;
         }},
        {"playerDamage.wav", [] {
             Samples s = Splash(59, 0.6f);
             Glide(s, 0, 0.4f, 520, 260, 0.35f, 0.01f, 0.15f, 0.03f);
             return s;
         }},
        {"breakWater.wav", [] { return Splash(60, 1.0f); }},
        {"getSkylid.wav", [] { return Chimes({72, 76, 79, 84}, 0.1f, 0.4f, 0.4f); }},
        {"touchSun.wav", [] { return Chimes({81, 88}, 0.05f, 0.5f, 0.45f); }},
        {"getSun.wav", [] { return Chimes({93}, 0.0f, 0.2f, 0.4f); }},
        {"extinctionSun.wav", [] {
             Samples s = Silence(1.1f);
             Glide(s, 0, 1.0f, 880, 330, 0.4f, 0.02f, 0.35f, 0.01f);
             Whoosh(s, 0, 0.9f, 3000, 600, 1.2f, 0.25f, 0.05f, 0.3f, 61);
             return s;
         }},
        {"explosionSun.wav", [] {
             Samples s = Silence(1.6f);
             Glide(s, 0, 0.8f, 120, 40, 0.9f, 0.003f, 0.25f);
             Whoosh(s, 0, 1.2f, 3000, 300, 1.4f, 1.0f, 0.003f, 0.3f, 62);
             Samples bells = Chimes({84, 88, 91, 96}, 0.04f, 0.3f, 0.2f);
             // The bells last 4 * 0.04 + 5 * 0.3 = 1.66 s, longer than the 1.6 s buffer, so the
             // shorter length bounds the loop; only their nearly silent tail is lost.
             for (std::size_t i = 0; i < std::min(s.size(), bells.size()); ++i) s[i] += bells[i];
             return s;
         }},
        {"sunIntoLight.wav", [] { return Chimes({84, 88, 91, 96}, 0.05f, 0.15f, 0.35f); }},
        {"lightAppear.wav", [] {
             Samples s = Silence(0.9f);
             Glide(s, 0, 0.8f, 1320, 1760, 0.2f, 0.3f, 0.3f, 0.01f);
             Whoosh(s, 0, 0.8f, 5000, 6500, 0.5f, 0.3f, 0.3f, 0.25f, 63);
             return s;
         }},
        {"resultDrum.wav", [] {
             Samples s = Silence(1.3f);
             Glide(s, 0, 1.2f, 110, 70, 1.0f, 0.002f, 0.35f);
             Glide(s, 0, 0.6f, 165, 110, 0.3f, 0.002f, 0.15f);
             Whoosh(s, 0, 0.3f, 900, 300, 1.5f, 0.8f, 0.001f, 0.04f, 64);
             return s;
         }},
    };
    auto it = effects.find(name);
    if (it == effects.end()) {
        throw std::runtime_error("no sound effect named " + name);
    }
    return it->second();
}

}  // namespace

// Each name here needs a recipe of the same name in Effect, or MakeEffect throws for it. The table
// cannot supply this list, since a std::map would return the names sorted.
std::vector<std::string> EffectNames() {
    return {"decide.wav",        "dashWetGround.wav",  "dashLeftWetGround.wav", "dashRightWetGround.wav",
            "jump.wav",          "airSkylid.wav",      "closeSkylid.wav",       "openSkylid.wav",
            "swing.wav",         "disperse.wav",       "callCloud.wav",         "calledCloud.wav",
            "prevWaterShot.wav", "waterShot.wav",      "rainOnSkylid.wav",      "hitAttack.wav",
            "playerDamage.wav",  "breakWater.wav",     "getSkylid.wav",         "touchSun.wav",
            "getSun.wav",        "extinctionSun.wav",  "explosionSun.wav",      "sunIntoLight.wav",
            "lightAppear.wav",   "resultDrum.wav"};
}

Sound MakeEffect(const std::string& name) {
    Sound sound;
    sound.data = Effect(name);
    // Brings loud and quiet recipes to the same peak, so a layer's gain of 2.0 does not clip. The
    // fade follows, so a peak within the first 2 ms or last 50 ms ends up below 0.8.
    Normalize(sound.data, 0.8f);
    if (name != "airSkylid.wav") {  // the glide loops; its ends already meet
        FadeEnds(sound.data, 0.002f, 0.05f);
    }
    return sound;
}
