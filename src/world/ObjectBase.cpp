/*
 * Gives world objects their default behaviour, which derived classes override. The overlap tests
 * all end in SpheresOverlap and read positions through the virtual GetPosition, except that
 * OverlapsAt takes this object's own from place. The other tests are plain answers: RayTest,
 * Collide and BlocksSight report nothing, while the two ray tests that start from a matrix report
 * a hit.
 */
#include "world/ObjectBase.h"

bool SpheresOverlap(float radiusA, const D3DXVECTOR3& centerA, float radiusB, const D3DXVECTOR3& centerB) {
    // Has to come before the sum: squaring loses the sign, so radii -5 and 1 would reach as far as
    // 4.
    if (radiusA < 0 || radiusB < 0) return true;
    D3DXVECTOR3 between = centerA - centerB;
    float reach = radiusA + radiusB;
    // Compares squares to spare the root: radii 2 and 3 with centres 5 apart give 25 >= 25, an
    // overlap.
    return reach * reach >= D3DXVec3LengthSq(&between);
}

ObjectBase::ObjectBase() : radius(0), life(0), count(0), seeThrough(0) {
    D3DXMatrixIdentity(&world);
}

bool ObjectBase::OverlapsSphere(float otherRadius, const D3DXVECTOR3* center) {
    return SpheresOverlap(radius, *GetPosition(), otherRadius, *center);
}

bool ObjectBase::OverlapsAt(const ObjectBase* other, const D3DXMATRIX* place) {
    return SpheresOverlap(radius, D3DXVECTOR3(place->_41, place->_42, place->_43), other->radius, PositionOf(other));
}

bool ObjectBase::Overlaps(const ObjectBase* other) {
    return SpheresOverlap(radius, *GetPosition(), other->radius, PositionOf(other));
}

D3DXVECTOR3 ObjectBase::PositionOf(const ObjectBase* other) {
    return *const_cast<ObjectBase*>(other)->GetPosition();
}

bool ObjectBase::RayTest(const D3DXVECTOR3*, const D3DXVECTOR3*, float*) { return false; }

bool ObjectBase::RayTestNormal(const D3DXVECTOR3* origin, D3DXVECTOR3* direction, float* outDistance) {
    return RayTest(origin, direction, outDistance);
}

// Leaves outDistance as the caller set it, although it reports a hit.
bool ObjectBase::RayTestPlaced(const D3DXMATRIX*, int, const D3DXVECTOR3*, float*) { return true; }

bool ObjectBase::RayTestFrom(const D3DXMATRIX*, const D3DXVECTOR3*, float*) { return true; }

void ObjectBase::ReceiveHit(const D3DXVECTOR3*, float, const D3DXVECTOR3*, int) {}

void ObjectBase::Strike() {}

bool ObjectBase::OverlapsPoint(const D3DXVECTOR3* point, float pointRadius) {
    return OverlapsSphere(pointRadius, point);
}

bool ObjectBase::Collide(const D3DXVECTOR3*, float, D3DXVECTOR3*, float*) { return false; }

// Points into the translation row of world, so writing through the result moves the object.
D3DXVECTOR3* ObjectBase::GetPosition() {
    return reinterpret_cast<D3DXVECTOR3*>(&world._41);
}

void ObjectBase::AddCount(int n) { count += n; }

void ObjectBase::TouchedBy(ObjectBase*) {}

bool ObjectBase::BlocksSight(const D3DXVECTOR3&, const D3DXVECTOR3&) { return false; }

float ObjectBase::Opacity() const {
    // Faded all the way it still shows a trace, so that it does not seem to vanish.
    constexpr float kFadeDepth = 0.8f;
    // A seeThrough of 0.5 gives 0.6, and 1 gives about 0.2.
    return 1.0f - kFadeDepth * seeThrough;
}
