#pragma once
// Small WAV files made in the tests, and a listening post on OpenAL Soft's wave-file output.
#include <functional>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace soundtest {

std::string Le16(unsigned value);
std::string Le32(DWORD value);

struct Chunk {
    std::string id;
    std::string bytes;
    DWORD claimedSize = 0xFFFFFFFF;  // the size written in its header; the real size when left alone
};
// A RIFF file of these chunks, each padded to an even size.
std::string Riff(const std::vector<Chunk>& chunks, const std::string& form = "WAVE");
// The 16 bytes every format starts with.
std::string FormatBytes(WORD tag, WORD channels, DWORD rate, WORD bits);
std::string PcmWave(WORD channels, DWORD rate, WORD bits, const std::string& samples);

struct Tone {
    double hertz;  // 0 for silence
    int milliseconds;
};
// Mono 16-bit samples at 44100 Hz, half of full scale.
std::string ToneSamples(const std::vector<Tone>& pieces);

void WriteFile(const std::string& path, const std::string& bytes);

// Sends everything OpenAL Soft mixes from now on into a wave file in dir (stereo, 16 bit,
// 44100 Hz, in real time). Call before the first sound call of the test.
std::string CaptureOutputTo(const std::string& dir);

// What 10 ms windows of the output sound like: 'L' (500 Hz), 'H' (1500 Hz), 'S' (silence),
// as stretches, with runs shorter than 30 ms folded into their neighbours.
struct Stretch {
    char kind;
    int windows;
};
std::vector<Stretch> Listen(const std::string& outputPath);
// The runs' kinds in order, with leading silence dropped: "LHLHS".
std::string Shape(const std::vector<Stretch>& runs);

// Plays a scenario until judge finds nothing wrong with what came out, three times at most,
// and gives judge's last word ("" when right). A busy machine can starve the mixer, which
// then catches up on the sound as it is by then and folds a short pause away.
std::string HearUntilRight(const std::function<std::vector<Stretch>()>& hear,
                           const std::function<std::string(const std::vector<Stretch>&)>& judge);

}  // namespace soundtest
