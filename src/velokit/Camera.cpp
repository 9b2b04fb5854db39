#include "velokit/Camera.h"

namespace Velokit {

Camera::Camera() : position(0, 30, -20) {
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

}  // namespace Velokit
