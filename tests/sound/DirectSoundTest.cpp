/*
 * Checks the DirectSound interfaces call by call: which buffers can be created, how locks split,
 * how references are counted and what status a buffer reports. Most tests build on a null sound
 * backend, where return codes and pointers matter and no mixer is needed. The tests that go
 * through DirectSoundCreate8 choose the OpenAL Soft driver through an environment variable first.
 * That variable belongs to the whole process and is not restored, so each of them sets its own
 * value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "GameRun.h"
#include "SoundFixtures.h"
#include "platform/DSound.h"

using namespace soundtest;

namespace {

// Derives the block and byte rate so that they agree with the other fields: stereo 16-bit gives a
// block of 4 and 176400 bytes a second. A refusal of Pcm(3, 16) is therefore about the channels
// and not about a mismatch.
WAVEFORMATEX Pcm(WORD channels, WORD bits, DWORD rate = 44100) {
    WORD block = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// The description keeps only the pointer, so the format must outlive the call that creates the
// buffer.
DSBUFFERDESC Secondary(const WAVEFORMATEX* format, DWORD bytes) {
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_GLOBALFOCUS;
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = format;
    return description;
}

// A WAVE_FORMAT_EXTENSIBLE format with its sub-format tag.
struct Extensible {
    WAVEFORMATEX head;
    BYTE extra[22];
};
// The sub-format GUID starts 6 bytes into the extra part, after the 2-byte sample field and the
// 4-byte channel mask. Only its first byte is filled, so the tag has to be below 256; the rest
// stays zero.
Extensible ExtensibleFormat(WORD subTag) {
    Extensible format{Pcm(2, 16), {}};
    format.head.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    // Announces the 22 bytes of extra. Callers pass a pointer to head alone, and the reader goes
    // past it into extra, so the struct has to be kept whole.
    format.head.cbSize = 22;
    format.extra[6] = static_cast<BYTE>(subTag);
    return format;
}

struct CreateCase {
    const char* name;
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT expected;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

class DirectSoundCreates : public ::testing::TestWithParam<CreateCase> {};

TEST_P(DirectSoundCreates, OnlyBuffersItCanPlay) {
    const CreateCase& c = GetParam();
    IDirectSound8* device = new IDirectSound8(CreateNullSoundBackend());
    DSBUFFERDESC description = Secondary(&c.format, c.bytes);
    // Starts as a non-null value that is no real buffer, so a refused call passes only if it sets
    // the pointer to null itself.
    IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), c.expected);
    EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
    if (buffer != nullptr) {
        buffer->Release();
    }
    device->Release();
}

// Works on a copy and leaves the other fields alone, so the block is the one thing that disagrees:
// 2 where stereo 16-bit needs 4.
WAVEFORMATEX WithBlock(WAVEFORMATEX format, WORD block) {
    format.nBlockAlign = block;
    return format;
}
WAVEFORMATEX WithTag(WAVEFORMATEX format, WORD tag) {
    format.wFormatTag = tag;
    return format;
}

// Each refused row departs from a playable format or size in one respect, and format faults expect
// a different code from size faults. The limits are tested closely: 100 Hz passes and 99 does not,
// 4 bytes pass and 3 do not. The names become part of the test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, DirectSoundCreates,
    ::testing::Values(CreateCase{"Mono8", Pcm(1, 8), 100, DS_OK}, CreateCase{"Stereo16", Pcm(2, 16), 100, DS_OK},
                      CreateCase{"LowestRate", Pcm(1, 16, 100), 4, DS_OK},
                      CreateCase{"RateTooLow", Pcm(1, 16, 99), 100, DSERR_BADFORMAT},
                      CreateCase{"RateTooHigh", Pcm(1, 16, 200001), 100, DSERR_BADFORMAT},
                      CreateCase{"ThreeChannels", Pcm(3, 16), 120, DSERR_BADFORMAT},
                      CreateCase{"TwentyFourBits", Pcm(2, 24), 120, DSERR_BADFORMAT},
                      CreateCase{"BlockDisagrees", WithBlock(Pcm(2, 16), 2), 100, DSERR_BADFORMAT},
                      CreateCase{"Float", WithTag(Pcm(1, 16), 3), 100, DSERR_BADFORMAT},
                      CreateCase{"ExtensibleWithoutItsBytes", WithTag(Pcm(1, 16), WAVE_FORMAT_EXTENSIBLE), 100,
                                 DSERR_BADFORMAT},
                      CreateCase{"TooSmall", Pcm(1, 8), 3, DSERR_INVALIDPARAM},
                      CreateCase{"TooBig", Pcm(1, 8), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirectSound, ExtensibleFormatsPlayWhenTheirSubFormatIsPcm) {
    IDirectSound8* device = new IDirectSound8(CreateNullSoundBackend());
    // The second pair spells out its types because a plain 3 would make it a pair with an int, and
    // all elements of the list must have one type.
    for (auto [subTag, expected] : {std::pair{WAVE_FORMAT_PCM, DS_OK}, std::pair<WORD, HRESULT>{3, DSERR_BADFORMAT}}) {
        Extensible format = ExtensibleFormat(subTag);
        DSBUFFERDESC description = Secondary(&format.head, 64);
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), expected) << subTag;
        if (buffer != nullptr) {
            buffer->Release();
        }
    }
    device->Release();
}

TEST(DirectSound, PrimaryBufferTakesNoSizeAndGivesTheListener) {
    IDirectSound8* device = new IDirectSound8(CreateNullSoundBackend());
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, 9), DSERR_INVALIDPARAM);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    // A size is refused for the primary buffer, and the same description passes once the size is
    // zero. It names no format either; that is set afterwards with SetFormat.
    description.dwBufferBytes = 16;
    IDirectSoundBuffer* primary = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&description, &primary, nullptr), DSERR_INVALIDPARAM);
    description.dwBufferBytes = 0;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);

    WAVEFORMATEX output = Pcm(2, 16);
    EXPECT_EQ(primary->SetFormat(&output), DS_OK);
    WAVEFORMATEX odd = Pcm(5, 16);
    EXPECT_EQ(primary->SetFormat(&odd), DSERR_BADFORMAT);
    // The primary buffer offers the listener but not the 3D buffer face, and a refused query must
    // leave the pointer null.
    void* face = nullptr;
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DBuffer, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &face), DS_OK);
    auto* listener = static_cast<IDirectSound3DListener*>(face);
    EXPECT_EQ(listener->SetRolloffFactor(1.0f, DS3D_IMMEDIATE), DS_OK);
    // The rolloff factor runs from 0 to 10, so 10.5 is just out of range.
    EXPECT_EQ(listener->SetRolloffFactor(10.5f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    listener->Release();
    primary->Release();
    device->Release();
}

// For a lock that succeeds, firstAt is the first part's distance from the start of the buffer.
// Refused cases leave the last three fields at zero, and the test returns before reading them.
struct LockCase {
    const char* name;
    DWORD offset;
    DWORD bytes;
    DWORD flags;
    HRESULT expected;
    DWORD firstAt, firstBytes, secondBytes;  // the second part always starts at the buffer's start
};
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class BufferLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(BufferLocks, WrapsRoundTheEnd) {
    const LockCase& c = GetParam();
    // A local that ends with its scope, so this test never calls Release on it.
    IDirectSoundBuffer8 buffer(CreateNullSoundBackend(), Pcm(1, 8), 100);
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    ASSERT_EQ(buffer.Lock(c.offset, c.bytes, &part1, &bytes1, &part2, &bytes2, c.flags), c.expected);
    if (c.expected != DS_OK) return;
    void* start = nullptr;
    DWORD all = 0;
    // Locks the whole buffer while the first lock is still open, just to learn where its memory
    // starts. A lock from 0 cannot wrap, so the second part may be null.
    ASSERT_EQ(buffer.Lock(0, 100, &start, &all, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(static_cast<BYTE*>(part1) - static_cast<BYTE*>(start), c.firstAt);
    EXPECT_EQ(bytes1, c.firstBytes);
    EXPECT_EQ(bytes2, c.secondBytes);
    // For Wrapping, 90 + 30 passes the end at 100: 10 bytes lie at offset 90 and the other 20 at
    // the start. Without a wrap the second pointer must be null.
    EXPECT_EQ(part2, c.secondBytes > 0 ? start : nullptr);
    EXPECT_EQ(buffer.Unlock(part1, bytes1, part2, bytes2), DS_OK);
}

// ToTheEnd stops exactly at byte 100 and must not produce an empty second part. Zero bytes are
// refused unless the entire-buffer flag is given, which makes the size not count.
INSTANTIATE_TEST_SUITE_P(
    Ranges, BufferLocks,
    ::testing::Values(LockCase{"Whole", 0, 100, 0, DS_OK, 0, 100, 0}, LockCase{"Middle", 30, 40, 0, DS_OK, 30, 40, 0},
                      LockCase{"ToTheEnd", 60, 40, 0, DS_OK, 60, 40, 0}, LockCase{"Wrapping", 90, 30, 0, DS_OK, 90, 10, 20},
                      LockCase{"EntireBufferFlag", 0, 0, DSBLOCK_ENTIREBUFFER, DS_OK, 0, 100, 0},
                      LockCase{"Nothing", 0, 0, 0, DSERR_INVALIDPARAM, 0, 0, 0},
                      LockCase{"OffsetPastTheEnd", 100, 1, 0, DSERR_INVALIDPARAM, 0, 0, 0},
                      LockCase{"MoreThanTheBuffer", 0, 101, 0, DSERR_INVALIDPARAM, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirectSound, UnlockRefusesPartsThatAreNotItsOwn) {
    IDirectSoundBuffer8 buffer(CreateNullSoundBackend(), Pcm(1, 8), 100);
    void* part = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(buffer.Lock(0, 100, &part, &bytes, nullptr, nullptr, 0), DS_OK);
    BYTE elsewhere[4];
    // Three refusals in turn: memory outside the buffer, one byte too many, and a size for a
    // second part that is null. None of them may spoil the lock, since the correct call after them
    // must still succeed.
    EXPECT_EQ(buffer.Unlock(elsewhere, 4, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer.Unlock(part, 101, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer.Unlock(part, 100, nullptr, 5), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer.Unlock(part, 100, nullptr, 0), DS_OK);
    // Positions run from 0 to 99 here, so the buffer's own size is already out of range. Play's
    // first argument is reserved and must be zero.
    EXPECT_EQ(buffer.SetCurrentPosition(100), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer.Play(1, 0, 0), DSERR_INVALIDPARAM);
}

TEST(DirectSound, TheThreeDFaceKeepsItsBufferAlive) {
    auto* buffer = new IDirectSoundBuffer8(CreateNullSoundBackend(), Pcm(1, 16), 64);
    void* face = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, &face), DS_OK);
    // Creation counts one reference and the query a second, so this Release returns 1. From here
    // on the object is reached only through the 3D face, whose Release drops the last reference.
    EXPECT_EQ(buffer->Release(), 1u) << "the 3D face holds one more reference";
    auto* buffer3D = static_cast<IDirectSound3DBuffer*>(face);
    EXPECT_EQ(buffer3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE), DS_OK);
    EXPECT_EQ(buffer3D->SetMode(7, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    buffer3D->Release();
}

TEST(DirectSound, NoAudioDeviceGivesASilentDeviceAndOneLine) {
    // Has to come before DirectSoundCreate8, which is where the missing driver makes itself felt.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    IDirectSound8* device = nullptr;
    HRESULT created = DirectSoundCreate8(nullptr, &device, nullptr);
    // The capture ends before the first assertion, so a failed one cannot leave stderr redirected
    // for later tests.
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(created, DS_OK);
    // Compares the whole output, so a second line, even from the audio library, fails the test.
    EXPECT_EQ(log, "No audio device: the game runs without sound\n");

    WAVEFORMATEX format = Pcm(1, 16);
    DSBUFFERDESC description = Secondary(&format, 64);
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    auto* buffer8 = static_cast<IDirectSoundBuffer8*>(buffer);
    // A value that GetStatus would not report, which shows that the call really wrote the zero
    // expected below.
    DWORD status = 99;
    EXPECT_EQ(buffer8->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(buffer8->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u) << "a silent device never plays";
    buffer->Release();
    device->Release();
}

// With OpenAL Soft's null output the mixer runs in real time, so the status follows it.
class BufferStatus : public ::testing::Test {
protected:
    // Leaves the fixture with one reference to the device and one to the buffer, whose length of
    // 100 ms sets the waits in the test.
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
        WAVEFORMATEX format = Pcm(1, 16);
        // 4410 samples at 44100 a second last 100 ms, and at 2 bytes each they take 8820 bytes.
        DSBUFFERDESC description = Secondary(&format, 4410 * 2);  // 100 ms
        IDirectSoundBuffer* created = nullptr;
        ASSERT_EQ(device->CreateSoundBuffer(&description, &created, nullptr), DS_OK);
        ASSERT_EQ(created->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)), DS_OK);
        // The query added a reference of its own, so the first one is given back and buffer holds
        // the only one left.
        created->Release();
        void* part = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(buffer->Lock(0, 4410 * 2, &part, &bytes, nullptr, nullptr, 0), DS_OK);
        ASSERT_EQ(buffer->Unlock(part, bytes, nullptr, 0), DS_OK);
    }
    // Runs even when an assertion stopped SetUp halfway, hence the null checks. The buffer goes
    // before the device that created it.
    void TearDown() override {
        if (buffer != nullptr) buffer->Release();
        if (device != nullptr) device->Release();
    }
    DWORD Status() {
        DWORD status = 99;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }
    IDirectSound8* device = nullptr;
    IDirectSoundBuffer8* buffer = nullptr;
};

TEST_F(BufferStatus, PlayingBitFollowsPlayStopAndTheEnd) {
    using namespace std::chrono_literals;
    EXPECT_EQ(Status(), 0u);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Status(), DSBSTATUS_PLAYING);
    // 100 ms of sound; a busy machine may keep the mixer waiting, so allow it time.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls instead of sleeping a fixed time: it normally ends soon after 100 ms, and the 5 second
    // limit only keeps a stuck mixer from hanging the run.
    while (Status() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(Status(), 0u) << "a sound that is not looping ends by itself";

    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // Four times the length of the sound, so only one that loops can still be playing.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(Status(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->Stop();
    EXPECT_EQ(Status(), 0u);
    // Playing again without the flag must report the playing bit alone; a looping bit left over
    // from the previous Play would fail the comparison.
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Status(), DSBSTATUS_PLAYING);
}

}  // namespace
