/*
 * Describes the game's current state as one line of JSON for tests and for comparing runs.
 * WriteStateFile puts the text of DescribeState into a file. DescribeState reads the parts from
 * GameContext, checking each for null, and calls the Describe functions for the objects, the hints
 * and the result screen. Each of those writes its own leading comma, so it must be called after
 * the first field and inside the outer braces. Names go between quotes without escaping and so
 * must hold no quotes or backslashes.
 */
#include "app/StateWriter.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "app/GameContext.h"
#include "app/StateDigest.h"
#include "editor/Edit.h"
#include "items/SunnyMaterial.h"
#include "platform/FilePath.h"
#include "player/PlayerBoy.h"
#include "scenes/HintLine.h"
#include "scenes/Result.h"
#include "scenes/ResultGatherLightEvent.h"
#include "sound/SoundManager.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace {

// Every object the stage files hold, by kind and world matrix, in group order, with how far it
// has faded while the camera looks through it.
void DescribePlaced(std::ostream& out, const ObjectManager& objects) {
    out << ",\"placed\":[";
    // Empty before the first object and a comma after it. It changes only once an object has been
    // written, so skipped ones leave no stray comma.
    const char* separator = "";
    for (std::uint32_t group : {ObjectId::CharacterGroup, ObjectId::ObstacleGroup, ObjectId::ItemGroup}) {
        for (const ObjectBase* object : objects.GroupFor(group)) {
            std::string_view kind = ObjectFactory::NameOf(object->id);
            // An object whose id the factory has no name for is left out here, though the group
            // counts in "objects" may include it.
            if (kind.empty()) continue;
            out << separator << "{\"kind\":\"" << kind << "\",\"world\":[";
            // Row by row: i = 12, 13 and 14 are m[3][0] to m[3][2], the position, the same numbers
            // as _41, _42 and _43.
            for (int i = 0; i < 16; ++i) out << (i > 0 ? "," : "") << object->world.m[i / 4][i % 4];
            out << "]";
            // Faded for the camera to look through it at the boy.
            if (object->seeThrough > 0) out << ",\"seeThrough\":" << object->seeThrough;
            out << "}";
            separator = ",";
        }
    }
    out << "]";
}

// The hint line of the play: the one on the screen now and every one shown so far.
void DescribeHints(std::ostream& out, const HudList& hud) {
    for (const UserInterfaceBase* widget : hud.widgets) {
        // The widgets are of mixed types, and the cast picks out the hint line. Without one on the
        // HUD, neither "hint" nor "hintsShown" is written, while "hint":null means the line is
        // there but shows nothing now.
        const auto* hints = dynamic_cast<const HintLine*>(widget);
        if (hints == nullptr) continue;
        out << ",\"hint\":";
        if (hints->Current() == HintLine::None) {
            out << "null";
        } else {
            out << "\"" << HintLine::Name(hints->Current()) << "\"";
        }
        out << ",\"hintsShown\":[";
        const char* separator = "";
        for (int i = 0; i < HintLine::kHints; ++i) {
            auto hint = static_cast<HintLine::Hint>(i);
            if (!hints->Shown(hint)) continue;
            out << separator << "\"" << HintLine::Name(hint) << "\"";
            separator = ",";
        }
        out << "]";
    }
}

// The result screen's tally, sun, caption, prompt and music.
void DescribeResult(std::ostream& out, const Result& result) {
    // -1 stands for something that is not there: "spawned" outside the light-gathering event,
    // "sunPhase" and "swallowed" without a sun object. That keeps them apart from a real 0. The
    // sun is found by its id, and the static_cast relies on that id belonging to SunnyMaterial
    // alone. weather and prompt are read without a check, so a Result that is the current scene
    // must have both.
    GameContext& context = GameContext::Instance();
    const ObjectBase* sun = context.FindObject(SunnyMaterial::kId);
    const auto* gathering = dynamic_cast<const ResultGatherLightEvent*>(result.CurrentEvent());
    SoundManager& sound = SoundManager::Instance();
    out << ",\"result\":{\"shownCount\":" << result.shownCount
        << ",\"spawned\":" << (gathering != nullptr ? gathering->spawned : -1)
        << ",\"sunPhase\":" << (sun != nullptr ? static_cast<const SunnyMaterial*>(sun)->phase : -1)
        << ",\"swallowed\":" << (sun != nullptr ? sun->count : -1) << ",\"clouds\":" << Result::StandingClouds()
        << ",\"weatherShown\":" << result.weather->shown << ",\"grade\":" << result.weather->grade
        << ",\"captionY\":" << result.weather->y << ",\"drumPlayed\":" << result.weather->drumPlayed
        << ",\"promptShown\":" << result.prompt->shown << ",\"confirmed\":" << result.prompt->confirmed
        << ",\"rainMusic\":" << sound.IsMusicPlaying(2) << ",\"sparrows\":" << sound.IsMusicPlaying(3) << "}";
}

}  // namespace

// The keys with a fallback of 0 or null are written even when their part is missing, so a reader
// can count on them. "menu", "sky", "changers", "entrances", the hints and "result" appear only
// when there is something to tell.
std::string DescribeState(int frame) {
    GameContext& context = GameContext::Instance();
    std::ostringstream out;
    // Every float as exactly as it is held, so that two runs' files differ wherever their states do.
    out.precision(std::numeric_limits<float>::max_digits10);
    // The digest also covers values not spelled out below, such as an object's radius or the boy's
    // fallSpeed, so two states can differ here while the rest of their text agrees.
    out << "{\"frame\":" << frame << ",\"digest\":\"" << DigestText(StateDigest()) << "\"";
    SceneBase* scene = context.sceneManager != nullptr ? context.sceneManager->Current() : nullptr;
    out << ",\"scene\":" << (scene != nullptr ? scene->SceneNumber() : 0);
    const EventBase* event = scene != nullptr ? scene->CurrentEvent() : nullptr;
    if (event != nullptr) {
        out << ",\"event\":\"" << event->Name() << "\"";
    } else {
        out << ",\"event\":null";
    }
    // Only while one shows, so that the states of runs without menus read as they always did.
    const char* menu = scene != nullptr ? scene->MenuShown() : nullptr;
    if (menu != nullptr) out << ",\"menu\":\"" << menu << "\"";
    out << ",\"area\":" << (context.stage != nullptr ? context.stage->CurrentArea() : 0);
    out << ",\"entrance\":" << (context.stage != nullptr ? context.stage->CurrentEntrance() : 0);
    if (context.stage != nullptr) {
        out << ",\"sky\":" << context.stage->skyNumber << ",\"changers\":" << context.stage->changers.size()
            << ",\"entrances\":" << context.stage->entrances.size();
    }
    out << ",\"control\":" << (context.player != nullptr ? context.player->control : 0);
    out << ",\"sunCount\":" << (context.sunCount != nullptr ? *context.sunCount : 0);
    out << ",\"hud\":" << (context.hud != nullptr ? context.hud->widgets.size() : 0);
    out << ",\"cameraYaw\":" << (context.camera != nullptr ? context.camera->yaw : 0);
    if (context.hud != nullptr) DescribeHints(out, *context.hud);
    const PlayerBoy* boy = context.player != nullptr ? context.player->boy : nullptr;
    if (boy != nullptr) {
        // The fourth row of the world matrix is the position and the third the direction of its z
        // axis, given as it stands, so any scale in the matrix shows in "facing".
        const D3DXMATRIX& w = boy->world;
        out << ",\"player\":{\"position\":[" << w._41 << "," << w._42 << "," << w._43 << "],\"facing\":[" << w._31
            << "," << w._32 << "," << w._33 << "],\"life\":" << boy->life << ",\"state\":" << boy->state
            << ",\"count\":" << boy->count << ",\"invincible\":" << boy->invincibleFrames << "}";
    } else {
        out << ",\"player\":null";
    }
    // Both casts give null for another kind of scene and also for no scene at all, so neither
    // needs a check of its own.
    if (const auto* result = dynamic_cast<const Result*>(scene)) DescribeResult(out, *result);
    if (const auto* edit = dynamic_cast<const Edit*>(scene)) edit->WriteState(out);
    out << ",\"objects\":{";
    if (context.objects != nullptr) {
        const ObjectManager& objects = *context.objects;
        // Counts whole groups, effects and damages included, whereas "placed" further down lists
        // only named objects of three groups.
        out << "\"characters\":" << objects.CountGroup(0x800000) << ",\"obstacles\":" << objects.CountGroup(0x400000)
            << ",\"damages\":" << objects.CountGroup(0x100000) << ",\"items\":" << objects.CountGroup(0x1000000)
            << ",\"effects\":" << objects.CountGroup(0x200000) << ",\"lit\":" << objects.CountLit()
            << ",\"unlit\":" << objects.CountUnlit();
        // The rain curtains: one a scene or an area, more when a resting place lets the black rain fall.
        int rain = 0;
        // Counts an effect only when both bits of 0x200001 are set in its id: 0x200001 and
        // 0x200003 count, 0x200002 does not.
        for (const ObjectBase* effect : objects.GroupFor(0x200000)) rain += (effect->id & 0x200001) == 0x200001 ? 1 : 0;
        out << ",\"rain\":" << rain;
    }
    out << "}";
    if (context.objects != nullptr) DescribePlaced(out, *context.objects);
    out << "}";
    return out.str();
}

// Replaces a file that is already there. A failed open needs no test of its own: the stream is
// then in a failed state, the writes do nothing and the result is false.
bool WriteStateFile(const std::string& path, int frame) {
    std::ofstream file(PathFromUtf8(path), std::ios::trunc);
    file << DescribeState(frame) << "\n";
    // Pushes the buffered text out before the state of the stream is read. Without it a write
    // error, such as a full disk, could come up only when the file closes, after true had been
    // returned.
    file.flush();
    return static_cast<bool>(file);
}
