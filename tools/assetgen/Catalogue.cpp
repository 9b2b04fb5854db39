/*
 * Builds a table that pairs each output path with a function that makes its mesh. The functions
 * are stored, not called, so listing builds no meshes and a caller can make entries one at a time.
 * Fixed entries come first, then a ground and collision pair for each area and one entry for each
 * sky.
 */
#include "Catalogue.h"

#include "Props.h"
#include "Skylid.h"
#include "Terrain.h"

std::vector<MeshEntry> StaticMeshes() {
    std::vector<MeshEntry> list = {
        {"Mesh/Skylid/CloseSkylid.x", MakeClosedSkylid},
        {"Mesh/Skylid/MiddleSkylid.x", MakeMiddleSkylid},
        {"Mesh/Skylid/OpenSkylid.x", MakeOpenSkylid},
        {"Mesh/Skylid/SkylidBone.x", MakeSkylidRib},
        {"Mesh/Skylid/SkylidSkin.x", MakeSkylidPanel},
        {"Mesh/RainyMan/RainyManBody.x", MakeRainyManBody},
        {"Mesh/RainyMan/RainyManHead.x", MakeRainyManHead},
        {"Mesh/RainyMan/RainyManSkirt.x", MakeRainyManSkirt},
        {"Mesh/FlyInsect/FlyInsect_Body.x", MakeInsectBody},
        {"Mesh/FlyInsect/FlyInsect_Wing.x", MakeInsectWing},
        {"Mesh/WaterBall/WaterBall.x", MakeWaterBall},
        {"Mesh/House/House.x", MakeHouse},
        {"Mesh/RestPlace/RestingPlace.x", MakeRestingPlace},
        {"Mesh/Goal/GoalAura.x", MakeGoalAura},
        {"Mesh/SunnyItem/SunnyItem.x", MakeSunnyItem},
        {"Mesh/SunEffect/SunEffect.x", MakeSunEffect},
        {"Mesh/AreaObject/areaChanger.x", MakeAreaChanger},
        {"Mesh/AreaObject/entranceMesh.x", MakeEntranceMarker},
    };
    for (int i = 0; i < kAreas; ++i) {
        std::string n = std::to_string(i);
        // The index is captured by value because the loop variable is gone when make runs. Both
        // entries call MakeGround with the same index, and each keeps one part of its result.
        list.push_back({"Mesh/Ground/Ground" + n + ".x", [i] { return MakeGround(i).ground; }});
        list.push_back({"Mesh/Ground/CollisionGround" + n + ".x", [i] { return MakeGround(i).collision; }});
    }
    for (int i = 0; i < kSkies; ++i) {
        list.push_back({"Mesh/Sky/Sky" + std::to_string(i) + ".x", [i] { return MakeSky(i); }});
    }
    return list;
}
