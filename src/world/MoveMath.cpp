/*
 * Small movement calculations that keep no state: slowing a speed, testing a segment against a
 * sphere, and finding the push away from a wall.
 */
#include "world/MoveMath.h"

#include <algorithm>
#include <cmath>

float ApplyFriction(float speed, float step) {
    // Stops at zero instead of reversing: speed 0.3 with step 0.5 gives 0.
    if (speed > 0) return std::max(0.0f, speed - step);
    if (speed < 0) return std::min(0.0f, speed + step);
    return speed;
}

bool SegmentNearPoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& center, float radius) {
    D3DXVECTOR3 along = b - a;
    D3DXVECTOR3 toCenter = center - a;
    float length = D3DXVec3LengthSq(&along);
    // Clamping keeps the nearest point between the ends; a segment of no length is tested as the
    // point a.
    float t = length > 0 ? std::clamp(D3DXVec3Dot(&toCenter, &along) / length, 0.0f, 1.0f) : 0.0f;
    D3DXVECTOR3 nearest = a + along * t - center;
    return D3DXVec3LengthSq(&nearest) <= radius * radius;
}

bool WallPush(const D3DXVECTOR3& along, const D3DXVECTOR3& normal, float distance, float gap, D3DXVECTOR3& push) {
    D3DXVECTOR3 back = -along;
    float k = D3DXVec3Dot(&back, &normal);
    // A ray almost parallel to the wall would make the division below blow up.
    if (std::fabs(k) < 1e-6f) return false;
    float t = std::fabs(gap / k);
    if (t <= distance) return false;
    // For a unit ray with k = 0.5, gap 2 and distance 3, t is 4 and the push is 0.5 along the
    // normal, raising the clearance from 1.5 to 2. The sign of k keeps the push on the ray's side
    // when the normal faces away.
    push = normal * ((t - distance) * k);
    return true;
}
