#pragma once
#include <memory>

#include "world/ItemBase.h"

namespace Velokit {
class CMesh;
}
class PathLight;
class PlayerBoy;
class UnBreakDamage;

// The canopy: an item lying in an area, or the boy's own, swung closed and held up open.
class Skylid : public ItemBase {
public:
    static constexpr std::uint32_t kId = 0x81000002;
    enum OpenState { Closed = 0, Middle = 1, Open = 2 };
    static constexpr int kRibCount = 8;
    static constexpr int kPoseFrames = 10;

    Skylid();
    ~Skylid() override;

    void Update() override {}
    void Draw() override;
    bool RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* outDistance) override;
    bool RayTestPlaced(const D3DXMATRIX* place, int reserved, const D3DXVECTOR3* direction,
                       float* outDistance) override;
    void Strike() override;
    void TouchedBy(ObjectBase* other) override;

    // Driven by the boy who holds it, once a frame.
    void SwingStep();
    void GuardStep();
    void RainStep(const D3DXVECTOR3* boyCenter);
    void OpenStep();
    void CloseStep();

    // The shaft, pointing toward the canopy.
    D3DXVECTOR3 Shaft() const;

    int openState;
    PathLight* pathLight;
    UnBreakDamage* attack;
    PlayerBoy* owner;
    std::weak_ptr<Velokit::CMesh> meshes[3];
    std::weak_ptr<Velokit::CMesh> ribMesh;
    std::weak_ptr<Velokit::CMesh> panelMesh;
    D3DXMATRIX ribMatrices[kRibCount];
    D3DXMATRIX panelMatrices[kRibCount];
    int poseFrame;

private:
    void Pose();
    // Probes every damage object with a sphere at probe; those on the covered side of axis are stopped.
    void Shield(const D3DXVECTOR3& probe, const D3DXVECTOR3& axis, const D3DXVECTOR3& hitPoint,
                bool (*covers)(float along), bool onlyOne);
};
