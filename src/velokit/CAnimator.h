#pragma once
// The animation mixer: tracks that play sets at their own speed and weight, mixed per bone into
// the bone nodes' local matrices.
#include <memory>
#include <string>
#include <vector>

#include "velokit/CAnimatorTrack.h"

namespace Velokit {

struct BoneBinding {
    D3DXMATRIX* target = nullptr;  // the bone node's local matrix
    unsigned rotationHint = 0;  // where the last key search ended, per channel
    unsigned scaleHint = 0;
    unsigned translationHint = 0;
    bool blendRotation = false;  // whether a later track below weight 1 is mixed in
    bool blendScale = false;
    bool blendTranslation = false;
};

// The value of a key table at a time (keys ascending); false when there are no keys.
bool SampleRotation(const std::vector<RotationKey>& keys, double time, unsigned& hint, D3DXQUATERNION* value);
bool SampleVector(const std::vector<VectorKey>& keys, double time, unsigned& hint, D3DXVECTOR3* value);

class CAnimator {
public:
    void Reset();
    void AddBinding(D3DXMATRIX* target, bool blendFlag);
    int FindSet(const std::string& name) const;
    bool SetTrack(int setIndex, bool loop, float weight, double speed, double position);
    bool ChangeAnimation(const std::string& name, double speed, float weight, double position);
    bool CrossFade(int setIndex, double speed, double position, double delay, double duration);
    // dt in sixtieths of a second.
    void AdvanceTime(double dt);
    bool IsFinished() const;

    std::vector<std::shared_ptr<CAnimationSet>> animationSets;
    std::vector<std::shared_ptr<CAnimatorTrack>> tracks;  // the front track is the current animation
    std::vector<BoneBinding> bindings;

private:
    void WritePose();
    // A fresh track, made from a retired one when there is one: walking and stopping cross-fade
    // all through a play, and that should allocate nothing.
    std::shared_ptr<CAnimatorTrack> NewTrack();

    std::vector<std::shared_ptr<CAnimatorTrack>> spareTracks;
};

}  // namespace Velokit
