/*
 * Runs a Stage against real files in the scratch directory: area and object text goes in, and the
 * sky, ground, markers and obstacles that result are checked. Touching a changer only records a
 * destination and marks a change as pending; ChangeArea then does the switch, so tests either
 * touch a changer or set those fields by hand before calling it. The saving tests go the other
 * way, from markers back to text, and compare line order and bytes. The player and the obstacles
 * live in the fixture's object manager, not in the Stage.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "StageWorkspace.h"
#include "app/ZeroFilled.h"
#include "stage/Stage.h"
#include "stage/StageFile.h"
#include "world/CharacterBase.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace {

// Sixteen matrix values row by row, the form in which area and object records carry a world
// matrix.
const std::string kIdentity = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1";

// An unrotated, unscaled matrix with the position in its fourth row: Row4(30, 0, 0) ends in
// 30.000000,0.000000,0.000000,1.
std::string Row4(float x, float y, float z) {
    return "1,0,0,0,0,1,0,0,0,0,1,0," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ",1";
}

// The least a player needs for the changer test: the player id, a radius, and a position on the
// ground plane. Height is not set here.
class Boy : public CharacterBase {
public:
    Boy(float r, float x, float z) {
        id = ObjectId::Player;
        radius = r;
        world._41 = x;
        world._43 = z;
    }
};

class StageTest : public StageWorkspace {
protected:
    // The object manager holds the boy from here on, so tests do not delete him. The pointer must
    // not be used after ClearAll or an area change, which empty the character group.
    Boy* AddBoy(float r, float x, float z) {
        Boy* boy = CreateZeroFilled<Boy>(r, x, z);
        objects.Add(boy);
        return boy;
    }
    // Constructed before SetUp has made the scratch files, so each test loads what it needs
    // itself.
    Stage stage;
};

TEST_F(StageTest, GroundRayTests) {
    stage.LoadGround(0);
    struct Case {
        D3DXVECTOR3 origin;
        D3DXVECTOR3 direction;
        bool hit;
        float distance;
    };
    // Ground 0 is a square at height 0 reaching 100 each way. Distance is the multiple of the
    // direction that reaches it: from 2.5 up with a step of -2 that is 2.5 / 2 = 1.25, and from 5
    // up with a step of -0.8 it is 5 / 0.8 = 6.25.
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, true, 10},
        {{30, 2.5f, -40}, {0, -2, 0}, true, 1.25f},  // in units of the direction
        {{0, -1, 0}, {0, -1, 0}, false, 0},
        {{0, 10, 0}, {0, 1, 0}, false, 0},
        {{0, 10, 0}, {1, 0, 0}, false, 0},
        {{300, 10, 0}, {0, -1, 0}, false, 0},        // beyond the edge
        {{-5, 5, 0}, {0.6f, -0.8f, 0}, true, 6.25f},
    };
    for (const Case& c : cases) {
        float distance = -1;
        EXPECT_EQ(stage.ground.RayTest(&c.origin, &c.direction, &distance), c.hit);
        // RayTestNormal writes the surface normal over the direction on a hit and leaves it alone
        // on a miss, so it gets a copy and the table stays intact.
        D3DXVECTOR3 direction = c.direction;
        float normalDistance = -1;
        EXPECT_EQ(stage.ground.RayTestNormal(&c.origin, &direction, &normalDistance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
            EXPECT_NEAR(normalDistance, c.distance, 1e-4f);
            EXPECT_EQ(direction, D3DXVECTOR3(0, 1, 0));
        } else {
            EXPECT_EQ(direction, c.direction);
        }
    }

    // The odd normal is a marker: a miss must leave it as it was.
    D3DXVECTOR3 above(0, 10, 0), below(0, -1, 0), normal(7, 7, 7);
    float distance = 0;
    EXPECT_FALSE(stage.ground.RayDown(&below, &distance, &normal));
    EXPECT_EQ(normal, D3DXVECTOR3(7, 7, 7));
    ASSERT_TRUE(stage.ground.RayDown(&above, &distance, &normal));
    EXPECT_NEAR(distance, 10, 1e-5f);
    EXPECT_EQ(normal, D3DXVECTOR3(0, 1, 0));
}

TEST_F(StageTest, AGroundThatDoesNotLoadNeverHits) {
    // Only the collision mesh goes; the visible Ground1.x stays. Had it loaded, the ray from
    // height 50 would have met the ground at height 10.
    std::filesystem::remove("Resources/Mesh/Ground/CollisionGround1.x");
    testing::internal::CaptureStderr();
    stage.LoadGround(1);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Resources/Mesh/Ground/CollisionGround1.x"), std::string::npos) << message;
    D3DXVECTOR3 origin(0, 50, 0), normal;
    float distance = 0;
    EXPECT_FALSE(stage.ground.RayDown(&origin, &distance, &normal));
    Stage empty;
    EXPECT_FALSE(empty.ground.RayDown(&origin, &distance, &normal));
}

TEST_F(StageTest, StartLoadsAreaZeroWithItsSkyMarkersAndObjects) {
    // The lines end in CRLF, and there are two sphere records, of which the later one decides the
    // sky. A changer is 16 matrix values, then the destination area and entrance.
    Write("Stage/Area/area0.txt",
          "sphere,1\r\nsphere,3\r\n"
          "changer,4,0,0,0,0,1,0,0,0,0,9,0,10,0,40,1,1,0\r\n"
          "changer,0,0,-6,0,0,1,0,0,8,0,0,0,0,0,0,1,2,5\r\n"
          "entrance," + kIdentity + ",0\r\n");
    // The unknown kind must not stop the load or add anything: one obstacle is expected from two
    // records.
    Write("Stage/Objects/objects0.txt", "mobHouse," + Row4(30, 0, 0) + "\r\nnoSuchKind," + kIdentity + "\r\n");

    stage.Start();

    EXPECT_EQ(stage.sky.mesh.lock(), Mesh("Resources/Mesh/Sky/Sky3.x"));
    EXPECT_EQ(stage.skyNumber, 3);
    EXPECT_EQ(stage.ground.collisionMesh.lock(), Mesh("Resources/Mesh/Ground/CollisionGround0.x"));
    EXPECT_EQ(stage.ground.mesh.lock(), Mesh("Resources/Mesh/Ground/Ground0.x"));
    ASSERT_EQ(stage.changers.size(), 2u);
    // A changer's radius is half its X scale, whatever the other rows say.
    EXPECT_FLOAT_EQ(stage.changers[0]->radius, 2.0f);
    // The first row is (0, 0, -6), so the scale is its length 6 and the radius 3, though _11 is 0.
    // The third row, 8 long, does not count.
    EXPECT_FLOAT_EQ(stage.changers[1]->radius, 3.0f);
    EXPECT_EQ(stage.changers[1]->destinationArea, 2);
    EXPECT_EQ(stage.changers[1]->destinationEntrance, 5);
    EXPECT_EQ(stage.changers[0]->mesh.lock(), Mesh("Resources/Mesh/AreaObject/areaChanger.x"));
    ASSERT_EQ(stage.entrances.size(), 1u);
    EXPECT_EQ(stage.entrances[0]->mesh.lock(), Mesh("Resources/Mesh/AreaObject/entranceMesh.x"));
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    EXPECT_EQ(stage.CurrentArea(), 0);
    EXPECT_EQ(stage.CurrentEntrance(), 0);
}

TEST_F(StageTest, TouchingAChangerHoldsTheFirstDestinationUntilTheSwitch) {
    // Two changers in the same spot, each with X scale 2 and so radius 1. With the boy's radius of
    // 1 they touch at a distance of 2 or less, and the earlier one in the list wins.
    stage.AddChanger(D3DXMATRIX(2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1), 1, 4);
    stage.AddChanger(D3DXMATRIX(2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1), 2, 7);
    EXPECT_FALSE(stage.CheckChangers());  // no player yet

    Boy* boy = AddBoy(1, 0, 0);
    EXPECT_FALSE(stage.CheckChangers());  // 10 apart, reach 2
    boy->world._41 = 8;                   // exactly touching
    EXPECT_TRUE(stage.CheckChangers());
    EXPECT_TRUE(stage.changePending);
    EXPECT_EQ(stage.nextArea, 1);
    EXPECT_EQ(stage.nextEntrance, 4);
    // The boy still touches the remaining changer, which leads to area 2, but the recorded
    // destination must not be replaced while a change is pending.
    stage.changers.erase(stage.changers.begin());
    EXPECT_FALSE(stage.CheckChangers());
    EXPECT_EQ(stage.nextArea, 1);
    EXPECT_EQ(stage.nextEntrance, 4);
}

TEST_F(StageTest, NegativeRadiiTouchFromAnywhere) {
    struct Case {
        float boyRadius;
        float changerRadius;
        bool touched;
    };
    // The two are about 1414 apart. In the first case the radii add up to 1, far too little to
    // reach, so it is the sign of either radius that makes them touch, not the sum. Zero is not
    // negative and does not.
    const Case cases[] = {{-1, 2, true}, {1, -2, true}, {-1, -2, true}, {1, 2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        // Each case needs a single player and a Stage with no change pending from the case before.
        objects.ClearAll();
        Stage local;
        AddBoy(c.boyRadius, 1000, -1000);
        local.AddChanger(D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 3, 0);
        // Replaces the 0.5 that the matrix gave.
        local.changers[0]->radius = c.changerRadius;
        EXPECT_EQ(local.CheckChangers(), c.touched) << c.boyRadius << " " << c.changerRadius;
    }
}

TEST_F(StageTest, AreaFourKeepsTheLastGroundAmongTheFirstThree) {
    Write("Stage/Area/area1.txt", "sphere,1\nentrance," + kIdentity + ",0\n");
    Write("Stage/Objects/objects1.txt", "mobHouse," + Row4(0, 0, 0) + "\nmobHouse," + Row4(9, 0, 0) + "\n");
    // Area 4 has a sky, markers and objects but no ground mesh in the scratch directory, so the
    // ground has to be the one area 1 loaded.
    Write("Stage/Area/area4.txt",
          "sphere,4\nchanger,2,0,0,0,0,2,0,0,0,0,2,0,0,0,0,1,1,3\nentrance," + kIdentity + ",3\n" +
              "entrance," + kIdentity + ",9\n");
    Write("Stage/Objects/objects4.txt", "mobHouse," + Row4(-50, 0, 0) + "\n");
    AddBoy(1, 0, 0);
    // On top of the boy, so the first switch goes through a real touch.
    stage.AddChanger(D3DXMATRIX(2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 1, 0);
    ASSERT_TRUE(stage.CheckChangers());
    stage.ChangeArea();
    EXPECT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 0);  // the old boy went with the area
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 2);

    AddBoy(1, 0, 0);
    // The second switch is set up by hand, as a touch would leave it.
    stage.nextArea = 4;
    stage.nextEntrance = 3;
    stage.changePending = true;
    stage.ChangeArea();

    EXPECT_EQ(stage.CurrentArea(), 4);
    EXPECT_EQ(stage.CurrentEntrance(), 3);
    EXPECT_FALSE(stage.changePending);
    EXPECT_EQ(stage.ground.collisionMesh.lock(), Mesh("Resources/Mesh/Ground/CollisionGround1.x"));
    D3DXVECTOR3 origin(0, 30, 0), normal;
    float distance = 0;
    ASSERT_TRUE(stage.ground.RayDown(&origin, &distance, &normal));
    EXPECT_NEAR(distance, 20, 1e-4f);  // ground 1 lies at height 10
    EXPECT_EQ(stage.sky.mesh.lock(), Mesh("Resources/Mesh/Sky/Sky4.x"));
    ASSERT_EQ(stage.changers.size(), 1u);
    EXPECT_EQ(stage.changers[0]->destinationEntrance, 3);
    EXPECT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    // The house from objects4.txt; those of area 1 stood at 0 and 9.
    EXPECT_EQ(objects.FindObstacle(0x80400001)->world._41, -50);
    EXPECT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 0);
}

TEST_F(StageTest, SavingAndReloadingKeepsEveryRecordInFileOrder) {
    stage.LoadSky(4);
    EXPECT_TRUE(stage.SaveArea(StageFile::AreaPath(0), std::cerr));
    EXPECT_EQ(Read("Stage/Area/area0.txt"), "sphere,4\n");

    // These values are exact in binary and short in decimal, so the matrices can be compared for
    // equality after a trip through text.
    D3DXMATRIX a(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.25f, 0, 0, 1), b(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, -3, 4, 5, 1);
    stage.AddChanger(a, 1, 0);
    stage.AddEntrance(a, 5);
    stage.AddChanger(b, 2, 1);
    stage.AddEntrance(b, 6);
    EXPECT_TRUE(stage.SaveArea(StageFile::AreaPath(0), std::cerr));
    // The save before this one, kept as the backup when the file was replaced.
    EXPECT_EQ(Read("Stage/Area/area0.txt.bak"), "sphere,4\n");
    std::string saved = Read("Stage/Area/area0.txt");
    // Emptied first, so that whatever is found afterwards came from the file.
    stage.ClearAreaObjects();
    stage.ReloadArea();
    ASSERT_EQ(stage.changers.size(), 2u);
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(stage.changers[0]->world, a);
    EXPECT_EQ(stage.changers[1]->destinationArea, 2);
    EXPECT_EQ(stage.changers[1]->world, b);
    EXPECT_EQ(stage.entrances[0]->id, 5);
    EXPECT_EQ(stage.entrances[1]->id, 6);
    // Read back and saved again, the file is the same to the byte: a diff shows only edits.
    EXPECT_TRUE(stage.SaveArea(StageFile::AreaPath(0), std::cerr));
    EXPECT_EQ(Read("Stage/Area/area0.txt"), saved);
    // Changers and entrances were added in turn, so the first entrance must lie between the two
    // changers, not after both.
    std::size_t changer = saved.find("changer"), entrance = saved.find("entrance");
    EXPECT_LT(changer, entrance) << "lines where they were added:\n" << saved;
    EXPECT_LT(entrance, saved.find("changer", changer + 1)) << saved;
}

// The area file's lines follow the changers and entrances as they come and go; what the reader
// skipped stays where it was through a clear of the markers and an undo.
TEST_F(StageTest, TheAreaFilesLinesFollowItsMarkersAndKeepWhatWasSkipped) {
    Write("Stage/Area/area0.txt", "sphere,3\nchanger," + Row4(1, 0, 0) + ",1,0\nentrance,1,0\nentrance," + Row4(2, 0, 0) +
                                      ",4\nchanger," + Row4(3, 0, 0) + ",2,0\n");
    std::ostringstream messages;
    stage.LoadArea(0, messages);
    // An entrance has 18 fields: its name, 16 matrix values and an id. The short line is reported
    // by its number in the file and loading goes on.
    EXPECT_EQ(messages.str(), "Stage/Area/area0.txt:3: line skipped: entrance needs 18 fields, found 3\n");
    StageFile::AreaRecords loaded = stage.AreaFile();
    EXPECT_EQ(StageFile::FormatArea(loaded), StageFile::FormatArea(StageFile::ParseArea(Read("Stage/Area/area0.txt"), "", messages)));

    // Takes out the changer that stood above the skipped line, which then follows the sphere line
    // directly.
    stage.RemoveChanger(stage.changers[0].get());
    stage.AddDefaultChanger();
    std::string text = StageFile::FormatArea(stage.AreaFile());
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("#skipped"))),
              "sphere,3\n" + std::string(StageFile::kKeptMark) + "entrance,1,0") << text;
    // The endings tell the lines apart: ,4 is the entrance, ,2,0 the changer that was loaded and
    // ,0,0 the default one.
    EXPECT_LT(text.find(",4\n"), text.find(",2,0\n")) << "the entrance before the changer, as they were";
    EXPECT_LT(text.find(",2,0\n"), text.find(",0,0\n")) << "the new changer last";

    stage.ClearMarkers();
    EXPECT_EQ(StageFile::FormatArea(stage.AreaFile()), "sphere,3\n" + std::string(StageFile::kKeptMark) + "entrance,1,0\n");

    // The snapshot brings back the removed changer and drops the default one.
    stage.RestoreArea(loaded);
    EXPECT_EQ(stage.AreaFile(), loaded);
    EXPECT_EQ(stage.changers.size(), 2u);
    EXPECT_EQ(stage.skyNumber, 3);
}

TEST_F(StageTest, RemovingMarkersTakesOnlyTheOnesInTheList) {
    stage.AddDefaultEntrance();
    stage.AddEntrance(D3DXMATRIX(), 1);
    // Never added to the stage, so asking to remove them must leave the lists as they are.
    Entrance stranger;
    AreaChanger strangerChanger;
    EXPECT_FLOAT_EQ(strangerChanger.radius, 1.0f);
    stage.RemoveEntrance(&stranger);
    stage.RemoveChanger(&strangerChanger);
    ASSERT_EQ(stage.entrances.size(), 2u);
    stage.RemoveEntrance(stage.entrances[0].get());
    ASSERT_EQ(stage.entrances.size(), 1u);
    EXPECT_EQ(stage.entrances[0]->id, 1);
}

TEST_F(StageTest, MissingFilesLeaveTheAreaEmpty) {
    // Takes the folders as well as the files, so the save further down has nowhere to write and
    // must report failure.
    std::filesystem::remove_all("Stage");
    stage.Start();
    EXPECT_TRUE(stage.changers.empty());
    EXPECT_TRUE(stage.entrances.empty());
    EXPECT_EQ(objects.CountLit() + objects.CountUnlit(), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(stage.SaveArea(StageFile::AreaPath(0), std::cerr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not save Stage/Area/area0.txt"), std::string::npos);
}

}  // namespace
