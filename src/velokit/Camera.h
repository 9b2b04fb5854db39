#pragma once
#include "platform/D3DXMath.h"

namespace Velokit {

// The play camera that orbits the boy.
class Camera {
public:
    Camera();

    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 position;
    float pitch = 0;
    float yaw = 0;
};

}  // namespace Velokit
