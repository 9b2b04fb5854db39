/*
 * Checks the WAV reader against files built byte by byte, both ones it must read and ones it must
 * refuse. Each case pairs a name with the file's bytes; the test body writes them to a scratch
 * folder, opens them and compares the results. Accepted files must give back format, extra bytes
 * and samples exactly, while refused ones must leave the reader as if nothing were open. The last
 * tests use one reader for several files in turn, to show that no state passes from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GameRun.h"
#include "SoundFixtures.h"
#include "sound/WaveReader.h"

using namespace soundtest;

namespace {

struct Expected {
    WORD tag;
    WORD channels;
    WORD bits;
    DWORD rate;
    // The cbSize the reader must report, which can differ from the extra size written in the file.
    WORD extraBytes;
    std::string samples;  // everything Read gives back
    std::string extra = {};  // the format's own bytes after its extra-size field
};

struct ReadCase {
    const char* name;
    std::string file;
    Expected expected;
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// valid bits, channel mask, then the sub-format whose first word is the real tag (PCM)
std::string ExtensibleExtra(WORD channels, WORD bits) {
    // 2 + 4 + 2 + 14 make the 22 bytes that Extensible declares. Mask 3 is front left and right, 4
    // is front centre. The filler need only come back unchanged.
    return Le16(bits) + Le32(channels == 2 ? 3 : 4) + Le16(1) + std::string(14, '\x5A');
}

std::string Extensible(WORD channels, WORD bits) {
    // 16 bytes of common fields, 2 for the extra size and 22 extra make a 40-byte chunk.
    return FormatBytes(0xFFFE, channels, 48000, bits) + Le16(22) + ExtensibleExtra(channels, bits);
}

class WaveReaderReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WaveReaderReads, FormatAndSamples) {
    const ReadCase& c = GetParam();
    std::string path = e2e::ScratchDir(std::string("read-") + c.name) + "/sound.wav";
    WriteFile(path, c.file);

    WaveReader reader;
    ASSERT_EQ(reader.Open(path), S_OK);
    const WAVEFORMATEX* format = reader.Format();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, c.expected.tag);
    EXPECT_EQ(format->nChannels, c.expected.channels);
    EXPECT_EQ(format->wBitsPerSample, c.expected.bits);
    EXPECT_EQ(format->nSamplesPerSec, c.expected.rate);
    EXPECT_EQ(format->nBlockAlign, c.expected.channels * c.expected.bits / 8);
    EXPECT_EQ(format->cbSize, c.expected.extraBytes);
    // The extra bytes must lie directly behind the WAVEFORMATEX in memory, which is what format +
    // 1 points to. With a cbSize of 0 the string is empty.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(format + 1), format->cbSize), c.expected.extra);
    EXPECT_EQ(reader.DataSize(), c.expected.samples.size());

    // In two pieces, the second asking for more than is left.
    std::string got(c.expected.samples.size() + 10, '?');
    DWORD first = 0;
    DWORD second = 0;
    // For 8 bytes of samples both reads yield 4; for 3 bytes the first yields 1 and the second 2.
    // The second must carry on where the first stopped and report the bytes it delivered, not the
    // 1000 asked for.
    DWORD half = static_cast<DWORD>(c.expected.samples.size() / 2);
    EXPECT_EQ(reader.Read(half, reinterpret_cast<BYTE*>(got.data()), &first), S_OK);
    EXPECT_EQ(reader.Read(1000, reinterpret_cast<BYTE*>(got.data()) + first, &second), S_OK);
    EXPECT_EQ(first, half);
    EXPECT_EQ(first + second, c.expected.samples.size());
    EXPECT_EQ(got.substr(0, first + second), c.expected.samples);
    // Reading at the end is a success with a count of 0, not a failure. Starting at 99 shows that
    // Read sets the count itself.
    DWORD after = 99;
    EXPECT_EQ(reader.Read(10, reinterpret_cast<BYTE*>(got.data()), &after), S_OK);
    EXPECT_EQ(after, 0u) << "nothing is left after the data chunk";
}

// The set includes both ends of the 16-bit range, 0x8000 as the lowest sample and 0x7FFF as the
// highest.
const std::string kMono16 = Le16(0x1234) + Le16(0x8000) + Le16(0x7FFF) + Le16(0);
const std::string kStereo8 = "\x80\x80\x00\xFF\x10\xF0";

// Several cases turn on exact sizes. ExtraBytesFillAnOddChunk has 16 + 2 + 3 = 21 bytes, so a pad
// byte follows that belongs to no field. OddDataSizeIsPadded puts the format after 3 bytes of
// data, and it is found only if the pad byte is skipped. TruncatedData claims 100000 bytes but
// holds 8, and DataSize must say 8.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveReaderReads,
    ::testing::Values(
        ReadCase{"Pcm16Mono", PcmWave(1, 44100, 16, kMono16), {1, 1, 16, 44100, 0, kMono16}},
        ReadCase{"Pcm8Stereo", PcmWave(2, 22050, 8, kStereo8), {1, 2, 8, 22050, 0, kStereo8}},
        ReadCase{"Pcm16Stereo", PcmWave(2, 44100, 16, kMono16), {1, 2, 16, 44100, 0, kMono16}},
        ReadCase{"Pcm8Mono", PcmWave(1, 8000, 8, kStereo8), {1, 1, 8, 8000, 0, kStereo8}},
        // PCM formats are 16 bytes plus a zero extra size, even when the file adds more.
        ReadCase{"PcmWithExtraSize", Riff({{"fmt ", FormatBytes(1, 1, 44100, 16) + Le16(7) + "1234567"}, {"data", kMono16}}),
                 {1, 1, 16, 44100, 0, kMono16}},
        ReadCase{"ExtensibleWithExtraBytes", Riff({{"fmt ", Extensible(2, 16)}, {"data", kMono16}}),
                 {0xFFFE, 2, 16, 48000, 22, kMono16, ExtensibleExtra(2, 16)}},
        // The extra bytes may end exactly where the chunk does, or short of it.
        ReadCase{"ExtraBytesFillAnOddChunk", Riff({{"fmt ", FormatBytes(2, 1, 22050, 8) + Le16(3) + "xyz"}, {"data", kStereo8}}),
                 {2, 1, 8, 22050, 3, kStereo8, "xyz"}},
        ReadCase{"ExtraBytesShortOfTheChunkEnd",
                 Riff({{"fmt ", FormatBytes(2, 1, 22050, 8) + Le16(2) + "xy" + "more"}, {"data", kStereo8}}),
                 {2, 1, 8, 22050, 2, kStereo8, "xy"}},
        // A float format with a bare 16-byte chunk has no extra bytes to read.
        ReadCase{"NonPcmWithBareChunk", Riff({{"fmt ", FormatBytes(3, 1, 44100, 32)}, {"data", kMono16}}),
                 {3, 1, 32, 44100, 0, kMono16}},
        ReadCase{"DataBeforeFormatAmongOthers",
                 Riff({{"LIST", "abc"}, {"data", kStereo8}, {"cue ", "12345"}, {"fmt ", FormatBytes(1, 2, 8000, 8)}}),
                 {1, 2, 8, 8000, 0, kStereo8}},
        ReadCase{"OddDataSizeIsPadded", Riff({{"data", "\x01\x02\x03"}, {"fmt ", FormatBytes(1, 1, 8000, 8)}}),
                 {1, 1, 8, 8000, 0, "\x01\x02\x03"}},
        // A data chunk cut short yields the samples that are there and promises no more.
        ReadCase{"TruncatedData", Riff({{"fmt ", FormatBytes(1, 1, 44100, 16)}, {"data", kMono16, 100000}}),
                 {1, 1, 16, 44100, 0, kMono16}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string file;
};
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class WaveReaderRefuses : public ::testing::TestWithParam<BadCase> {};

// A refused file must look the same as no file: no format, no data size and a failing Read.
TEST_P(WaveReaderRefuses, WithFailAndNothingOpen) {
    std::string path = e2e::ScratchDir(std::string("bad-") + GetParam().name) + "/sound.wav";
    WriteFile(path, GetParam().file);
    WaveReader reader;
    EXPECT_EQ(reader.Open(path), E_FAIL);
    EXPECT_EQ(reader.Format(), nullptr);
    EXPECT_EQ(reader.DataSize(), 0u);
    BYTE byte = 0;
    // Starts at 7 so that the 0 expected below has to come from Read, even though the call fails.
    DWORD got = 7;
    EXPECT_EQ(reader.Read(1, &byte, &got), E_FAIL);
    EXPECT_EQ(got, 0u);
}

// Exactly the 16 bytes a format needs at least; the cases below cut it to 14 or 10.
const std::string kFormat = FormatBytes(1, 1, 44100, 16);

// The extra-size cases step past the end bit by bit. With "abc" the chunk has 21 bytes and the
// fourth extra byte would be its padding; with "ab" it has 20 and the last two would be the "da"
// of the next header. In HugeChunkHidesTheRest the junk bytes start at offset 20, and adding
// 0xFFFFFFF0 in 32 bits would wrap to 4, back inside the file. DataOutsideTheForm declares 28
// bytes, which end right after the format. HeaderCutShort passes its length because the text
// contains zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveReaderRefuses,
    ::testing::Values(
        BadCase{"Empty", ""}, BadCase{"NotRiff", "RIFX" + Riff({{"fmt ", kFormat}, {"data", "ab"}}).substr(4)},
        BadCase{"NotWave", Riff({{"fmt ", kFormat}, {"data", "ab"}}, "AVI ")},
        BadCase{"HeaderCutShort", std::string("RIFF\x20\x00\x00\x00WA", 10)},
        BadCase{"NoFormat", Riff({{"data", "abcd"}})}, BadCase{"NoData", Riff({{"fmt ", kFormat}})},
        BadCase{"FormatTooShort", Riff({{"fmt ", kFormat.substr(0, 14)}, {"data", "ab"}})},
        BadCase{"FormatCutOffByTheFileEnd", Riff({{"data", "ab"}, {"fmt ", kFormat.substr(0, 10), 16}})},
        BadCase{"ExtraBytesBeyondTheChunk", Riff({{"fmt ", FormatBytes(0xFFFE, 1, 44100, 16) + Le16(22)}, {"data", "ab"}})},
        // Bytes the size field claims lie just past the chunk's end, in the file: the chunk's
        // padding, or the next chunk's header.
        BadCase{"ExtraBytesOneBeyondTheChunk", Riff({{"fmt ", FormatBytes(2, 1, 44100, 16) + Le16(4) + "abc"}, {"data", "ab"}})},
        BadCase{"ExtraBytesTwoBeyondTheChunk", Riff({{"fmt ", FormatBytes(2, 1, 44100, 16) + Le16(4) + "ab"}, {"data", "ab"}})},
        BadCase{"ExtraBytesBeyondTheFile", Riff({{"data", "ab"}, {"fmt ", FormatBytes(2, 1, 44100, 16) + Le16(30), 48}})},
        BadCase{"HugeChunkHidesTheRest", Riff({{"junk", "x", 0xFFFFFFF0u}, {"fmt ", kFormat}, {"data", "ab"}})},
        // The RIFF form ends before its data chunk.
        BadCase{"DataOutsideTheForm", "RIFF" + Le32(4 + 8 + 16) + "WAVEfmt " + Le32(16) + kFormat + "data" + Le32(2) + "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveReader, MissingFileFails) {
    WaveReader reader;
    EXPECT_EQ(reader.Open(e2e::ScratchDir("missing") + "/none.wav"), E_FAIL);
}

TEST(WaveReader, ReopenAndCloseLetGoOfTheEarlierFile) {
    std::string dir = e2e::ScratchDir("reopen");
    WriteFile(dir + "/a.wav", PcmWave(2, 44100, 16, std::string(400, 'a')));
    // Differs from the first file in extra size, 22 against 0, and in data size, 2 against 400, so
    // leftovers of the earlier file would show.
    WriteFile(dir + "/b.wav", Riff({{"fmt ", Extensible(1, 8)}, {"data", "bb"}}));
    WaveReader reader;
    ASSERT_EQ(reader.Open(dir + "/a.wav"), S_OK);
    BYTE byte;
    DWORD got = 0;
    // Moves the reading position off the start, so that the second file's samples come out whole
    // only if Open resets it.
    ASSERT_EQ(reader.Read(1, &byte, &got), S_OK);

    ASSERT_EQ(reader.Open(dir + "/b.wav"), S_OK);
    EXPECT_EQ(reader.Format()->cbSize, 22);
    EXPECT_EQ(reader.DataSize(), 2u);
    std::string samples(2, '?');
    // Asks for 10 bytes with room for 2, so this relies on Read stopping at the end of the data.
    ASSERT_EQ(reader.Read(10, reinterpret_cast<BYTE*>(samples.data()), &got), S_OK);
    EXPECT_EQ(samples, "bb") << "reading starts at the new file's data";

    ASSERT_EQ(reader.Open(dir + "/none.wav"), E_FAIL);
    EXPECT_EQ(reader.Format(), nullptr) << "a failed open leaves nothing of the earlier file";
    // A failed open must not spoil the reader for the next one. Close then has a file to let go
    // of, and Read must fail afterwards.
    ASSERT_EQ(reader.Open(dir + "/a.wav"), S_OK);
    reader.Close();
    EXPECT_EQ(reader.Format(), nullptr);
    EXPECT_EQ(reader.Read(1, &byte, &got), E_FAIL);
}

}  // namespace
