/*
 * Plays animation sets on tracks and mixes them, bone by bone, into the local matrices it was
 * bound to. Reset comes first and leaves one idle track; the caller then fills animationSets and
 * adds bindings in bone order, since binding b reads entry b of a set's keys. SetTrack and
 * CrossFade choose what the front track plays; AdvanceTime moves positions, runs events, retires
 * finished tracks and writes the pose. Retired tracks can go to a spare list that NewTrack draws
 * on.
 */
#include "velokit/CAnimator.h"

#include <algorithm>

namespace Velokit {

namespace {

// Room for the tracks of a few cross-fades at once and for a track's events (a fade and a
// hand-over are four), so that changing animations allocates nothing.
constexpr std::size_t kTrackRoom = 8;
constexpr std::size_t kEventRoom = 8;

// The interval [k - 1, k] holding time, searched from the hint and round again; first < time < last.
template <typename Key>
unsigned FindInterval(const std::vector<Key>& keys, double time, unsigned& hint) {
    unsigned intervals = static_cast<unsigned>(keys.size() - 1);
    // The hint is shared by all tracks of a binding, so it may come from a longer table and is cut
    // to this one: hint 9 with 4 keys starts at interval 2. Two keys are the minimum, or the
    // unsigned subtraction wraps.
    unsigned start = std::min(hint, intervals - 1);
    unsigned lower = start;
    do {
        if (keys[lower].time <= time && time < keys[lower + 1].time) break;
        // With keys at 0, 10 and 20, time 5 and hint 1, [10, 20) fails, the search goes round to
        // interval 0 and [0, 10) matches.
        lower = (lower + 1) % intervals;
    } while (lower != start);
    hint = lower;
    return lower;
}

template <typename Key, typename Value, typename Mix>
bool Sample(const std::vector<Key>& keys, double time, unsigned& hint, Value* value, Mix mix) {
    if (keys.empty()) return false;
    if (keys.size() == 1 || time < keys.front().time) {
        *value = keys.front().value;
        return true;
    }
    if (time >= keys.back().time) {
        *value = keys.back().value;
        return true;
    }
    unsigned lower = FindInterval(keys, time, hint);
    double t = time - keys[lower].time;
    if (t == 0) {
        *value = keys[lower].value;
        return true;
    }
    float f = static_cast<float>(t / (keys[lower + 1].time - keys[lower].time));
    *value = mix(keys[lower].value, keys[lower + 1].value, f);
    return true;
}

D3DXQUATERNION Slerp(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float f) {
    D3DXQUATERNION out;
    D3DXQuaternionSlerp(&out, &a, &b, f);
    return out;
}

D3DXVECTOR3 Lerp(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float f) { return a + (b - a) * f; }

// Folds one track's sample into a channel's running result.
template <typename Value, typename Mix>
void Accumulate(bool sampled, const Value& sample, float weight, bool blend, int& count, Value& result, Mix mix) {
    if (!sampled) return;
    // The first sample counts in full whatever its weight, and a later one at weight 1 replaces
    // all before it. In a cross-fade the new track is folded first, so an old track at 0.75 pulls
    // the result three quarters of the way back to itself.
    if (count == 0 || weight >= 1.0f) {
        result = sample;
    } else if (blend) {
        result = mix(result, sample, weight);
    }
    ++count;
}

std::shared_ptr<CAnimatorTrack> FreshTrack() {
    auto track = std::make_shared<CAnimatorTrack>();
    track->events.reserve(kEventRoom);
    return track;
}

}  // namespace

bool SampleRotation(const std::vector<RotationKey>& keys, double time, unsigned& hint, D3DXQUATERNION* value) {
    return Sample(keys, time, hint, value, Slerp);
}

bool SampleVector(const std::vector<VectorKey>& keys, double time, unsigned& hint, D3DXVECTOR3* value) {
    return Sample(keys, time, hint, value, Lerp);
}

void CAnimator::Reset() {
    for (auto& track : tracks) track->events.clear();
    animationSets.clear();
    tracks.clear();
    tracks.reserve(kTrackRoom);
    spareTracks.clear();
    spareTracks.reserve(kTrackRoom);
    // Made now, while the mesh is bound, rather than in the middle of play.
    while (spareTracks.size() < kTrackRoom) spareTracks.push_back(FreshTrack());
    // SetTrack and IsFinished work on the front track, so one has to exist; it stays disabled
    // until it is given a set.
    tracks.push_back(NewTrack());
    bindings.clear();
}

void CAnimator::AddBinding(D3DXMATRIX* target, bool blendFlag) {
    BoneBinding binding;
    binding.target = target;
    binding.blendRotation = binding.blendScale = binding.blendTranslation = blendFlag;
    bindings.push_back(binding);
}

int CAnimator::FindSet(const std::string& name) const {
    for (std::size_t i = 0; i < animationSets.size(); ++i) {
        if (animationSets[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

// Rewrites the front track in place, or leaves it untouched on failure. Events already waiting on
// it are kept and will still act.
bool CAnimator::SetTrack(int setIndex, bool loop, float weight, double speed, double position) {
    if (setIndex < 0 || setIndex >= static_cast<int>(animationSets.size()) || tracks.empty()) return false;
    CAnimatorTrack& track = *tracks.front();
    track.animationSet = animationSets[setIndex];
    track.setIndex = setIndex;
    track.position = position;
    track.enabled = true;
    track.speed = speed;
    track.weight = weight;
    track.loop = loop;
    return true;
}

std::shared_ptr<CAnimatorTrack> CAnimator::NewTrack() {
    if (spareTracks.empty()) return FreshTrack();
    std::shared_ptr<CAnimatorTrack> track = std::move(spareTracks.back());
    spareTracks.pop_back();
    // Assigning a default track would throw the vector's storage away, so it is moved out first
    // and put back afterwards.
    std::vector<TrackEvent> events = std::move(track->events);  // keeps its room
    events.clear();
    *track = CAnimatorTrack{};
    track->events = std::move(events);
    return track;
}

bool CAnimator::ChangeAnimation(const std::string& name, double speed, float weight, double position) {
    int index = FindSet(name);
    return index >= 0 && SetTrack(index, true, weight, speed, position);
}

// Puts a new track in front and lets the old front track fade out behind it. With delay 0 and
// duration 10, after 4 steps of dt 1 an old weight of 1 has become 0.6, so a blended bone stands
// 0.4 of the way to the new set.
bool CAnimator::CrossFade(int setIndex, double speed, double position, double delay, double duration) {
    tracks.insert(tracks.begin(), NewTrack());
    if (setIndex < 0 || setIndex >= static_cast<int>(animationSets.size())) {
        // The empty track stays in front until the next step takes it off, so that asking
        // for a missing set again and again does not pile up tracks.
        tracks.front()->finished = true;
        return false;
    }
    CAnimatorTrack* previous = tracks.size() > 1 ? tracks[1].get() : nullptr;
    // An immediate switch, which ignores delay; the old track is disabled now and removed by the
    // next AdvanceTime with a positive dt.
    if (duration == 0) {
        if (!SetTrack(setIndex, true, 1.0f, speed, position)) return false;
        if (previous != nullptr) {
            previous->enabled = false;
            previous->finished = true;
            previous->weight = 0;
        }
        return true;
    }
    if (!SetTrack(setIndex, true, 0.0f, speed, position)) return false;
    TrackEvent fadeIn{TrackEvent::WeightBlendEvent, delay};
    fadeIn.duration = duration;
    fadeIn.target = 1.0;
    tracks.front()->events.push_back(fadeIn);
    if (previous != nullptr) {
        TrackEvent disable{TrackEvent::EnableEvent, delay + duration};
        disable.enable = false;
        TrackEvent slowDown{TrackEvent::SpeedBlendEvent, delay};
        slowDown.duration = duration;
        TrackEvent fadeOut{TrackEvent::WeightBlendEvent, delay};
        fadeOut.duration = duration;
        previous->events.push_back(disable);
        previous->events.push_back(TrackEvent{TrackEvent::FinishEvent, delay + duration});
        previous->events.push_back(slowDown);
        previous->events.push_back(fadeOut);
    }
    return true;
}

void CAnimator::AdvanceTime(double dt) {
    // A dt of 0 moves nothing but still writes the pose, so a track just set can be shown at its
    // starting position.
    if (dt > 0) {
        for (std::size_t i = 0; i < tracks.size();) {
            CAnimatorTrack& track = *tracks[i];
            if (track.enabled && track.animationSet != nullptr) {
                const CAnimationSet& set = *track.animationSet;
                // Speed 1, dt 2 and 4800 ticks per second advance the position by 2 * 80 = 160
                // ticks.
                track.position += track.speed * dt * (set.ticksPerSecond / 60.0);
                if (set.period <= 0) {
                    track.position = 0;
                } else if (track.loop && track.position >= set.period) {
                    track.position = 0;  // the overshoot is dropped, not wrapped
                } else if (!track.loop && track.position > set.period) {
                    track.position = set.period;
                }
            }
            // Runs for disabled tracks too, since an event may enable one; a speed changed here
            // first counts in the next step.
            track.RunEvents(dt);
            // The last remaining track stays even when finished, so that there is still a front
            // track to set.
            if (track.finished && tracks.size() >= 2) {
                // Kept for reuse unless someone else still looks at it.
                if (tracks[i].use_count() == 1) spareTracks.push_back(std::move(tracks[i]));
                tracks.erase(tracks.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    WritePose();
}

void CAnimator::WritePose() {
    if (tracks.empty()) return;
    for (std::size_t b = 0; b < bindings.size(); ++b) {
        BoneBinding& binding = bindings[b];
        if (binding.target == nullptr) continue;
        D3DXQUATERNION rotation;
        D3DXQuaternionIdentity(&rotation);
        D3DXVECTOR3 scale, translation;
        int rotations = 0, scales = 0, translations = 0;
        for (const auto& track : tracks) {
            if (!track->enabled || track->animationSet == nullptr || b >= track->animationSet->boneKeys.size()) continue;
            // The entry is dereferenced unchecked: a bone the set does not move needs an empty
            // record, not a null one.
            const CBoneKeyframes& keys = *track->animationSet->boneKeys[b];
            double time = std::max(0.0, track->position);
            D3DXQUATERNION q;
            D3DXVECTOR3 v;
            Accumulate(SampleRotation(keys.rotationKeys, time, binding.rotationHint, &q), q, track->weight,
                       binding.blendRotation, rotations, rotation, Slerp);
            Accumulate(SampleVector(keys.scaleKeys, time, binding.scaleHint, &v), v, track->weight,
                       binding.blendScale, scales, scale, Lerp);
            Accumulate(SampleVector(keys.translationKeys, time, binding.translationHint, &v), v, track->weight,
                       binding.blendTranslation, translations, translation, Lerp);
        }
        D3DXMATRIX& m = *binding.target;
        // A channel without samples leaves its part of the matrix as it was. Rotation goes first
        // because it overwrites the whole 3x3 part, including any scale in it.
        if (rotations > 0) {
            D3DXMATRIX r;
            D3DXMatrixRotationQuaternion(&r, &rotation);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) m.m[row][col] = r.m[row][col];
        }
        if (scales > 0) {
            const float factors[3] = {scale.x, scale.y, scale.z};
            for (int row = 0; row < 3; ++row) {
                D3DXVECTOR3 axis(m.m[row][0], m.m[row][1], m.m[row][2]);
                // Without new rotation keys the row still carries the scale of the last pose.
                // Normalizing first keeps scales from piling up: a row of length 2 with factor 3
                // ends at 3, not 6.
                D3DXVec3Normalize(&axis, &axis);
                m.m[row][0] = axis.x * factors[row];
                m.m[row][1] = axis.y * factors[row];
                m.m[row][2] = axis.z * factors[row];
            }
        }
        if (translations > 0) {
            m._41 = translation.x;
            m._42 = translation.y;
            m._43 = translation.z;
        }
    }
}

bool CAnimator::IsFinished() const {
    if (tracks.empty()) return true;
    const CAnimatorTrack& front = *tracks.front();
    if (!front.enabled || front.animationSet == nullptr) return true;
    // A track that does not loop is held at the period, so this stays true once it gets there. A
    // looping one is put back to 0 within the step that reaches a positive period.
    return front.position >= front.animationSet->period;
}

}  // namespace Velokit
