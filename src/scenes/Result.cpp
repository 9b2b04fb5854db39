/*
 * Runs the result screen in two phases, told apart by whether sun is null. At first GatherStep
 * lets the counter follow the sun until it bursts and is let go; then WeatherStep waits for it to
 * vanish and grades the sky by the clouds left, after which the prompt appears and MusicStep picks
 * the sound. One frameCount times all these waits, so it is set back to 0 at each handover. The
 * events run alongside, and the last of them asks for the change of scene.
 */
#include "scenes/Result.h"

#include <cstdlib>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "app/ZeroFilled.h"
#include "effects/EffectShapes.h"
#include "enemies/RainCloud.h"
#include "items/SunnyMaterial.h"
#include "sound/SoundManager.h"
#include "velokit/MatrixOps.h"
#include "world/ObjectFactory.h"

namespace {
constexpr int kBurstAfter = 75;
constexpr int kCaptionAfter = 50;
constexpr int kPromptAfter = 49;
}  // namespace

Result::Result(ISceneChanger* sceneChanger)
    : SceneBase(3, sceneChanger),
      prompt(new ResultPrompt()),
      events(new ResultEventMgr()),
      sun(nullptr),
      counter(new SunNum()),
      weather(new WeatherCaption()),
      shownCount(0),
      frameCount(0),
      cloudCount(0) {
    counter->x = 80;
    counter->y = 60;
}

// The sun is not deleted here, as it belongs to the object manager, which is cleared with the
// rest.
Result::~Result() {
    GameContext& context = GameContext::Instance();
    context.hud->Clear();
    context.objects->ClearAll();
    delete counter;
    delete weather;
    delete events;
    delete prompt;
}

void Result::Initialize() {
    SoundManager& sound = SoundManager::Instance();
    sound.StopAll();
    sound.PlayMusic(SoundManager::RainAtmosphere);
    GameContext& context = GameContext::Instance();
    context.stage->LoadSky(1);
    context.stage->LoadGround(0);
    events->Initialize();
    // The sun comes first: the clouds are placed by its height and the camera starts from its
    // position.
    CreateSun();
    CreateClouds(sun->GetPosition()->y);
    context.camera->InitFollow(*sun->GetPosition());
    shownCount = 0;
}

void Result::CreateSun() {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 0, 800, 0);
    Velokit::PreRotateY(placement, 80);
    Velokit::PreScale(placement, 0.5f);
    sun = CreateZeroFilled<SunnyMaterial>();
    GameContext::Instance().objects->Add(sun);
    sun->Place(&placement, SunnyMaterial::Inert);
}

// Makes 1 + 8 + 16 = 25 clouds, 20 apart, in layers at 30 and 9.5 above the sun and 11 below it.
void Result::CreateClouds(float sunY) {
    for (int r = 0; r < kRings; ++r) {
        for (int k = -r; k <= r; ++k) {
            for (int j = -r; j <= r; ++j) {
                // Keeps only the border of the square: for r = 2, 16 of the 25 places.
                if (std::abs(k) != r && std::abs(j) != r) continue;
                D3DXMATRIX placement;
                D3DXMatrixTranslation(&placement, static_cast<float>(k) * 20, sunY + 30 - static_cast<float>(r) * 20.5f,
                                      static_cast<float>(j) * 20);
                ObjectFactory::CreateByName(placement, "unMoveCloud");
                // Storm clouds round the sun, each layer down a shade lighter. (Tinted nearly black they
                // would hide the sky and the sun alike, the camera being among them.)
                auto* cloud = dynamic_cast<RainCloud*>(GameContext::Instance().objects->FindCharacter(kStandingCloudId));
                if (cloud != nullptr) {
                    // Gives 90, 105 and 120 from the top layer down.
                    int shade = 90 + 15 * r;
                    EffectShapes::SetColor(cloud->board, D3DCOLOR_ARGB(255, shade, shade, shade));
                }
                // Counted even when the cast fails, as this is the whole against which the clouds
                // left are measured.
                ++cloudCount;
            }
        }
    }
}

void Result::Update() {
    GameContext& context = GameContext::Instance();
    // Without the test for kEnd, another Escape or a prompt that stays confirmed would start the
    // fade over again.
    if (events->currentNumber != ResultEventMgr::kEnd &&
        (KeyInput::Instance().IsPressed(VK_ESCAPE) || prompt->confirmed)) {
        events->ChangeEvent(ResultEventMgr::kEnd);
    }
    events->Update();
    if (sun != nullptr) {
        GatherStep();
    } else {
        WeatherStep();
        // The count goes on only while the caption is up without the prompt, which therefore comes
        // on the 50th such frame.
        if (weather->shown && !prompt->shown && ++frameCount > kPromptAfter) {
            prompt->Show();
            frameCount = 0;
        }
        MusicStep();
    }
    context.objects->UpdateAll();
    weather->Fall();
    counter->Update();
    prompt->Update();
    // Null from the moment the sun is let go, though the object itself may still be shrinking.
    context.camera->PullBack(sun != nullptr ? &sun->world : nullptr);
    if (events->Current()->SceneRequest() == 1) changer->ChangeScene(1);
}

// The counter follows the grains the sun has swallowed; once all are in, and not before
// 75 frames, the sun bursts.
void Result::GatherStep() {
    ++frameCount;
    // With nothing gathered, 0 < 0 fails at once and the sun bursts on frame 75. After a longer
    // gathering it bursts on the frame after the last grain was counted.
    if (shownCount < *GameContext::Instance().sunCount) {
        shownCount = sun->count;
    } else if (frameCount >= kBurstAfter) {
        sun->phase = SunnyMaterial::Shrinking;
        sun->tick = 0;
        counter->growLimit = 2.5f;
        // Only this pointer is dropped; the object lives on in the manager, where WeatherStep
        // looks for it by its id.
        sun = nullptr;
        frameCount = 0;
    }
}

void Result::WeatherStep() {
    GameContext& context = GameContext::Instance();
    // Frames are not counted until the sun is gone, so the caption comes on the 50th frame without
    // it.
    if (weather->shown || context.FindObject(SunnyMaterial::kId) != nullptr) return;
    if (++frameCount < kCaptionAfter) return;
    // Without clouds there is nothing the sun cleared: the rain goes on.
    float ratio = cloudCount > 0 ? static_cast<float>(StandingClouds()) / static_cast<float>(cloudCount) : 1.0f;
    weather->Show(ratio);
    frameCount = 0;
}

int Result::StandingClouds() {
    int standing = 0;
    for (const ObjectBase* character : GameContext::Instance().GroupFor(ObjectId::CharacterGroup)) {
        // The comparison adds 1 for a match and 0 otherwise.
        standing += character->id == kStandingCloudId;
    }
    return standing;
}

// Runs every frame, so each track is asked about first, lest it be started again and again.
void Result::MusicStep() {
    if (weather->grade < 3) return;
    SoundManager& sound = SoundManager::Instance();
    if (sound.IsMusicPlaying(SoundManager::RainAtmosphere)) sound.StopMusic(SoundManager::RainAtmosphere);
    if (!sound.IsMusicPlaying(SoundManager::Sparrows)) sound.PlayMusic(SoundManager::Sparrows);
}

// The clouds and grains before the sun: its glow is added onto whatever lies behind it, and
// the clouds behind it must be there by then, not shut out by its depth.
void Result::Draw() {
    GameContext& context = GameContext::Instance();
    BeginLitPass();
    context.stage->ground.Draw();
    context.stage->sky.Draw();
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
    BeginLitPass();
    GraphicsDevice::Instance().SetBlendForAlpha(true);
    DrawObjects(context.objects->Lit());
    BeginScreenPass();
    prompt->Draw();
    weather->Draw();
    counter->DrawMark();
    counter->DrawNumber(shownCount);
    // Drawn last, so that a fade covers the prompt, the caption and the counter too.
    events->Draw();
    EndScreenPass();
}
