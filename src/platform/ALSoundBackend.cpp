/*
 * Plays sound through OpenAL: CreateALSoundBackend opens the default device and a context, and the
 * backend then makes voices, each with one source and one buffer. Every voice shares ownership of
 * the backend, so the context outlives the last of them. The backend keeps only the source names,
 * which lets a new roll-off reach existing voices without forming an ownership cycle.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/QuietStandardError.h"
#include "platform/SoundBackend.h"

namespace {

class ALSoundBackend;

class ALVoice final : public SoundVoice {
public:
    explicit ALVoice(std::shared_ptr<ALSoundBackend> owner);
    ~ALVoice() override;
    bool SetSamples(const SampleFormat& format, const BYTE* data, DWORD bytes) override;
    void Play(bool looping) override;
    void Pause() override { alSourcePause(source); }
    void Seek(DWORD byteOffset) override { alSourcei(source, AL_BYTE_OFFSET, static_cast<ALint>(byteOffset)); }
    bool IsPlaying() override;
    void SetListenerRelative(bool relative) override { alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE); }
    void SetGain(float gain) override { alSourcef(source, AL_GAIN, gain); }

private:
    std::shared_ptr<ALSoundBackend> backend;
    ALuint source = 0;
    ALuint buffer = 0;
};

class ALSoundBackend final : public SoundBackend, public std::enable_shared_from_this<ALSoundBackend> {
public:
    ALSoundBackend(ALCdevice* openedDevice, ALCcontext* createdContext) : device(openedDevice), context(createdContext) {}
    ~ALSoundBackend() override {
        // OpenAL wants this order: a context is released before it is destroyed, and a device
        // closes only when no context is left on it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    // shared_from_this works only on a backend already held by a shared_ptr, as the factory below
    // makes it.
    std::unique_ptr<SoundVoice> CreateVoice() override { return std::make_unique<ALVoice>(shared_from_this()); }
    void SetRolloff(float factor) override {
        // Kept as well as applied, so that Register can give it to voices made later.
        rolloff = factor;
        for (ALuint source : sources) {
            alSourcef(source, AL_ROLLOFF_FACTOR, rolloff);
        }
    }

    // Voices register their sources so that the listener's roll-off reaches them all.
    void Register(ALuint source) {
        sources.push_back(source);
        alSourcef(source, AL_ROLLOFF_FACTOR, rolloff);
    }
    void Unregister(ALuint source) { sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end()); }

private:
    ALCdevice* device;
    ALCcontext* context;
    float rolloff = 1.0f;
    std::vector<ALuint> sources;
};

ALVoice::ALVoice(std::shared_ptr<ALSoundBackend> owner) : backend(std::move(owner)) {
    alGenSources(1, &source);
    alGenBuffers(1, &buffer);
    backend->Register(source);
}

ALVoice::~ALVoice() {
    // The backend member is released only after this body, so the context still exists for these
    // calls. The source goes before the buffer, because a buffer attached to a source cannot be
    // deleted.
    backend->Unregister(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
}

bool ALVoice::SetSamples(const SampleFormat& format, const BYTE* data, DWORD bytes) {
    bool stereo = format.channels == 2;
    bool wide = format.bitsPerSample == 16;
    ALenum alFormat = stereo ? (wide ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                             : (wide ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
    // The mixer takes whole sample frames only; a torn last frame is dropped.
    DWORD frameBytes = format.channels * (format.bitsPerSample / 8u);
    // 16-bit stereo has frames of 4 bytes, so 1003 bytes are cut to 1000.
    DWORD whole = bytes - bytes % frameBytes;

    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // a buffer in use cannot take new data
    // Clears any older error, so the check after alBufferData judges that call alone.
    alGetError();
    alBufferData(buffer, alFormat, data, static_cast<ALsizei>(whole), static_cast<ALsizei>(format.samplesPerSecond));
    // On failure the voice stays stopped with no buffer attached; the earlier samples are not put
    // back.
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    return alGetError() == AL_NO_ERROR;
}

void ALVoice::Play(bool looping) {
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    // OpenAL would rewind a playing source; DirectSound lets it go on.
    if (!IsPlaying()) {
        alSourcePlay(source);
    }
}

bool ALVoice::IsPlaying() {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A paused source counts as not playing, so Play resumes it where it was paused, while a
    // stopped one starts afresh.
    return state == AL_PLAYING;
}

}  // namespace

std::shared_ptr<SoundBackend> CreateALSoundBackend() {
    ALCdevice* device = nullptr;
    {
        // ALSA and OpenAL report every output they fail to open, several lines each; the
        // sound layer says it once instead.
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (device == nullptr) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either failure must undo what was opened so far, the context before its device.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the backend owns both handles and closes them in its destructor.
    return std::make_shared<ALSoundBackend>(device, context);
}
