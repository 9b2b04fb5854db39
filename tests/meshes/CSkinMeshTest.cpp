/*
 * Checks how a mesh file with bones is loaded into frames and containers, how an object builds its
 * own nodes from them, and how drawing bends the skin. Loading fills the shared CSkinMesh; SetMesh
 * then gives an object one node for each frame. A pose is changed through a node's local matrix,
 * UpdateMatrices carries it down the tree into combined and skin matrices, and Draw blends the
 * vertices with those. The order matters: drawing without the update would use the previous pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Fixtures.h"
#include "HeadlessDevice.h"
#include "velokit/CAllocateHierarchy.h"
#include "velokit/CAnimationSet.h"
#include "velokit/CMeshObject.h"

using Velokit::CMeshObject;
using Velokit::CSkinMesh;

namespace {

void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), 1e-5f) << what << " at " << r << "," << c;
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

class SkinnedFixture : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        // The device has to exist before the mesh is loaded. A failed load ends the set-up with a
        // fatal failure, so the test bodies can use the mesh without checking it again.
        HeadlessDeviceTest::SetUp();
        mesh = std::make_shared<CSkinMesh>();
        ASSERT_TRUE(mesh->Load(FixturePath("skinned.x")));
    }
    // The blended positions of the one container after drawing the object with world.
    std::vector<D3DXVECTOR3> Skinned(CMeshObject& object, const D3DXMATRIX& world) {
        object.UpdateMatrices(object.nodes[0].get(), world);
        object.Draw(world);
        // The blended mesh belongs to the shared container and not to the object, so the next draw
        // writes over it. That is why the positions are copied out.
        ID3DXMesh* skinned = mesh->containers[0]->skinnedMesh;
        std::vector<D3DXVECTOR3> positions;
        for (DWORD i = 0; i < skinned->GetNumVertices(); ++i) positions.push_back(skinned->Position(i));
        return positions;
    }

    std::shared_ptr<CSkinMesh> mesh;
};

TEST_F(SkinnedFixture, FramesComeDepthFirstWithParentsAndBindPose) {
    EXPECT_EQ(mesh->fileName, "skinned.x");
    EXPECT_EQ(mesh->directory, FixturePath(""));
    // Two frames share the name Spine: index 2 hangs under Hips and index 3 directly under Root.
    // Later tests depend on which of them a search by name finds.
    const char* names[] = {"Root", "Hips", "Spine", "Spine"};
    const int parents[] = {-1, 0, 1, 0};
    ASSERT_EQ(mesh->frames.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Velokit::D3DXFRAME_EX* frame = mesh->frames[i];
        EXPECT_STREQ(frame->Name, names[i]);
        EXPECT_EQ(frame->index, i);
        EXPECT_EQ(frame->parent, parents[i] < 0 ? nullptr : mesh->frames[parents[i]]);
        // Bones carry the file's offset, other frames the inverse of their bind pose: either way
        // offset x bind pose is the identity here.
        ExpectNear(frame->offsetMatrix * frame->combinedMatrix, Identity(), "offset x bind pose");
    }
    ExpectNear(mesh->frames[2]->combinedMatrix, Translation(0, 2, 0), "spine bind pose");
    // This frame stands at 5 on X in its bind pose, so the inverse is a move by -5.
    ExpectNear(mesh->frames[3]->offsetMatrix, Translation(-5, 0, 0), "second spine offset");
}

TEST_F(SkinnedFixture, BonesBindToTheFirstFrameOfTheirNameAndAMissingOneStaysEmpty) {
    ASSERT_EQ(mesh->containers.size(), 1u);
    const Velokit::D3DXMESHCONTAINER_EX* container = mesh->containers[0];
    ASSERT_NE(container->pSkinInfo, nullptr);
    EXPECT_EQ(container->pSkinInfo->GetNumBones(), 3u);
    ASSERT_EQ(container->bones.size(), 3u);
    // Bones are listed in the order of the skin data, which differs from frame order: bone 0 is
    // frame 1.
    EXPECT_EQ(container->bones[0], mesh->frames[1]);
    EXPECT_EQ(container->bones[1], mesh->frames[2]);
    // The entry is kept as null so that later bone indices do not shift; code that walks the bones
    // has to allow for it.
    EXPECT_EQ(container->bones[2], nullptr);  // "Ghost": no frame of that name
    EXPECT_EQ(container->NumMaterials, 1u);
    EXPECT_EQ(container->textures[0].path, FixturePath("boy.png"));
    // The file's texture name is cleared once the full path has been stored in textures.
    EXPECT_EQ(container->pMaterials[0].pTextureFilename, nullptr);
    EXPECT_EQ(container->attributeCount, 1u);
    // Blending needs a target of its own. Writing into the original would add each pose to the one
    // before.
    EXPECT_NE(container->skinnedMesh, container->origMesh);
}

TEST_F(SkinnedFixture, BindPoseGivesIdentitySkinAndMovedBonesBendTheSkin) {
    CMeshObject object;
    ASSERT_TRUE(object.SetMesh(mesh));
    ASSERT_EQ(object.nodes.size(), 4u);
    std::vector<D3DXVECTOR3> rest = Skinned(object, Identity());
    for (std::size_t i = 0; i < object.nodes.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(object.nodes[i]->skin, Identity(), "skin in bind pose");
        ExpectNear(object.nodes[i]->combined, mesh->frames[i]->combinedMatrix, "combined in bind pose");
        // Depth counts steps from the root: 0, 1, 2 for Root, Hips and the first Spine, then 1 for
        // the second.
        EXPECT_EQ(object.nodes[i]->depth, i == 2 ? 2 : i == 0 ? 0 : 1);
    }
    const D3DXVECTOR3 source[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 4, 0}, {1, 4, 0}};
    ASSERT_EQ(rest.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rest[i], source[i]) << "vertex " << i;

    // The spine moves one unit along X: its own vertices follow fully, the shared ones halfway.
    object.FindBone("Spine")->local = Translation(1, 2, 0);
    std::vector<D3DXVECTOR3> bent = Skinned(object, Identity());
    const float shift[] = {0, 0, 0.5f, 0.5f, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(bent[i].x, source[i].x + shift[i], 1e-5f) << "vertex " << i;

    // Moving the object moves every bone and so the whole skin.
    std::vector<D3DXVECTOR3> moved = Skinned(object, Translation(0, 0, 10));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(moved[i].z, 10.0f, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(object.FindBone("Spine")->combined._43, 10.0f, 1e-6f);
}

TEST_F(SkinnedFixture, FindBoneTakesTheFirstNodeOfAName) {
    CMeshObject object;
    ASSERT_TRUE(object.SetMesh(mesh));
    EXPECT_EQ(object.FindBone("Spine"), object.nodes[2].get());
    EXPECT_EQ(object.FindBone("Root"), object.nodes[0].get());
    // The search minds case. Ghost, next, is a bone of the skin, but no frame has that name, so
    // there is no node for it.
    EXPECT_EQ(object.FindBone("spine"), nullptr);
    EXPECT_EQ(object.FindBone("Ghost"), nullptr);
    EXPECT_EQ(object.nodes[2]->parentNode, object.nodes[1].get());
    // Children keep the order of the file: Hips first, then the second Spine.
    ASSERT_EQ(object.nodes[0]->children.size(), 2u);
    EXPECT_EQ(object.nodes[0]->children[1], object.nodes[3].get());
}

TEST_F(SkinnedFixture, ReloadingReplacesTheHierarchyAndAFailureLeavesItEmpty) {
    // Loading again into the same object has to drop the old hierarchy: one frame is left of the
    // four, and neither skin data nor animations stay.
    ASSERT_TRUE(mesh->Load(FixturePath("Cube/cube.x")));
    ASSERT_EQ(mesh->frames.size(), 1u);
    EXPECT_STREQ(mesh->frames[0]->Name, "Cube");
    ASSERT_EQ(mesh->containers.size(), 1u);
    EXPECT_EQ(mesh->containers[0]->pSkinInfo, nullptr);
    EXPECT_TRUE(mesh->animationSets.empty());

    EXPECT_FALSE(mesh->Load(FixturePath("missing.x")));
    EXPECT_TRUE(mesh->frames.empty());
    CMeshObject object;
    // A mesh without frames is refused just like a null one. The object then has no nodes, and
    // drawing it has to do nothing.
    EXPECT_FALSE(object.SetMesh(mesh));
    EXPECT_TRUE(object.nodes.empty());
    EXPECT_EQ(object.FindBone("Cube"), nullptr);
    object.Draw(Identity());
    EXPECT_FALSE(object.SetMesh(nullptr));
}

TEST(CAllocateHierarchy, MeshWithoutNormalsOrMaterialsGetsBothForTheDraw) {
    Velokit::CAllocateHierarchy allocator("textures/");
    D3DXFRAME* root = nullptr;
    std::string path = FixturePath("plain.x");
    ASSERT_EQ(D3DXLoadMeshHierarchyFromX(path.c_str(), D3DXMESH_MANAGED, nullptr, &allocator, nullptr, &root, nullptr),
              S_OK);
    auto* container = static_cast<Velokit::D3DXMESHCONTAINER_EX*>(root->pMeshContainer);
    ASSERT_NE(container, nullptr);
    // The file has positions alone; the allocator adds the normals that lighting needs.
    EXPECT_EQ(container->MeshData.pMesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
    // The square lies in the XZ plane, wound so that its normals point down.
    const unsigned char* vertex = nullptr;
    container->MeshData.pMesh->LockVertexBuffer(D3DLOCK_READONLY, (void**)&vertex);
    D3DXVECTOR3 normal;
    // The normal starts after the three floats of the position, 12 bytes into the vertex. It is
    // copied out because the pointer is no longer valid after the unlock.
    std::memcpy(&normal, vertex + 12, 12);
    container->MeshData.pMesh->UnlockVertexBuffer();
    EXPECT_NEAR(std::fabs(normal.y), 1.0f, 1e-6f);
    // The count stays 0, yet one default material and one empty texture entry exist, so a draw can
    // read index 0 without a special case.
    EXPECT_EQ(container->NumMaterials, 0u);
    EXPECT_FLOAT_EQ(container->pMaterials[0].MatD3D.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(container->pMaterials[0].MatD3D.Diffuse.a, 0.0f);
    EXPECT_FLOAT_EQ(container->pMaterials[0].MatD3D.Specular.g, 1.0f);
    EXPECT_EQ(container->textures[0].texture, nullptr);
    EXPECT_EQ(container->origMesh, container->MeshData.pMesh);
    // The frames came from this allocator and have to go back through it, while it is still alive.
    D3DXFrameDestroy(root, &allocator);
}

}  // namespace
