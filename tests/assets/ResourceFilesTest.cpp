// The generated files are all there, in the form their readers need.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResourcePaths.h"
#include "platform/ImageFile.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode. A file that cannot be opened gives an empty vector, so
// callers check the size before they index.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read; the caller must make sure that four bytes exist from at. The bytes 00 01 00
// 00 give 256. The top byte is widened to unsigned first, because shifting it as an int could run
// into the sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wav {
    // Zero until a format chunk has been read.
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;  // interleaved
};

// Walks the RIFF chunks the way the game's reader does.
bool ReadWav(const fs::path& path, Wav& wav) {
    std::vector<std::uint8_t> b = ReadBytes(path);
    // The size test comes first, so the tags are only cut from a buffer that holds all 12 header
    // bytes.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return false;
    }
    bool haveFormat = false;
    // Goes on while a full 8-byte chunk header, tag and size, still fits; a shorter tail ends the
    // walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string tag(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        std::uint32_t size = U32(b, at + 4);
        // A chunk that claims more bytes than the file holds fails the read before its body is
        // touched.
        if (at + 8 + size > b.size()) {
            return false;
        }
        // The body starts at at + 8, so the bit depth at at + 22 is 14 bytes into it. A body under
        // 16 bytes would not reach that far.
        if (tag == "fmt " && size >= 16) {
            wav.format = U16(b, at + 8);
            wav.channels = U16(b, at + 10);
            wav.rate = static_cast<int>(U32(b, at + 12));
            wav.bits = U16(b, at + 22);
            haveFormat = true;
        } else if (tag == "data") {
            // Samples are decoded as signed 16-bit whatever the bit depth says, which is why the
            // tests check bits themselves. Dividing by 32768 maps -32768 to -1.0 and 32767 to just
            // under 1.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(U16(b, at + 8 + i)) / 32768.0f);
            }
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return haveFormat && !wav.samples.empty();
}

// The jump where a loop comes round, against the largest steps just before and after it.
double SeamRatio(const Wav& w) {
    double worst = 0;
    // Frames hold one sample per channel, so frame 10 of the right stereo channel is sample 21.
    auto at = [&](std::size_t frame, int c) { return w.samples[frame * w.channels + c]; };
    std::size_t frames = w.samples.size() / static_cast<std::size_t>(w.channels);
    for (int c = 0; c < w.channels; ++c) {
        // The floor keeps the division below from dividing by zero when both ends are pure
        // silence.
        double local = 1e-4;
        // Needs at least 200 frames: at i = 199 the tail reads frame frames - 200, and the index
        // is unsigned.
        for (std::size_t i = 1; i < 200; ++i) {
            local = std::max(local, static_cast<double>(std::fabs(at(i, c) - at(i - 1, c))));
            local = std::max(local, static_cast<double>(std::fabs(at(frames - i, c) - at(frames - i - 1, c))));
        }
        // A seam jump of 0.02 beside steps of at most 0.01 gives 2, above the 1.5 the tests allow.
        // The worst channel decides.
        worst = std::max(worst, std::fabs(at(0, c) - at(frames - 1, c)) / local);
    }
    return worst;
}

double Peak(const Wav& w) {
    double p = 0;
    for (float s : w.samples) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

}  // namespace

TEST(ResourceFiles, EveryPictureLoadsAtTheSizeItsCallerAsks) {
    for (const PictureFile& p : Pictures()) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/" + p.name, w, h, rgba)) << p.name;
        EXPECT_EQ(w, p.width) << p.name;
        EXPECT_EQ(h, p.height) << p.name;
    }
}

TEST(ResourceFiles, ScreenPicturesFitTheScreenAndShowTheirText) {
    for (const ScreenPicture& p : ScreenPictures()) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/" + p.name, w, h, rgba)) << p.name;
        EXPECT_LE(w, p.maxWidth) << p.name;
        EXPECT_LE(h, p.maxHeight) << p.name;
        int solid = 0;
        // Starts at byte 3 and steps by 4, so only the alpha of each RGBA pixel is read; a pixel
        // above 200 adds one.
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            solid += rgba[i] > 200;
        }
        EXPECT_GT(solid, 20) << p.name << " shows nothing";
    }
}

TEST(ResourceFiles, LifeBarsShowThroughTheMeterWindow) {
    int mw, mh, rw, rh, bw, bh;
    std::vector<std::uint8_t> meter, red, blue;
    ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/hitPointMeter.png", mw, mh, meter));
    ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/lifeBarRed.png", rw, rh, red));
    ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/lifeBarBlue.png", bw, bh, blue));
    EXPECT_EQ(rw, bw);
    EXPECT_EQ(rh, bh);
    // The bars are drawn at (+23, +14) and the frame over them: its window must be clear.
    ASSERT_LE(23 + rw, mw);
    // These limits are ASSERTs because the probes below index the meter's pixels at the bar's
    // position.
    ASSERT_LE(14 + rh, mh);
    // Probes near the left end, in the middle and near the right end of the bar, at half its
    // height.
    for (int x : {23 + 4, 23 + rw / 2, 23 + rw - 5}) {
        int y = 14 + rh / 2;
        EXPECT_LT(meter[(static_cast<std::size_t>(y) * mw + x) * 4 + 3], 30) << "frame covers the bar at x " << x;
    }
    EXPECT_EQ(red[3], 255);
    EXPECT_EQ(blue[3], 255);
}

TEST(ResourceFiles, FadeImageIsOpaqueWhiteSoItsTintShows) {
    int w, h;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/fadeImage.png", w, h, rgba));
    // Looks at one pixel in 997; the factor 4 keeps i on a red byte. Four bytes can only add up to
    // 4 * 255 when each is 255, so one sum checks both white and opaque.
    for (std::size_t i = 0; i < rgba.size(); i += 4 * 997) {
        ASSERT_EQ(rgba[i] + rgba[i + 1] + rgba[i + 2] + rgba[i + 3], 4 * 255);
    }
}

TEST(ResourceFiles, WeatherGradesAndDigitsSplitIntoEqualCells) {
    int w, h;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/weatherResult.png", w, h, rgba));
    // The row bounds below divide by four, so a remainder would give the grades unequal heights.
    EXPECT_EQ(h % 4, 0);
    // Each of the four grades has its own caption.
    for (int row = 0; row < 4; ++row) {
        int ink = 0;
        for (int y = row * h / 4; y < (row + 1) * h / 4; ++y)
            for (int x = 0; x < w; ++x) ink += rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] > 200;
        EXPECT_GT(ink, 500) << "grade row " << row;
    }
    ASSERT_TRUE(ReadPng(ResourceDir() + "Texture/newNumber.png", w, h, rgba));
    for (int d = 0; d < 10; ++d) {
        int ink = 0, edge = 0;
        for (int y = 0; y < h; ++y) {
            // Digit d owns columns d * 60 to d * 60 + 59, so digit 3 has 180 to 239. Ten cells
            // need a picture 600 wide, the size Pictures() lists.
            for (int x = d * 60; x < d * 60 + 60; ++x) {
                bool on = rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] > 200;
                ink += on;
                // Ink in a cell's first or last column counts as touching the neighbour.
                edge += on && (x == d * 60 || x == d * 60 + 59);
            }
        }
        EXPECT_GT(ink, 100) << "digit " << d;
        EXPECT_EQ(edge, 0) << "digit " << d << " spills into its neighbour";
    }
}

TEST(ResourceFiles, CubeMapIsSixUncompressedArgbFaces) {
    std::vector<std::uint8_t> b = ReadBytes(ResourceDir() + "Texture/CubeMap.dds");
    // The 4-byte magic and the 124-byte header make 128, which covers every offset read below.
    ASSERT_GE(b.size(), 128u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "DDS ");
    std::uint32_t h = U32(b, 12), w = U32(b, 16);
    EXPECT_EQ(w, h);
    EXPECT_EQ(U32(b, 76), 32u);                 // pixel format size
    EXPECT_EQ(U32(b, 80) & 0x41u, 0x41u);       // RGB with alpha
    EXPECT_EQ(U32(b, 88), 32u);                 // bits a pixel
    EXPECT_EQ(U32(b, 92), 0x00FF0000u);         // red mask
    EXPECT_EQ(U32(b, 104), 0xFF000000u);        // alpha mask
    EXPECT_EQ(U32(b, 108) & 0x1008u, 0x1008u);  // complex texture
    // 0x200 marks the cube map, and the six bits from 0x400 to 0x8000 mark one face each.
    EXPECT_EQ(U32(b, 112), 0xFE00u);            // cube map, all faces
    // The exact size leaves no room for mip levels: faces of 256 by 256 would give 128 + 6 *
    // 262144 = 1572992 bytes.
    EXPECT_EQ(b.size(), 128u + 6u * w * h * 4u);
}

TEST(ResourceFiles, SoundEffectsAreMonoPcmThatStartAndEndQuietly) {
    for (const std::string& name : EffectSounds()) {
        Wav w;
        ASSERT_TRUE(ReadWav(ResourceDir() + "Sound/SE/" + name + ".wav", w)) << name;
        EXPECT_EQ(w.format, 1) << name;
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.rate, 44100) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_GT(Peak(w), 0.3) << name << " is nearly silent";
        // This sound loops, so its seam is measured; the others play from silence to silence, and
        // a jump at either end would click.
        if (name == "airSkylid") {
            EXPECT_LT(SeamRatio(w), 1.5) << "the glide sound clicks where it loops";
        } else {
            // There is a first and last sample to read, because ReadWav returns true only when it
            // found some.
            EXPECT_LT(std::fabs(w.samples.front()), 0.01f) << name;
            EXPECT_LT(std::fabs(w.samples.back()), 0.01f) << name;
        }
    }
}

TEST(ResourceFiles, MusicIsLongStereoPcmThatLoopsWithoutAClick) {
    for (const std::string& name : MusicPieces()) {
        Wav w;
        ASSERT_TRUE(ReadWav(ResourceDir() + "Sound/BGM/" + name + ".wav", w)) << name;
        EXPECT_EQ(w.format, 1) << name;
        EXPECT_EQ(w.channels, 2) << name;
        EXPECT_EQ(w.rate, 44100) << name;
        EXPECT_EQ(w.bits, 16) << name;
        // Stereo samples are interleaved, so half their number is the frame count: 30 seconds are
        // 1323000 frames.
        EXPECT_GE(w.samples.size() / 2, 30u * 44100u) << name;
        EXPECT_GT(Peak(w), 0.3) << name;
        EXPECT_LT(SeamRatio(w), 1.5) << name << " clicks where it loops";
    }
}

TEST(ResourceFiles, EveryMeshFileIsDirectXText) {
    for (const std::string& path : MeshPaths()) {
        std::ifstream in(ResourceDir() + path);
        std::string header;
        // getline drops the newline only, so a carriage return at the end of the line would fail
        // the comparison.
        std::getline(in, header);
        EXPECT_EQ(header, "xof 0303txt 0032") << path;
    }
}

TEST(ResourceFiles, TheGeneratorWritesTheSameBytesEveryRun) {
    // The process id keeps test runs that go on side by side out of each other's directory.
    fs::path again = fs::temp_directory_path() / ("drizzle_assetgen_again_" + std::to_string(::getpid()));
    // Leftovers from an earlier run would otherwise be compared and counted as new output.
    fs::remove_all(again);
    std::string command = std::string(ASSETGEN_BINARY) + " --out " + again.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) continue;
        fs::path rel = fs::relative(entry.path(), again);
        // Each new file needs an equal partner at the same relative path. A partner that is absent
        // reads as empty and so differs from any file with content.
        ASSERT_TRUE(ReadBytes(entry.path()) == ReadBytes(ResourceDir() / rel)) << rel << " differs";
        ++files;
    }
    // Without a minimum count, a run that wrote nothing would pass, as the loop would have nothing
    // to compare.
    EXPECT_GT(files, 80);
    fs::remove_all(again);
}
