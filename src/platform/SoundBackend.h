#pragma once
// What the sound buffers hand to the mixer. The OpenAL backend plays through the default
// audio device; the null backend plays nothing, for machines without one.
#include <memory>

#include "platform/Win32.h"

// PCM samples as the buffers check them: 1 or 2 channels of 8 (unsigned) or 16 (signed) bits.
struct SampleFormat {
    WORD channels;
    WORD bitsPerSample;
    DWORD samplesPerSecond;
};

// One sound the mixer can play: its samples and where it is.
class SoundVoice {
public:
    virtual ~SoundVoice() = default;
    // Replaces the samples; the voice stops. False when the mixer refuses them.
    virtual bool SetSamples(const SampleFormat& format, const BYTE* data, DWORD bytes) = 0;
    // Playing: only the looping changes. Paused: goes on where it was. Ended: from the start.
    virtual void Play(bool looping) = 0;
    virtual void Pause() = 0;
    virtual void Seek(DWORD byteOffset) = 0;
    virtual bool IsPlaying() = 0;
    // True: heard as it is, beside the listener, with no 3D processing.
    virtual void SetListenerRelative(bool relative) = 0;
    // How loud, as a factor of the samples (0 is silence, 1 as they are).
    virtual void SetGain(float gain) = 0;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual std::unique_ptr<SoundVoice> CreateVoice() = 0;
    // How fast 3D sounds fade with distance, for every voice, present and future.
    virtual void SetRolloff(float factor) = 0;
};

// Null when there is no audio device.
std::shared_ptr<SoundBackend> CreateALSoundBackend();
std::shared_ptr<SoundBackend> CreateNullSoundBackend();
