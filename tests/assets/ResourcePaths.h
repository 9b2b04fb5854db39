/*
 * Tells the asset tests which resource files to open and what size each picture must have. Every
 * list is a static inside an inline function, built on the first call and handed out by const
 * reference, so all loops see the same entries in the same order. Names are relative: mesh paths
 * follow ResourceDir() directly, while pictures and sounds need their folder, and sounds their
 * extension, from the caller. The looping tests cover just what is listed, so a new asset has to
 * be added here to be checked.
 */
#pragma once
// Every file the game reads under Resources, as the game's readers name them.
#include <string>
#include <vector>

// DRIZZLE_DATA_DIR has to be defined by the build. The result ends in a slash, so a relative name
// can be appended as it is.
inline std::string ResourceDir() { return std::string(DRIZZLE_DATA_DIR) + "/Resources/"; }

struct PictureFile {
    const char* name;  // under Texture/
    // Exact sizes, compared for equality.
    int width, height;
};

// Effect textures are loaded at a fixed square size; screen pictures at their own size,
// which the screens' layout depends on.
inline const std::vector<PictureFile>& Pictures() {
    static const std::vector<PictureFile> list = {
        {"deepCloud.png", 256, 256},    {"whiteCloud.png", 256, 256},  {"enemyRain.png", 640, 640},
        {"lightGrain.png", 512, 512},   {"sunGrain.png", 256, 256},    {"rainGrain.png", 128, 128},
        {"splashGrain.png", 256, 256},  {"strikeGrain.png", 256, 256}, {"strikeLight.png", 640, 640},
        {"strikeWave.png", 256, 256},   {"ripples.png", 480, 480},     {"shadow.png", 64, 64},
        {"skylidPath.png", 256, 256},   {"thunderLight.png", 256, 256}, {"rain.png", 640, 640},
        {"blackRain.png", 640, 640},    {"fadeImage.png", 1280, 720},  {"gameOver.png", 1280, 200},
        {"newNumber.png", 600, 80},     {"goalBeacon.png", 64, 512},
    };
    return list;
}

// Screen pictures whose size is ours to choose, with the room the screen leaves them.
struct ScreenPicture {
    const char* name;
    // Upper limits, and a picture may fill them completely.
    int maxWidth, maxHeight;
};

inline const std::vector<ScreenPicture>& ScreenPictures() {
    static const std::vector<ScreenPicture> list = {
        {"titleName1.png", 1280, 225}, {"titleName2.png", 1280, 110}, {"version.png", 440, 95},
        {"gameStart.png", 1280, 160},  {"changeToTitle.png", 1280, 160}, {"weatherResult.png", 1280, 520},
        {"hitPointMeter.png", 400, 80}, {"lifeBarRed.png", 400, 80},  {"lifeBarBlue.png", 400, 80},
        {"sunMark.png", 80, 80},
    };
    return list;
}

// The folder names matter: tests pick out the boy, the grounds and the skies by searching for
// "Boy/", "Ground/" and "Sky/". The slash keeps "Skylid/" from passing as a sky.
inline const std::vector<std::string>& MeshPaths() {
    static const std::vector<std::string> list = {
        "Mesh/Boy/Boy.xed.x",
        "Mesh/Skylid/CloseSkylid.x", "Mesh/Skylid/MiddleSkylid.x", "Mesh/Skylid/OpenSkylid.x",
        "Mesh/Skylid/SkylidBone.x", "Mesh/Skylid/SkylidSkin.x",
        "Mesh/RainyMan/RainyManBody.x", "Mesh/RainyMan/RainyManHead.x", "Mesh/RainyMan/RainyManSkirt.x",
        "Mesh/FlyInsect/FlyInsect_Body.x", "Mesh/FlyInsect/FlyInsect_Wing.x",
        "Mesh/WaterBall/WaterBall.x", "Mesh/House/House.x", "Mesh/RestPlace/RestingPlace.x",
        "Mesh/Goal/GoalAura.x", "Mesh/SunnyItem/SunnyItem.x", "Mesh/SunEffect/SunEffect.x",
        "Mesh/AreaObject/areaChanger.x", "Mesh/AreaObject/entranceMesh.x",
        "Mesh/Ground/Ground0.x", "Mesh/Ground/Ground1.x", "Mesh/Ground/Ground2.x",
        "Mesh/Ground/CollisionGround0.x", "Mesh/Ground/CollisionGround1.x", "Mesh/Ground/CollisionGround2.x",
        "Mesh/Sky/Sky0.x", "Mesh/Sky/Sky1.x", "Mesh/Sky/Sky2.x", "Mesh/Sky/Sky3.x",
    };
    return list;
}

// Expected to be mono. "airSkylid" is also matched by name, as the one effect tested as a loop.
inline const std::vector<std::string>& EffectSounds() {
    static const std::vector<std::string> list = {
        "decide", "dashWetGround", "dashLeftWetGround", "dashRightWetGround", "jump", "airSkylid",
        "closeSkylid", "openSkylid", "swing", "disperse", "callCloud", "calledCloud", "prevWaterShot",
        "waterShot", "rainOnSkylid", "hitAttack", "playerDamage", "breakWater", "getSkylid", "touchSun",
        "getSun", "extinctionSun", "explosionSun", "sunIntoLight", "lightAppear", "resultDrum"};
    return list;
}

// Expected to be stereo, at least 30 seconds long and free of a jump where they loop.
inline const std::vector<std::string>& MusicPieces() {
    static const std::vector<std::string> list = {"title", "hearing_rain2", "atmosphere", "sparrows"};
    return list;
}
