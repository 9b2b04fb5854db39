// The rib and panel meshes, posed by the unfolding formula the Skylid uses, close the canopy.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../meshes/HeadlessDevice.h"
#include "ResourcePaths.h"
#include "velokit/CMesh.h"

using Velokit::CMesh;

namespace {

struct Triangle {
    D3DXVECTOR3 a, b, c;
};

// Rib i at unfolding frame n: Scale(1, s, 1) x Rotation(slerp to 45 degrees about axis i) x
// Translation(0, 6.5, 0); panel i: Scale(w, 1, 1) x Translation(0, 0, -0.015) x R_i x rib.
D3DXMATRIX RibPose(int n, int i) {
    static const D3DXVECTOR3 axes[8] = {{1, 0, 0},  {0.5f, 0, 0.5f}, {0, 0, 1},  {-1, 0, 1},
                                        {-1, 0, 0}, {-1, 0, -1},     {0, 0, -1}, {1, 0, -1}};
    D3DXVECTOR3 axis = axes[i];
    float length = std::sqrt(axis.x * axis.x + axis.z * axis.z);
    axis = {axis.x / length, 0, axis.z / length};
    D3DXQUATERNION none{0, 0, 0, 1}, full, q;
    D3DXQuaternionRotationAxis(&full, &axis, 0.7853982f);
    D3DXQuaternionSlerp(&q, &none, &full, n / 10.0f);
    D3DXMATRIX scale, turn, lift, a, out;
    D3DXMatrixScaling(&scale, 1, 1 - n / 50.0f, 1);
    D3DXMatrixRotationQuaternion(&turn, &q);
    D3DXMatrixTranslation(&lift, 0, 6.5f, 0);
    D3DXMatrixMultiply(&a, &scale, &turn);
    D3DXMatrixMultiply(&out, &a, &lift);
    return out;
}

D3DXMATRIX PanelPose(int n, int i) {
    D3DXMATRIX widen, back, spin, a, b, out, rib = RibPose(n, i);
    D3DXMatrixScaling(&widen, 4 + n * 4.6f / 10, 1, 1);
    D3DXMatrixTranslation(&back, 0, 0, -0.015f);
    D3DXVECTOR3 down{0, -1, 0};
    D3DXMatrixRotationAxis(&spin, &down, i * 0.785385f);
    D3DXMatrixMultiply(&a, &widen, &back);
    D3DXMatrixMultiply(&b, &a, &spin);
    D3DXMatrixMultiply(&out, &b, &rib);
    return out;
}

void AddPlaced(const CMesh& mesh, const D3DXMATRIX& pose, std::vector<Triangle>& out) {
    for (DWORD f = 0; f < mesh.mesh->GetNumFaces(); ++f) {
        D3DXVECTOR3 p[3];
        for (int k = 0; k < 3; ++k) D3DXVec3TransformCoord(&p[k], &mesh.mesh->Position(mesh.mesh->Index(3 * f + k)), &pose);
        out.push_back({p[0], p[1], p[2]});
    }
}

// Whether a vertical line through (x, z) crosses a triangle.
bool Covered(const std::vector<Triangle>& tris, float x, float z) {
    for (const Triangle& t : tris) {
        float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
        if (std::fabs(d) < 1e-9f) continue;
        float l1 = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
        float l2 = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
        if (l1 >= 0 && l2 >= 0 && l1 + l2 <= 1) return true;
    }
    return false;
}

class SkylidCanopy : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        ASSERT_TRUE(rib.Load(Device(), ResourceDir() + "Mesh/Skylid/SkylidBone.x"));
        ASSERT_TRUE(panel.Load(Device(), ResourceDir() + "Mesh/Skylid/SkylidSkin.x"));
    }
    CMesh rib, panel;
};

}  // namespace

TEST_F(SkylidCanopy, OpenPanelsLeaveNoGapBetweenTheRibs) {
    std::vector<Triangle> cloth;
    for (int i = 0; i < 8; ++i) AddPlaced(panel, PanelPose(10, i), cloth);
    // How far the open cloth reaches out, and how high it stands in the middle and at the rim.
    float reach = 0;
    float rimHeight = 0;
    float crownHeight = 0;
    for (const Triangle& t : cloth) {
        for (const D3DXVECTOR3& p : {t.a, t.b, t.c}) {
            float r = std::hypot(p.x, p.z);
            if (r > reach) {
                reach = r;
                rimHeight = p.y;
            }
            if (r < 0.5f) crownHeight = std::max(crownHeight, p.y);
        }
    }
    // Wide as the guard's reach of 5.0 round the shaft, well wider than the boy.
    EXPECT_GT(reach, 4.5f);
    EXPECT_LT(reach, 6.0f);
    // A canopy over his head, not a cup: the rim hangs below the pivot, the crown stands above it.
    EXPECT_LT(rimHeight, 6.5f - 1.0f);
    EXPECT_GT(crownHeight, 6.5f + 1.0f);
    // The stretchers stay under the cloth.
    for (DWORD v = 0; v < rib.mesh->GetNumVertices(); ++v) {
        D3DXVECTOR3 p;
        D3DXMATRIX pose = RibPose(10, 0);
        D3DXVec3TransformCoord(&p, &rib.mesh->Position(v), &pose);
        EXPECT_LT(std::hypot(p.x, p.z), reach * 0.5f);
    }
    int holes = 0, probes = 0;
    for (float r = 0.3f; r < reach * 0.85f; r += 0.25f) {
        for (int k = 0; k < 96; ++k) {
            float a = k * 2 * 3.14159265f / 96;
            ++probes;
            holes += !Covered(cloth, r * std::cos(a), r * std::sin(a));
        }
    }
    EXPECT_EQ(holes, 0) << "of " << probes << " rays from above";
}

TEST_F(SkylidCanopy, TheOpenMeshIsTheLastUnfoldingPose) {
    CMesh open;
    ASSERT_TRUE(open.Load(Device(), ResourceDir() + "Mesh/Skylid/OpenSkylid.x"));
    std::vector<Triangle> posed;
    for (int i = 0; i < 8; ++i) {
        AddPlaced(panel, PanelPose(10, i), posed);
        AddPlaced(rib, RibPose(10, i), posed);
    }
    // Every posed corner is a corner of the open mesh: the switch to it shows no jump.
    auto near = [&](const D3DXVECTOR3& p) {
        for (DWORD v = 0; v < open.mesh->GetNumVertices(); ++v) {
            const D3DXVECTOR3& q = open.mesh->Position(v);
            if (std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) < 1e-3f) return true;
        }
        return false;
    };
    for (std::size_t t = 0; t < posed.size(); t += 7) {
        EXPECT_TRUE(near(posed[t].a)) << t;
    }
}
