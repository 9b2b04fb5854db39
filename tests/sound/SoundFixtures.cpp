/*
 * Builds WAV bytes from tones and chunks, and turns a recording back into a short string of
 * letters that a test can compare. On the way out, ToneSamples feeds PcmWave, which wraps the
 * samples through Riff, and WriteFile stores the result. On the way back, Listen cuts the
 * recording into windows, has Classify name each one, and joins equal neighbours into stretches
 * for Shape to spell out. Generator and listener share one sample rate, so a window here is also
 * 10 ms of recorded sound.
 */
#include "SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sound/WaveReader.h"

namespace soundtest {

namespace {

constexpr int kRate = 44100;
// 441 samples, in which 500 Hz makes 5 whole cycles and 1500 Hz makes 15. Whole cycles keep each
// tone from leaking into the power measured for the other.
constexpr int kWindow = kRate / 100;
constexpr double kPi = 3.14159265358979323846;

// The power of one frequency in a window (Goertzel).
double PowerAt(const std::vector<double>& window, double hertz) {
    double coefficient = 2.0 * std::cos(2.0 * kPi * hertz / kRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (double sample : window) {
        double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

char Classify(const std::vector<double>& window) {
    double energy = 0.0;
    for (double sample : window) {
        energy += sample * sample;
    }
    // Samples come scaled to -1..1, where a half-scale sine has a root mean square of about 0.35.
    // The silence test comes first because comparing two powers would name a tone even for a
    // silent window.
    if (std::sqrt(energy / window.size()) < 0.02) {
        return 'S';
    }
    return PowerAt(window, 500.0) > PowerAt(window, 1500.0) ? 'L' : 'H';
}

}  // namespace

std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Le32(DWORD value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

std::string Riff(const std::vector<Chunk>& chunks, const std::string& form) {
    std::string body = form;
    for (const Chunk& chunk : chunks) {
        // A claimed size changes the header alone; the bytes and their padding still follow the
        // real length. That is how a test makes a chunk that promises more than it holds.
        DWORD size = chunk.claimedSize != 0xFFFFFFFF ? chunk.claimedSize : static_cast<DWORD>(chunk.bytes.size());
        body += chunk.id + Le32(size) + chunk.bytes;
        if (chunk.bytes.size() % 2 == 1) {
            body += '\0';
        }
    }
    // The RIFF size counts the form name, chunk headers and pad bytes, but not its own 8 bytes,
    // whereas a chunk's size leaves out its pad byte.
    return "RIFF" + Le32(static_cast<DWORD>(body.size())) + body;
}

std::string FormatBytes(WORD tag, WORD channels, DWORD rate, WORD bits) {
    // Two channels of 16 bits give a block of 4 bytes, and at 44100 Hz a byte rate of 176400.
    WORD block = static_cast<WORD>(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
}

std::string PcmWave(WORD channels, DWORD rate, WORD bits, const std::string& samples) {
    return Riff({{"fmt ", FormatBytes(1, channels, rate, bits)}, {"data", samples}});
}

std::string ToneSamples(const std::vector<Tone>& pieces) {
    std::string samples;
    for (const Tone& piece : pieces) {
        // 300 ms give 13230 samples. The phase starts at zero for each piece, and 0 Hz yields
        // sin(0) throughout, which is silence.
        int count = kRate * piece.milliseconds / 1000;
        for (int i = 0; i < count; ++i) {
            double value = 0.5 * std::sin(2.0 * kPi * piece.hertz * i / kRate);
            // The mask keeps the low 16 bits of a negative sample, its two's complement form: -1
            // becomes 0xFFFF.
            samples += Le16(static_cast<unsigned>(static_cast<int>(std::lround(value * 32767.0))) & 0xFFFF);
        }
    }
    return samples;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The parent folders are made first because a stream does not create them. The temporary
    // stream closes at the end of its statement, so the file is complete on return.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string CaptureOutputTo(const std::string& dir) {
    std::string output = dir + "/output.wav";
    WriteFile(dir + "/alsoft.conf",
              "drivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
              "[wave]\nfile = " + output + "\n");
    setenv("ALSOFT_CONF", (dir + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);  // scripts/test asks for the null driver otherwise
    return output;
}

std::vector<Stretch> Listen(const std::string& outputPath) {
    WaveReader reader;
    std::vector<Stretch> runs;
    // An unreadable recording gives no stretches, and so the shape "". Judges must reject that
    // shape before they touch front() or back().
    if (FAILED(reader.Open(outputPath)) || reader.Format()->wBitsPerSample != 16) {
        return runs;
    }
    int channels = reader.Format()->nChannels;
    std::vector<std::int16_t> samples(reader.DataSize() / 2);
    DWORD got = 0;
    reader.Read(reader.DataSize(), reinterpret_cast<BYTE*>(samples.data()), &got);

    std::vector<double> window(kWindow);
    std::size_t frames = samples.size() / channels;
    for (std::size_t start = 0; start + kWindow <= frames; start += kWindow) {
        for (int i = 0; i < kWindow; ++i) {
            double sum = 0.0;
            for (int c = 0; c < channels; ++c) {
                sum += samples[(start + i) * channels + c] / 32768.0;
            }
            window[i] = sum / channels;
        }
        char kind = Classify(window);
        if (!runs.empty() && runs.back().kind == kind) {
            ++runs.back().windows;
        } else {
            runs.push_back({kind, 1});
        }
    }
    // Fold the blips of a change of sound into what came before.
    std::vector<Stretch> folded;
    // With L 20, H 2, L 20 the blip joins the first L, and the next L then joins it too, giving
    // one L of 42. A short run at the very start is kept, since nothing stands before it.
    for (const Stretch& run : runs) {
        if (!folded.empty() && (run.windows < 3 || folded.back().kind == run.kind)) {
            folded.back().windows += run.windows;
        } else {
            folded.push_back(run);
        }
    }
    return folded;
}

std::string Shape(const std::vector<Stretch>& runs) {
    std::string shape;
    for (const Stretch& run : runs) {
        if (!(shape.empty() && run.kind == 'S')) {
            shape += run.kind;
        }
    }
    return shape;
}

std::string HearUntilRight(const std::function<std::vector<Stretch>()>& hear,
                           const std::function<std::string(const std::vector<Stretch>&)>& judge) {
    std::string fault;
    // Each attempt runs the whole scenario again, so variables that hear sets hold the values of
    // the last attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        fault = judge(hear());
        if (fault.empty()) {
            break;
        }
    }
    return fault;
}

}  // namespace soundtest
