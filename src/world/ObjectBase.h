#pragma once
#include <cstdint>

#include "platform/D3DXMath.h"
#include "world/ObjectTask.h"

// A thing in the 3D world. Objects are created zero-filled (CreateZeroFilled), so the fields a
// constructor leaves alone read 0. A negative radius makes every sphere test succeed.
class ObjectBase : public ObjectTask {
public:
    ObjectBase();

    void Initialize() override {}
    virtual bool OverlapsSphere(float otherRadius, const D3DXVECTOR3* center);
    // This object's sphere against other's, taken at place's position.
    virtual bool OverlapsAt(const ObjectBase* other, const D3DXMATRIX* place);
    virtual bool Overlaps(const ObjectBase* other);
    virtual bool RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* outDistance);
    // RayTest that, on a hit, writes the face's normal into direction where the object has faces.
    virtual bool RayTestNormal(const D3DXVECTOR3* origin, D3DXVECTOR3* direction, float* outDistance);
    virtual bool RayTestPlaced(const D3DXMATRIX* place, int reserved, const D3DXVECTOR3* direction,
                               float* outDistance);
    virtual bool RayTestFrom(const D3DXMATRIX* from, const D3DXVECTOR3* direction, float* outDistance);
    // direction may be null.
    virtual void ReceiveHit(const D3DXVECTOR3* point, float power, const D3DXVECTOR3* direction, int damage);
    virtual void Strike();
    virtual bool OverlapsPoint(const D3DXVECTOR3* point, float pointRadius);
    // A sphere at point moving along direction; obstacles write the contact normal into direction.
    virtual bool Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3* direction, float* outDistance);
    virtual D3DXVECTOR3* GetPosition();
    virtual void AddCount(int n);
    virtual void TouchedBy(ObjectBase* other);
    // The editor has moved, turned or scaled it by hand. It runs no updates, so whatever the
    // object carries along with it (an aura) is brought along here.
    virtual void PlacedByHand() {}
    // Nothing behind it ever shows through: the play draws it first, without blending.
    virtual bool Opaque() const { return false; }
    // Whether it stands between the eye and that point, hiding the point from the eye.
    virtual bool BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point);
    // The share of its colour it shows while the camera looks through it at the boy.
    float Opacity() const;

    D3DXMATRIX world;
    float radius;
    std::uint32_t id;
    std::int32_t life;
    std::int32_t count;
    // How far it has faded for the camera to see the boy through it: 0 solid, 1 as far as it goes.
    float seeThrough;

private:
    // GetPosition is not const (the boy refreshes his point); the sphere tests read others through it.
    static D3DXVECTOR3 PositionOf(const ObjectBase* other);
};

// Spheres that touch overlap; a negative radius on either side always overlaps.
bool SpheresOverlap(float radiusA, const D3DXVECTOR3& centerA, float radiusB, const D3DXVECTOR3& centerB);
