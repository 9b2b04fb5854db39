#pragma once
// The one camera: it orbits behind the boy, is turned by W/S/A/D and by the boy himself,
// is pushed in when scenery comes between them, and flies freely in the editors.
#include "platform/D3DXMath.h"
#include "velokit/SightBlocker.h"

namespace Velokit {

class Camera {
public:
    Camera();

    // Behind the target, looking at it.
    void InitFollow(const D3DXVECTOR3& target);
    // W/S pitch, A/D yaw (each the other way round when the player has it inverted); pullIn
    // relaxes toward 0.
    void UpdateKeys();
    void SetInverted(bool turn, bool pitchAxis) {
        turnSign = turn ? -1.0f : 1.0f;
        pitchSign = pitchAxis ? -1.0f : 1.0f;
    }
    // The play camera, once a frame after UpdateKeys; nothing without a target.
    void UpdateFollow(const D3DXVECTOR3* target);
    // One step of backing away; targetWorld (may be null) is the target's world matrix.
    void PullBack(const D3DXMATRIX* targetWorld);
    // Behind a target that has just come into an area, looking the way it faces and over its
    // head at what lies ahead; the next UpdateFollow places the eye.
    void LookAlong(const D3DXVECTOR3& facing);
    // Adds to yaw the horizontal angle from the forward axis to the direction.
    void TurnYawToward(const D3DXVECTOR3& direction);
    // The editors' camera: rebuilds world only; the caller then calls ApplyView.
    void UpdateFreeFly();
    // view = inverse of world, set as the device's view transform.
    void ApplyView();

    D3DXVECTOR3 Position() const { return D3DXVECTOR3(world._41, world._42, world._43); }
    D3DXVECTOR3 Forward() const { return D3DXVECTOR3(world._31, world._32, world._33); }
    // How far the corners of the near plane lie from the eye: scenery nearer than that would be
    // cut open by the near plane.
    float NearPlaneReach() const;
    // The least distance the play camera keeps between its eye and any scenery.
    float Clearance() const;
    // Until one is set, nothing blocks the view.
    void SetSightBlocker(const SightBlocker* blocker) { sightBlocker = blocker; }

    float pitch = 0;
    float yaw = 0;
    D3DXMATRIX world;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    float pullIn = 0;

private:
    void SetPosition(const D3DXVECTOR3& eye);
    // world = rotation about Y by yaw, then about the new X by pitch.
    void RebuildRotation();
    // How far along the ray from the target the eye must come in to stay clear of what lies
    // between; 0 when nothing does.
    float NeededPullIn(const D3DXVECTOR3& target, const D3DXVECTOR3& toEye, float orbit) const;
    // Moves the eye away from scenery that lies nearer than the clearance to either side of it,
    // above or below it, or before or behind it.
    void KeepClearOfScenery();

    const SightBlocker* sightBlocker = nullptr;
    float turnSign = 1;
    float pitchSign = 1;
};

}  // namespace Velokit
