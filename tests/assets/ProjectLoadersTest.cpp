// The generated files read back through the game's own loaders, and the boy's sets pose him
// the way the game expects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../meshes/HeadlessDevice.h"
#include "ResourcePaths.h"
#include "platform/D3DXTexture.h"
#include "sound/WaveReader.h"
#include "velokit/CAnimationSet.h"
#include "velokit/CMesh.h"
#include "velokit/CMeshObject.h"
#include "velokit/CSkinMesh.h"

using Velokit::CAnimator;
using Velokit::CMesh;
using Velokit::CMeshObject;
using Velokit::CSkinMesh;
using Velokit::CTexture;

namespace {

class ProjectLoaders : public HeadlessDeviceTest {};

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Signed volume from the loaded faces: positive when they face outward, which is what
// counter-clockwise culling leaves visible.
double SignedVolume(const CMesh& m) {
    double v = 0;
    for (DWORD f = 0; f < m.mesh->GetNumFaces(); ++f) {
        const D3DXVECTOR3& a = m.mesh->Position(m.mesh->Index(3 * f));
        const D3DXVECTOR3& b = m.mesh->Position(m.mesh->Index(3 * f + 1));
        const D3DXVECTOR3& c = m.mesh->Position(m.mesh->Index(3 * f + 2));
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return v / 6;
}

bool IsGround(const std::string& path) { return path.find("Ground/") != std::string::npos; }
bool IsSky(const std::string& path) { return path.find("Sky/") != std::string::npos; }

}  // namespace

TEST_F(ProjectLoaders, EveryStaticMeshLoadsWithItsTexturesAndFacesOutward) {
    for (const std::string& path : MeshPaths()) {
        if (path.find("Boy/") != std::string::npos) continue;
        SCOPED_TRACE(path);
        CMesh mesh;
        ASSERT_TRUE(mesh.Load(Device(), ResourceDir() + path));
        EXPECT_GE(mesh.materialCount, 1);
        EXPECT_EQ(mesh.faceNormals.size(), mesh.mesh->GetNumFaces());
        for (int i = 0; i < mesh.materialCount; ++i) {
            const CTexture& t = mesh.textures[i];
            // A record whose path names a file must have found it beside the mesh.
            if (!t.path.empty() && t.path.back() != '/') {
                EXPECT_NE(t.texture, nullptr) << t.path;
            }
        }
        if (IsSky(path)) {
            EXPECT_LT(SignedVolume(mesh), 0) << "a sky is seen from inside";
        } else if (!IsGround(path)) {
            // Solids enclose a positive volume; sheets with both sides enclose none.
            double r = mesh.boundingRadius;
            EXPECT_GT(SignedVolume(mesh), -1e-4 * r * r * r) << "faces turned inward would be culled";
        }
    }
}

TEST_F(ProjectLoaders, ItemsAndMarkersHaveTheSizesTheGameMeasuresThemBy) {
    struct Case {
        const char* path;
        float low, high;
    };
    const Case cases[] = {
        {"Mesh/SunnyItem/SunnyItem.x", 0.45f, 0.6f},
        {"Mesh/WaterBall/WaterBall.x", 0.9f, 1.2f},
        {"Mesh/AreaObject/areaChanger.x", 0.45f, 0.7f},
        // Half the goal's radius is its touch sphere: about the boy's own size or more.
        {"Mesh/Goal/GoalAura.x", 14.0f, 30.0f},
        {"Mesh/Sky/Sky0.x", 1200.0f, 2900.0f},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        ASSERT_TRUE(mesh.Load(Device(), ResourceDir() + c.path)) << c.path;
        EXPECT_GE(mesh.boundingRadius, c.low) << c.path;
        EXPECT_LE(mesh.boundingRadius, c.high) << c.path;
    }
}

TEST_F(ProjectLoaders, GroundRaysFindThePathAtTheEntrance) {
    for (int area = 0; area < 3; ++area) {
        CMesh ground;
        ASSERT_TRUE(ground.Load(Device(), ResourceDir() + "Mesh/Ground/CollisionGround" + std::to_string(area) + ".x"));
        float distance = 0;
        D3DXVECTOR3 origin{0, 100, -260}, down{0, -1, 0};
        ASSERT_TRUE(Velokit::IntersectMesh(ground, Identity(), origin, down, &distance)) << area;
        EXPECT_NEAR(distance, 100.0f, 0.5f) << area;
        // Walking north from the entrance meets no wall for a good while.
        D3DXVECTOR3 chest{0, 6.5f, -260}, north{0, 0, 1};
        if (Velokit::IntersectMesh(ground, Identity(), chest, north, &distance)) {
            EXPECT_GT(distance, 40.0f) << area;
        }
    }
}

TEST_F(ProjectLoaders, EveryPictureAndTheCubeMapLoad) {
    for (const PictureFile& p : Pictures()) {
        CTexture t;
        ASSERT_TRUE(t.LoadFromFile(ResourceDir() + "Texture/" + p.name, true)) << p.name;
        EXPECT_EQ(static_cast<int>(t.info.Width), p.width) << p.name;
        EXPECT_EQ(static_cast<int>(t.info.Height), p.height) << p.name;
    }
    for (const ScreenPicture& p : ScreenPictures()) {
        CTexture t;
        EXPECT_TRUE(t.LoadFromFile(ResourceDir() + "Texture/" + p.name, true)) << p.name;
    }
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFile(Device(), (ResourceDir() + "Texture/CubeMap.dds").c_str(), &cube), S_OK);
    cube->Release();
}

TEST(ProjectSoundReader, EverySoundOpensWithItsSamples) {
    auto check = [](const std::string& path, int channels) {
        WaveReader reader;
        ASSERT_EQ(reader.Open(path), S_OK) << path;
        EXPECT_EQ(reader.Format()->wFormatTag, 1) << path;
        EXPECT_EQ(reader.Format()->nChannels, channels) << path;
        EXPECT_EQ(reader.Format()->nSamplesPerSec, 44100u) << path;
        EXPECT_EQ(reader.Format()->wBitsPerSample, 16) << path;
        EXPECT_GT(reader.DataSize(), 1000u) << path;
        reader.Close();
    };
    for (const std::string& name : EffectSounds()) check(ResourceDir() + "Sound/SE/" + name + ".wav", 1);
    for (const std::string& name : MusicPieces()) check(ResourceDir() + "Sound/BGM/" + name + ".wav", 2);
}

namespace {

class BoyModel : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        boy = std::make_shared<CSkinMesh>();
        ASSERT_TRUE(boy->Load(ResourceDir() + "Mesh/Boy/Boy.xed.x"));
        ASSERT_TRUE(object.SetMesh(boy));
        animator.animationSets = boy->animationSets;
        object.BindAnimator(animator);
    }
    // Plays a set for some frames, as the boy's draw does, and poses the bones.
    void Play(int set, int frames) {
        ASSERT_TRUE(animator.SetTrack(set, true, 1.0f, 1.0, 0.0));
        for (int i = 0; i < frames; ++i) animator.AdvanceTime(1.0);
        object.UpdateMatrices(object.nodes[0].get(), Identity());
    }
    // Where the Skylid's shaft points: the game carries it turned a quarter about X in the fist.
    D3DXVECTOR3 Shaft() {
        D3DXMATRIX turn, hold;
        D3DXMatrixRotationX(&turn, 1.57077f);
        D3DXMatrixMultiply(&hold, &turn, &object.FindBone("RightFist")->combined);
        return {hold._21, hold._22, hold._23};
    }
    D3DXVECTOR3 Bone(const char* name) {
        const D3DXMATRIX& m = object.FindBone(name)->combined;
        return {m._41, m._42, m._43};
    }

    std::shared_ptr<CSkinMesh> boy;
    CMeshObject object;
    CAnimator animator;
};

}  // namespace

TEST_F(BoyModel, NineSetsInTheOrderThePlayerPicksThem) {
    const char* names[] = {"CloseSkylidStand", "CloseSkylidMove", "CloseSkylidAir",
                           "CloseSkylidSwing", "OpenSkylidStand", "OpenSkylidMove",
                           "OpenSkylidAir",    "OpenSkylidGuard", "DrenchedMove"};
    ASSERT_EQ(boy->animationSets.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(boy->animationSets[i]->name, names[i]);
        EXPECT_EQ(boy->animationSets[i]->ticksPerSecond, 60.0) << names[i];
    }
    EXPECT_EQ(animator.FindSet("CloseSkylidStand"), 0);
    // One tick a frame: the moving sets come round every 30 frames, through ticks 0 and 15.
    for (int moving : {1, 5, 8}) EXPECT_EQ(boy->animationSets[moving]->period, 30.0) << moving;
    for (const char* frame : {"Center", "Upper2", "Head", "RightFist"}) {
        EXPECT_NE(object.FindBone(frame), nullptr) << frame;
    }
}

TEST_F(BoyModel, TheSwingPlaysOnceAndEnds) {
    ASSERT_TRUE(animator.SetTrack(3, false, 1.0f, 1.0, 0.0));
    int frames = 0;
    while (!animator.IsFinished() && frames < 200) {
        animator.AdvanceTime(1.0);
        ++frames;
    }
    EXPECT_GT(frames, 12) << "too quick to see";
    EXPECT_LT(frames, 60) << "too slow to be a swing";
}

TEST_F(BoyModel, EverySetKeepsHimInOnePieceOnHisFeet) {
    for (int set = 0; set < 9; ++set) {
        for (int frame : {0, 7, 15, 22}) {
            SCOPED_TRACE(boy->animationSets[set]->name + " frame " + std::to_string(frame));
            Play(set, frame);
            D3DXVECTOR3 head = Bone("Head"), chest = Bone("Upper2"), hips = Bone("Center");
            EXPECT_GT(head.y, chest.y);
            EXPECT_GT(chest.y, hips.y);
            EXPECT_GT(hips.y, 3.5f);
            EXPECT_LT(head.y, 13.0f);
            // The body centre the game measures him by (6.5 up) lies within his torso.
            EXPECT_NEAR(chest.y, 6.5f + 1.5f, 2.0f);
        }
    }
}

TEST_F(BoyModel, TheSkylidShaftPointsWhereEachSetNeedsIt) {
    // Held open, the canopy (6.5 up the shaft) stands over his head; closed, it rests on his shoulder.
    for (int set : {4, 5, 6}) {
        Play(set, 10);
        D3DXVECTOR3 shaft = Shaft();
        EXPECT_GT(shaft.y, 0.85f) << set;
        D3DXVECTOR3 fist = Bone("RightFist");
        D3DXVECTOR3 canopy{fist.x + shaft.x * 6.5f, fist.y + shaft.y * 6.5f, fist.z + shaft.z * 6.5f};
        EXPECT_GT(canopy.y, 13.0f) << set;
        EXPECT_LT(std::hypot(canopy.x, canopy.z), 4.0f) << set << " canopy not over him";
    }
    Play(7, 10);
    EXPECT_GT(Shaft().z, 0.6f) << "the guard holds the canopy out in front";
    for (int set : {0, 1, 2}) {
        Play(set, 10);
        D3DXVECTOR3 fist = Bone("RightFist"), shaft = Shaft();
        // The folded canopy reaches about 13 along the shaft: it must stay out of the ground.
        EXPECT_GT(fist.y + shaft.y * 13.0f, 1.0f) << set;
    }
}
