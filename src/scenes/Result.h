#pragma once
#include <cstdint>

#include "scenes/ResultEventMgr.h"
#include "scenes/ResultPrompt.h"
#include "scenes/SceneBase.h"
#include "scenes/SunNum.h"
#include "scenes/WeatherCaption.h"

class SunnyMaterial;

// Scene 3, after a cleared play: the light gathered flies into a sun among dark clouds; the sun
// bursts, and the clouds it clears grade the weather brought back. Enter, or Escape at any
// time, fades back to the title.
class Result : public SceneBase {
public:
    static constexpr std::uint32_t kStandingCloudId = 0x00800008;
    static constexpr int kRings = 3;

    explicit Result(ISceneChanger* sceneChanger);
    ~Result() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const EventBase* CurrentEvent() const override { return events->Current(); }
    // The clouds not yet cleared by the sun.
    static int StandingClouds();

    ResultPrompt* prompt;
    ResultEventMgr* events;
    // Null once it has been set bursting; the object manager owns it.
    SunnyMaterial* sun;
    SunNum* counter;
    WeatherCaption* weather;
    std::int32_t shownCount;
    std::int32_t frameCount;
    std::int32_t cloudCount;

private:
    void CreateSun();
    // Rings of clouds about the point above the sun, each ring a layer lower and lighter.
    void CreateClouds(float sunY);
    void GatherStep();
    void WeatherStep();
    void MusicStep();
};
