#pragma once
// The DirectSound 8 calls the game makes, backed by SoundBackend (OpenAL or silence).
#include <memory>
#include <vector>

#include "platform/ComObject.h"
#include "platform/SoundBackend.h"
#include "platform/Win32.h"

#pragma pack(push, 1)
// A wave format as a WAV file stores it; cbSize extra bytes follow for formats other than PCM.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)

constexpr WORD WAVE_FORMAT_PCM = 1;
// Its extra bytes: valid bits (2), channel mask (4), then a sub-format whose first word is the real tag.
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// Interface and algorithm identifiers: tags of our own, compared by value.
struct GUID {
    DWORD value;
    bool operator==(const GUID&) const = default;
};
using REFIID = const GUID&;

constexpr GUID DS3DALG_DEFAULT{0};
constexpr GUID DS3DALG_NO_VIRTUALIZATION{1};
constexpr GUID IID_IDirectSoundBuffer8{0x100};
constexpr GUID IID_IDirectSound3DBuffer{0x101};
constexpr GUID IID_IDirectSound3DListener{0x102};

constexpr HRESULT DS_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_GENERIC = E_FAIL;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_CTRL3D = 0x10;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;
constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;
constexpr float DS3D_MINROLLOFFFACTOR = 0.0f;
constexpr float DS3D_MAXROLLOFFFACTOR = 10.0f;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    const WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

// The base interface CreateSoundBuffer hands out: the primary buffer or a secondary one.
class IDirectSoundBuffer : public ComObject {
public:
    // Hands out one more reference to another face of this buffer.
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    // The mixing format; only the primary buffer has one to set.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
};

// A secondary buffer: the whole sound in memory, filled through Lock and Unlock.
class IDirectSoundBuffer8 final : public IDirectSoundBuffer {
public:
    IDirectSoundBuffer8(std::shared_ptr<SoundBackend> backend, const WAVEFORMATEX& format, DWORD bytes);
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }

    // Starts from the current position, or changes only the looping when already playing.
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags);
    // Keeps the position, so that Play goes on from there.
    HRESULT Stop();
    HRESULT SetCurrentPosition(DWORD position);
    HRESULT GetStatus(DWORD* status);
    // Attenuation in hundredths of a decibel, from DSBVOLUME_MIN (silence) to DSBVOLUME_MAX.
    HRESULT SetVolume(LONG volume);
    // The range from offset, wrapping round to the start in the second part.
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
    // Hands what was written to the mixer.
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);

private:
    friend class IDirectSound3DBuffer;

    std::shared_ptr<SoundBackend> backend;
    std::unique_ptr<SoundVoice> voice;
    SampleFormat format;
    std::vector<BYTE> samples;
    bool looping = false;
};

// The 3D face of a secondary buffer; it keeps its buffer alive.
class IDirectSound3DBuffer final : public ComObject {
public:
    explicit IDirectSound3DBuffer(IDirectSoundBuffer8* owner);
    ~IDirectSound3DBuffer() override;
    HRESULT SetMode(DWORD mode, DWORD apply);

private:
    IDirectSoundBuffer8* buffer;
};

// The listener of the primary buffer.
class IDirectSound3DListener final : public ComObject {
public:
    explicit IDirectSound3DListener(std::shared_ptr<SoundBackend> owner) : backend(std::move(owner)) {}
    HRESULT SetRolloffFactor(float factor, DWORD apply);

private:
    std::shared_ptr<SoundBackend> backend;
};

class IDirectSound8 final : public ComObject {
public:
    explicit IDirectSound8(std::shared_ptr<SoundBackend> owner) : backend(std::move(owner)) {}
    HRESULT SetCooperativeLevel(HWND window, DWORD level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out, void* outer);

private:
    std::shared_ptr<SoundBackend> backend;
};

// The default device only (device must be null). With no audio device it still succeeds
// and gives a silent device, saying so once on standard error.
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer);
