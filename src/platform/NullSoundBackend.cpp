/*
 * A sound backend for running without audio: its voices accept samples and commands, keep no state
 * and make no sound.
 */
#include "platform/SoundBackend.h"

namespace {

// Takes every sound and never plays one.
class NullVoice final : public SoundVoice {
public:
    bool SetSamples(const SampleFormat&, const BYTE*, DWORD) override { return true; }
    void Play(bool) override {}
    void Pause() override {}
    void Seek(DWORD) override {}
    // False even straight after Play, looping or not, so a wait for the sound to end finishes at
    // once.
    bool IsPlaying() override { return false; }
    void SetListenerRelative(bool) override {}
    void SetGain(float) override {}
};

class NullSoundBackend final : public SoundBackend {
public:
    std::unique_ptr<SoundVoice> CreateVoice() override { return std::make_unique<NullVoice>(); }
    void SetRolloff(float) override {}
};

}  // namespace

std::shared_ptr<SoundBackend> CreateNullSoundBackend() {
    return std::make_shared<NullSoundBackend>();
}
