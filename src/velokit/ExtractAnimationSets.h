#pragma once
// Copies the keys of every animation set of a controller into the kit's own records.
#include <memory>
#include <vector>

#include "platform/D3DXAnimation.h"
#include "velokit/CAnimationSet.h"
#include "velokit/D3DXFrameEx.h"

namespace Velokit {

// Sets whose name begins with "//" are commented out and left behind.
void ExtractAnimationSets(ID3DXAnimationController* controller, const std::vector<D3DXFRAME_EX*>& frames,
                          std::vector<std::shared_ptr<CAnimationSet>>& sets);

}  // namespace Velokit
