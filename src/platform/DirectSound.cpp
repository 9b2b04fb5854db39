/*
 * Maps DirectSound calls onto one shared SoundBackend, which the device passes to the buffers it
 * creates and the primary buffer passes to its listeners. A secondary buffer owns its samples:
 * Lock gives pointers into them, and Unlock passes them to the buffer's voice, so sound written
 * after Lock is not handed over until Unlock. The creating and querying calls clear the output
 * pointer before their other checks, so a failed call leaves null there.
 */
#include <cmath>
#include <cstring>

#include "platform/DSound.h"

#include "platform/Messages.h"

namespace {

// Adds no reference itself: a caller passing an existing object must call AddRef first, while a
// newly made face is passed as it is. The pointer is stored as a T*, so it has to be cast back to
// that same type.
template <typename T>
HRESULT Hand(T* face, void** out) {
    *out = face;
    return DS_OK;
}

bool IsPlainPcm(const WAVEFORMATEX& format) {
    if (format.wFormatTag == WAVE_FORMAT_PCM) {
        return true;
    }
    // Valid bits, channel mask and a 16-byte sub-format: 2 + 4 + 16 = 22. A smaller cbSize means
    // the sub-format may not be there to read.
    constexpr WORD kExtensibleBytes = 22;
    if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE || format.cbSize < kExtensibleBytes) {
        return false;
    }
    WORD subFormat = 0;
    // The packed structure is 18 bytes and the sub-format starts 6 bytes into the extra ones, so
    // the tag is read at byte 24. The caller's format must really be followed by cbSize bytes.
    std::memcpy(&subFormat, reinterpret_cast<const BYTE*>(&format) + sizeof(WAVEFORMATEX) + 6, sizeof subFormat);
    return subFormat == WAVE_FORMAT_PCM;
}

// What the mixer can play: plain PCM, 1 or 2 channels of 8 or 16 bits, at a sane rate.
bool IsPlayable(const WAVEFORMATEX& format) {
    // The block size has to agree with the other fields: 2 channels of 16 bits need 2 * 16 / 8 = 4
    // bytes.
    bool shapeOk = (format.nChannels == 1 || format.nChannels == 2) &&
                   (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
                   format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
    bool rateOk = format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
    return IsPlainPcm(format) && shapeOk && rateOk;
}

// The buffer that stands for the output. Its format is checked and kept; OpenAL mixes at
// the device's own rate and resamples everything to it.
class PrimarySoundBuffer final : public IDirectSoundBuffer {
public:
    explicit PrimarySoundBuffer(std::shared_ptr<SoundBackend> owner) : backend(std::move(owner)) {}
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (iid != IID_IDirectSound3DListener) return E_NOINTERFACE;
        // Each query makes a new listener, but they share the backend, so a rolloff set through
        // one applies to all.
        return Hand(new IDirectSound3DListener(backend), out);
    }
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        // IsPlayable also accepts the extensible tag, so the plain tag is demanded separately
        // here.
        if (format == nullptr || format->wFormatTag != WAVE_FORMAT_PCM || !IsPlayable(*format)) {
            return DSERR_BADFORMAT;
        }
        return DS_OK;
    }

private:
    std::shared_ptr<SoundBackend> backend;
};

}  // namespace

// The voice is made from the member backend, since owner has already been moved from; this relies
// on backend being declared before voice. Samples start as silence, which is 0x80 for unsigned
// 8-bit PCM and 0 for signed 16-bit. The vector is never resized later, so pointers from Lock hold
// as long as the buffer lives.
IDirectSoundBuffer8::IDirectSoundBuffer8(std::shared_ptr<SoundBackend> owner, const WAVEFORMATEX& wave, DWORD bytes)
    : backend(std::move(owner)), voice(backend->CreateVoice()),
      format{wave.nChannels, wave.wBitsPerSample, wave.nSamplesPerSec}, samples(bytes, wave.wBitsPerSample == 8 ? 0x80 : 0) {}

HRESULT IDirectSoundBuffer8::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (iid == IID_IDirectSoundBuffer8) {
        AddRef();
        return Hand(this, out);
    }
    if (iid == IID_IDirectSound3DBuffer) {
        return Hand(new IDirectSound3DBuffer(this), out);
    }
    return E_NOINTERFACE;
}

HRESULT IDirectSoundBuffer8::Play(DWORD reserved1, DWORD, DWORD flags) {
    if (reserved1 != 0) return DSERR_INVALIDPARAM;
    // Remembered for GetStatus, which learns from the voice only whether it is playing.
    looping = (flags & DSBPLAY_LOOPING) != 0;
    voice->Play(looping);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Stop() {
    voice->Pause();
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetCurrentPosition(DWORD position) {
    if (position >= samples.size()) return DSERR_INVALIDPARAM;
    voice->Seek(position);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetVolume(LONG volume) {
    // Hundredths of a decibel become an amplitude factor: -2000 is -20 dB, and 10^(-2000/2000) =
    // 0.1. At -10000 the formula would still give 0.00001, hence the separate zero.
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    // As DirectSound has it, the lowest value is silence itself, not just very quiet.
    voice->SetGain(volume == DSBVOLUME_MIN ? 0.0f : std::pow(10.0f, static_cast<float>(volume) / 2000.0f));
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetStatus(DWORD* status) {
    if (status == nullptr) return DSERR_INVALIDPARAM;
    *status = 0;
    if (voice->IsPlaying()) {
        *status = DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2,
                                  DWORD* bytes2, DWORD flags) {
    DWORD size = static_cast<DWORD>(samples.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
        bytes = size;
    }
    // With offset below size, the subtraction that follows cannot wrap below zero.
    if (part1 == nullptr || bytes1 == nullptr || offset >= size || bytes == 0 || bytes > size) {
        return DSERR_INVALIDPARAM;
    }
    // In a buffer of 1000 bytes, offset 800 and 500 bytes give a first part of 200 and a second of
    // 300 from the start. A caller that passes no second part sees the shortened count in bytes1.
    DWORD first = bytes < size - offset ? bytes : size - offset;
    *part1 = samples.data() + offset;
    *bytes1 = first;
    if (part2 != nullptr && bytes2 != nullptr) {
        *part2 = bytes > first ? samples.data() : nullptr;
        *bytes2 = bytes - first;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
    // Compares the count with the space left instead of adding it to the pointer, so a huge count
    // cannot overflow. A null part must have zero bytes, which is what Lock returns for an
    // unwrapped range.
    auto inside = [this](void* part, DWORD bytes) {
        const BYTE* begin = static_cast<const BYTE*>(part);
        return part == nullptr ? bytes == 0
                               : begin >= samples.data() && bytes <= samples.data() + samples.size() - begin;
    };
    if (part1 == nullptr || !inside(part1, bytes1) || !inside(part2, bytes2)) {
        return DSERR_INVALIDPARAM;
    }
    // The whole buffer goes to the voice, not just the locked range, so many small locks each cost
    // a full transfer.
    return voice->SetSamples(format, samples.data(), static_cast<DWORD>(samples.size())) ? DS_OK : DSERR_GENERIC;
}

IDirectSound3DBuffer::IDirectSound3DBuffer(IDirectSoundBuffer8* owner) : buffer(owner) {
    // SetMode reaches through this pointer, so the reference must be held until the destructor
    // gives it back.
    buffer->AddRef();
}

IDirectSound3DBuffer::~IDirectSound3DBuffer() {
    buffer->Release();
}

HRESULT IDirectSound3DBuffer::SetMode(DWORD mode, DWORD apply) {
    if (mode > DS3DMODE_DISABLE || apply > DS3D_DEFERRED) return DSERR_INVALIDPARAM;
    // Nothing ever moves a sound, so each sits on the listener: 3D or not, it is heard
    // straight ahead. Without 3D it also skips distance and panning.
    buffer->voice->SetListenerRelative(mode != DS3DMODE_NORMAL);
    return DS_OK;
}

HRESULT IDirectSound3DListener::SetRolloffFactor(float factor, DWORD apply) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(factor >= DS3D_MINROLLOFFFACTOR && factor <= DS3D_MAXROLLOFFFACTOR) || apply > DS3D_DEFERRED) {
        return DSERR_INVALIDPARAM;
    }
    backend->SetRolloff(factor);
    return DS_OK;
}

HRESULT IDirectSound8::SetCooperativeLevel(HWND, DWORD level) {
    // One process owns the mixer on Linux; the level only has to be a real one.
    return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out, void* outer) {
    if (out == nullptr) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (description == nullptr || description->dwSize != sizeof(DSBUFFERDESC) || outer != nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        // The primary buffer holds no samples of its own, so a size or format in its description
        // is an error; a format is set later through SetFormat.
        if (description->dwBufferBytes != 0 || description->lpwfxFormat != nullptr) return DSERR_INVALIDPARAM;
        *out = new PrimarySoundBuffer(backend);
        return DS_OK;
    }
    const WAVEFORMATEX* format = description->lpwfxFormat;
    if (format == nullptr || description->dwBufferBytes < DSBSIZE_MIN || description->dwBufferBytes > DSBSIZE_MAX) {
        return DSERR_INVALIDPARAM;
    }
    if (!IsPlayable(*format)) return DSERR_BADFORMAT;
    *out = new IDirectSoundBuffer8(backend, *format, description->dwBufferBytes);
    return DS_OK;
}

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer) {
    if (out == nullptr) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (device != nullptr || outer != nullptr) return DSERR_INVALIDPARAM;
    std::shared_ptr<SoundBackend> backend = CreateALSoundBackend();
    if (backend == nullptr) {
        ReportLine(Translate("No audio device: the game runs without sound"));
        // The silent backend takes the same calls, so the classes above need no case for a missing
        // device.
        backend = CreateNullSoundBackend();
    }
    *out = new IDirectSound8(std::move(backend));
    return DS_OK;
}
