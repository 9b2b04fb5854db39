#pragma once
// Small steps that every moving character shares.
#include "platform/D3DXMath.h"

// Slows a speed toward 0 by step without crossing it.
float ApplyFriction(float speed, float step);
// A ray cast along along met a wall at distance with that surface normal: the push along the
// normal that keeps the ray's start gap from the wall. False when it is far enough already.
// Whether the segment from a to b passes within radius of center.
bool SegmentNearPoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& center, float radius);
bool WallPush(const D3DXVECTOR3& along, const D3DXVECTOR3& normal, float distance, float gap, D3DXVECTOR3& push);
