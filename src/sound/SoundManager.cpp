/*
 * Loads each effect and piece of music into a DirectSound buffer of its own and plays them by
 * index. The lists hold one slot per file, null where loading failed, and the play and stop calls
 * go through At, so a missing sound or device means silence rather than an error. PauseAll notes
 * what was playing for ResumeAll; StopAll and Release drop those notes. Volumes may be set before
 * Initialize, which then applies them.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ZeroFilled.h"
#include "platform/Messages.h"
#include "sound/WaveReader.h"

namespace {

template <typename T>
void ReleaseAll(std::vector<T*>& list) {
    for (T* entry : list) {
        if (entry != nullptr) {
            entry->Release();
        }
    }
    list.clear();
}

// Nulling the pointer matters for the device above all: Initialize takes a non-null one to mean
// that everything is loaded.
template <typename T>
void ReleaseOne(T*& face) {
    if (face != nullptr) {
        face->Release();
        face = nullptr;
    }
}

}  // namespace

SoundManager& SoundManager::Instance() {
    // Only the reference is static, so no destructor runs at exit; the buffers are let go through
    // Release.
    static SoundManager& manager = *CreateZeroFilled<SoundManager>();
    return manager;
}

void SoundManager::Initialize(HWND window) {
    if (device != nullptr) {
        return;  // loaded once: a second load would open another device and load it all again
    }
    if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) {
        // The lists stay empty, so later calls find nothing to play.
        return;
    }
    // Setting the primary buffer's format below needs at least the priority level.
    device->SetCooperativeLevel(window, DSSCL_PRIORITY);

    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    description.guid3DAlgorithm = DS3DALG_DEFAULT;
    if (SUCCEEDED(device->CreateSoundBuffer(&description, &primary, nullptr))) {
        // Stereo, 16 bits, 44100 samples a second: 4 bytes a sample pair, 176400 bytes a second.
        WAVEFORMATEX output{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
        primary->SetFormat(&output);
        if (SUCCEEDED(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)))) {
            listener->SetRolloffFactor(1.0f, DS3D_IMMEDIATE);
        }
    }

    // A file's place in its name list becomes its index, so the order must match the indices
    // callers use. Effects are placed in 3-D; music has that switched off and plays the same
    // wherever the listener is.
    for (const char* name : kEffectFiles) {
        Add(std::string(kEffectFolder) + name, DS3DMODE_NORMAL, effects, effects3D);
    }
    for (const char* name : kMusicFiles) {
        Add(std::string(kMusicFolder) + name, DS3DMODE_DISABLE, music, music3D);
    }
    // An earlier SetVolumes found no buffers and could only store its percentages.
    if (volumesSet) SetVolumes(musicVolume, effectsVolume);
    // Room for every buffer at once, so that pausing need not allocate.
    paused.reserve(effects.size() + music.size());
}

void SoundManager::Add(const std::string& path, DWORD mode, std::vector<IDirectSoundBuffer8*>& list,
                       std::vector<IDirectSound3DBuffer*>& list3D) {
    IDirectSoundBuffer8* buffer = nullptr;
    IDirectSound3DBuffer* buffer3D = nullptr;
    if (LoadWav(path, buffer, buffer3D)) {
        buffer3D->SetMode(mode, DS3D_IMMEDIATE);
    } else {
        ReportLine(TranslateFormat("Cannot play the sound %s: it stays silent", {path}));
    }
    // Pushed even when null, to keep the indices: if the third file fails, the fourth is still at
    // 3. Both lists stay equally long.
    list.push_back(buffer);
    list3D.push_back(buffer3D);
}

bool SoundManager::LoadWav(const std::string& path, IDirectSoundBuffer8*& buffer, IDirectSound3DBuffer*& buffer3D) {
    WaveReader reader;
    if (FAILED(reader.Open(path))) {
        return false;
    }
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                          DSBCAPS_GETCURRENTPOSITION2;
    description.dwBufferBytes = reader.DataSize();
    description.lpwfxFormat = reader.Format();
    description.guid3DAlgorithm = DS3DALG_NO_VIRTUALIZATION;
    IDirectSoundBuffer* created = nullptr;
    if (FAILED(device->CreateSoundBuffer(&description, &created, nullptr))) {
        return false;
    }
    HRESULT queried = created->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer));
    // The queried interface holds a reference of its own, so the first one is given back whether
    // or not the query succeeded.
    created->Release();
    if (FAILED(queried)) {
        return false;
    }

    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    DWORD got = 0;
    // The chain stops at its first failure. Lock may hand the memory out in two parts, the second
    // null when one is enough, and the data is read on from the first into the second. The 3-D
    // interface comes last, so a failure leaves only the buffer to release.
    bool filled = SUCCEEDED(buffer->Lock(0, description.dwBufferBytes, &part1, &bytes1, &part2, &bytes2, 0)) &&
                  SUCCEEDED(reader.Read(bytes1, static_cast<BYTE*>(part1), &got)) &&
                  (part2 == nullptr || SUCCEEDED(reader.Read(bytes2, static_cast<BYTE*>(part2), &got))) &&
                  SUCCEEDED(buffer->Unlock(part1, bytes1, part2, bytes2)) &&
                  SUCCEEDED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3D)));
    if (!filled) {
        ReleaseOne(buffer);
    }
    return filled;
}

void SoundManager::Release() {
    // These entries point at the buffers without holding references, so they go before the buffers
    // do. The device goes last, after all that was made from it.
    paused.clear();
    ReleaseAll(music3D);
    ReleaseAll(music);
    ReleaseAll(effects3D);
    ReleaseAll(effects);
    ReleaseOne(listener);
    ReleaseOne(primary);
    ReleaseOne(device);
}

IDirectSoundBuffer8* SoundManager::At(const std::vector<IDirectSoundBuffer8*>& list, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : nullptr;
}

void SoundManager::PlayEffect(int index) {
    if (IDirectSoundBuffer8* effect = At(effects, index)) {
        effect->Play(0, 0, 0);
        // Play leaves an already playing buffer running, so the rewind is what restarts it. With
        // one buffer per effect, a repeat cuts the earlier sound off instead of overlapping it.
        effect->SetCurrentPosition(0);
    }
}

// Unlike PlayEffect, this lets a sound that is already playing run on undisturbed.
void SoundManager::StartEffect(int index) {
    if (IDirectSoundBuffer8* effect = At(effects, index)) {
        effect->Play(0, 0, 0);
    }
}

void SoundManager::LoopEffect(int index) {
    if (IDirectSoundBuffer8* effect = At(effects, index)) {
        effect->Play(0, 0, DSBPLAY_LOOPING);
    }
}

void SoundManager::StopEffect(int index) {
    if (IDirectSoundBuffer8* effect = At(effects, index)) {
        effect->Stop();
        // Stop keeps the position, so without the rewind the next StartEffect or LoopEffect would
        // go on from the middle.
        effect->SetCurrentPosition(0);
    }
}

void SoundManager::PlayMusic(int index) {
    if (IDirectSoundBuffer8* piece = At(music, index)) {
        piece->SetCurrentPosition(0);
        piece->Play(0, 0, DSBPLAY_LOOPING);
    }
}

void SoundManager::StopMusic(int index) {
    if (IDirectSoundBuffer8* piece = At(music, index)) {
        piece->Stop();
    }
}

bool SoundManager::IsPlaying(IDirectSoundBuffer8* buffer) {
    DWORD status = 0;
    return buffer != nullptr && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

bool SoundManager::IsMusicPlaying(int index) { return IsPlaying(At(music, index)); }

bool SoundManager::IsEffectPlaying(int index) { return IsPlaying(At(effects, index)); }

void SoundManager::SetVolume(const std::vector<IDirectSoundBuffer8*>& list, int percent) {
    // Loudness follows the square of the slider, so that its steps sound even.
    percent = std::clamp(percent, 0, 100);
    // The unit is a hundredth of a decibel: 100 percent gives 0, 50 gives -1204 and 10 gives
    // -4000. Zero is handled apart because it has no logarithm.
    LONG volume = percent == 0
                      ? DSBVOLUME_MIN
                      : std::max(DSBVOLUME_MIN, static_cast<LONG>(std::lround(4000.0 * std::log10(percent / 100.0))));
    for (IDirectSoundBuffer8* buffer : list) {
        if (buffer != nullptr) buffer->SetVolume(volume);
    }
}

void SoundManager::SetVolumes(int musicPercent, int effectsPercent) {
    musicVolume = musicPercent;
    effectsVolume = effectsPercent;
    volumesSet = true;
    SetVolume(music, musicPercent);
    SetVolume(effects, effectsPercent);
}

void SoundManager::PauseAll() {
    for (auto* list : {&effects, &music}) {
        for (IDirectSoundBuffer8* buffer : *list) {
            DWORD status = 0;
            if (buffer == nullptr || FAILED(buffer->GetStatus(&status)) || !(status & DSBSTATUS_PLAYING)) continue;
            // The looping state is read before Stop, since ResumeAll has to pass it to Play again.
            // A second PauseAll finds these buffers stopped and adds none twice.
            paused.emplace_back(buffer, (status & DSBSTATUS_LOOPING) != 0);
            buffer->Stop();
        }
    }
}

void SoundManager::ResumeAll() {
    // Play goes on from the position at which Stop left the buffer.
    for (auto [buffer, looping] : paused) buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
    paused.clear();
}

void SoundManager::StopAll() {
    // Otherwise a later ResumeAll would start sounds that were meant to end here.
    paused.clear();
    for (auto* list : {&effects, &music}) {
        for (auto entry = list->rbegin(); entry != list->rend(); ++entry) {
            if (*entry != nullptr) {
                (*entry)->SetCurrentPosition(0);
                (*entry)->Stop();
            }
        }
    }
}
