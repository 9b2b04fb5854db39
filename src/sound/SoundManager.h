#pragma once
#include <string>
#include <vector>

#include "platform/DSound.h"
#include "platform/Win32.h"

// Owns the sound device and every sound of the game, loaded whole before the first frame.
// Sounds are named by their index in the effect table or the music table. A sound whose
// file is missing or unreadable keeps its index and plays nothing.
class SoundManager {
public:
    static constexpr int kEffectCount = 26;
    static constexpr int kMusicCount = 4;
    static constexpr const char* kEffectFolder = "Resources/Sound/SE/";
    static constexpr const char* kMusicFolder = "Resources/Sound/BGM/";
    // The files by index.
    static constexpr const char* kEffectFiles[kEffectCount] = {
        "decide.wav",        "dashWetGround.wav", "dashLeftWetGround.wav", "dashRightWetGround.wav",
        "jump.wav",          "airSkylid.wav",     "closeSkylid.wav",       "openSkylid.wav",
        "swing.wav",         "disperse.wav",      "callCloud.wav",         "calledCloud.wav",
        "prevWaterShot.wav", "waterShot.wav",     "rainOnSkylid.wav",      "hitAttack.wav",
        "playerDamage.wav",  "breakWater.wav",    "getSkylid.wav",         "touchSun.wav",
        "getSun.wav",        "extinctionSun.wav", "explosionSun.wav",      "sunIntoLight.wav",
        "lightAppear.wav",   "resultDrum.wav",
    };
    static constexpr const char* kMusicFiles[kMusicCount] = {
        "title.wav", "hearing_rain2.wav", "atmosphere.wav", "sparrows.wav",
    };
    // The tables' indices by name, in the tables' order.
    enum Effect : int {
        Decide, DashWetGround, DashLeftWetGround, DashRightWetGround,
        Jump, AirSkylid, CloseSkylid, OpenSkylid,
        Swing, Disperse, CallCloud, CalledCloud,
        PrevWaterShot, WaterShot, RainOnSkylid, HitAttack,
        PlayerDamage, BreakWater, GetSkylid, TouchSun,
        GetSun, ExtinctionSun, ExplosionSun, SunIntoLight,
        LightAppear, ResultDrum,
    };
    enum Music : int { TitleTheme, PlayRain, RainAtmosphere, Sparrows };
    static_assert(ResultDrum + 1 == kEffectCount && Sparrows + 1 == kMusicCount);

    static SoundManager& Instance();
    // Opens the device and loads every sound; once, before the first frame.
    void Initialize(HWND window);
    // Empties the lists and lets go of the device.
    void Release();

    // Starts the effect; one that is already playing starts over from its first sample.
    void PlayEffect(int index);
    // Starts the effect unless it is already playing, which then simply goes on.
    void StartEffect(int index);
    void LoopEffect(int index);
    // Stops the effect and rewinds it.
    void StopEffect(int index);
    // Plays the music from its beginning, looping.
    void PlayMusic(int index);
    // Stops the music where it is.
    void StopMusic(int index);
    bool IsMusicPlaying(int index);
    bool IsEffectPlaying(int index);
    // Stops and rewinds every effect, then every piece of music.
    void StopAll();
    // How loud the music and the effects are, in percent (0 is silence); heard at once, and
    // kept for the rest of the run.
    void SetVolumes(int musicPercent, int effectsPercent);
    // Holds every sound that is playing where it is, and lets them go on again (the pause).
    void PauseAll();
    void ResumeAll();

private:
    bool LoadWav(const std::string& path, IDirectSoundBuffer8*& buffer, IDirectSound3DBuffer*& buffer3D);
    void Add(const std::string& path, DWORD mode, std::vector<IDirectSoundBuffer8*>& list,
             std::vector<IDirectSound3DBuffer*>& list3D);
    static IDirectSoundBuffer8* At(const std::vector<IDirectSoundBuffer8*>& list, int index);
    static bool IsPlaying(IDirectSoundBuffer8* buffer);
    static void SetVolume(const std::vector<IDirectSoundBuffer8*>& list, int percent);

    IDirectSound8* device;
    IDirectSoundBuffer* primary;
    std::vector<IDirectSoundBuffer8*> music;
    std::vector<IDirectSound3DBuffer*> music3D;
    std::vector<IDirectSoundBuffer8*> effects;
    std::vector<IDirectSound3DBuffer*> effects3D;
    IDirectSound3DListener* listener;
    int musicVolume;
    int effectsVolume;
    bool volumesSet;
    // The sounds the pause holds, and whether each was looping.
    std::vector<std::pair<IDirectSoundBuffer8*, bool>> paused;
};
