/*
 * Turns held keys into changes of a placement matrix, and describes such a matrix as text. Apply
 * works directly on the caller's matrix: moves change its fourth row, while scaling, turning and
 * tilting multiply from the left and leave the position alone. Acts keeps a frame counter for each
 * key, so it must be asked once per key and frame. gridStep chooses between free and stepped
 * movement.
 */
#include "editor/PlacementKeys.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "editor/EditGround.h"
#include "platform/PortableMath.h"

namespace {

constexpr float kFreeTurn = 0.087265f;  // 5 degrees
// In a grid a held key acts on frame 1 and then on frames 26, 32, 38 and so on: the first repeat
// comes kRepeatEvery frames after the wait of kRepeatAfter.
constexpr int kRepeatAfter = 20;
constexpr int kRepeatEvery = 6;

// The world axis, x or z, that lies nearest a direction seen from above.
D3DXVECTOR3 NearestAxis(float x, float z) {
    // The longer part decides, and x wins a tie: (0.6, -0.8) gives -z.
    if (std::abs(x) >= std::abs(z)) return D3DXVECTOR3(x < 0 ? -1.0f : 1.0f, 0, 0);
    return D3DXVECTOR3(0, 0, z < 0 ? -1.0f : 1.0f);
}

// Degrees to a tenth, without a "-0.0".
float Degrees(float radians) {
    float degrees = std::round(radians * 57.295776f * 10) / 10;
    // For example, -0.04 degrees rounds to -0.0, which compares equal to 0 and is returned as
    // plain 0.
    return degrees == 0 ? 0.0f : degrees;
}

// One grid step from value toward sign, landing on the grid.
float GridStep(float value, float sign, float step) {
    // The slack absorbs rounding in a value that already stands on the grid. With step 5, 14.9999
    // counts as 15 and goes up to 20, while 12 goes up to 15 or down to 10.
    constexpr float kSlack = 1e-4f;
    if (sign > 0) return (std::floor(value / step + kSlack) + 1) * step;
    return (std::ceil(value / step - kSlack) - 1) * step;
}

// world = transform x world: the change happens in the placement's own frame.
void PreApply(D3DXMATRIX& world, const D3DXMATRIX& transform) {
    // D3DX matrices act on row vectors, so the left factor is applied first. Scalings and
    // rotations have no translation, so the position row comes through unchanged.
    world = transform * world;
}

}  // namespace

void PlacementKeys::Toggle() {
    const KeyInput& keys = KeyInput::Instance();
    if (keys.IsPressed('G')) followGround = !followGround;
    // Cycles through 0, 1 and 5, then back to 0.
    if (keys.IsPressed('T')) gridStep = gridStep == 0 ? 1 : gridStep == 1 ? 5 : 0;
}

bool PlacementKeys::Acts(int key) {
    const KeyInput& keys = KeyInput::Instance();
    int& frames = heldFrames[key & 0xFF];
    if (!keys.IsHeld(key)) {
        frames = 0;
        return false;
    }
    // A new press restarts the count even when the release went unseen, as it does if nothing was
    // held at that moment.
    if (keys.IsPressed(key)) frames = 0;
    ++frames;
    if (gridStep == 0) return true;
    return frames == 1 || (frames > kRepeatAfter && (frames - kRepeatAfter) % kRepeatEvery == 0);
}

void PlacementKeys::Apply(D3DXMATRIX& world, unsigned allowed) {
    const KeyInput& keys = KeyInput::Instance();
    if (allowed & Move) {
        const D3DXMATRIX& eye = GameContext::Instance().camera->world;
        struct Way {
            int key;
            D3DXVECTOR3 axis;
        };
        const D3DXVECTOR3 forward = NearestAxis(eye._31, eye._33), right = NearestAxis(eye._11, eye._13);
        const Way ways[] = {{'W', forward}, {'S', -forward}, {'D', right}, {'A', -right}};
        float step = gridStep == 0 ? 1.0f : static_cast<float>(gridStep);
        // Read before any key moves the placement. It is empty when following is off or there is
        // no ground here, and then a horizontal move leaves the height alone.
        std::optional<float> groundBefore = followGround ? EditGround::HeightAt(world._41, world._43) : std::nullopt;
        bool moved = false;
        for (const Way& way : ways) {
            if (!Acts(way.key)) continue;
            moved = true;
            float& x = world._41;
            float& z = world._43;
            if (gridStep == 0) {
                x += way.axis.x;
                z += way.axis.z;
            } else if (way.axis.x != 0) {
                x = GridStep(x, way.axis.x, step);
            } else {
                z = GridStep(z, way.axis.z, step);
            }
        }
        if (moved && groundBefore) {
            if (std::optional<float> groundAfter = EditGround::HeightAt(world._41, world._43)) {
                // Adds the change in ground height: ground rising from 10 to 12 takes a placement
                // at 40 to 42.
                world._42 += *groundAfter - *groundBefore;
            }
        }
        // Height moves by the step without landing on the grid, so an uneven offset from the
        // ground is kept.
        if (Acts('Q')) world._42 += step;
        if (Acts('E')) world._42 -= step;
    }
    D3DXMATRIX transform;
    if (allowed & Scale) {
        // These two ask IsHeld and not Acts, so the size changes every frame in a grid too. The
        // factors nearly cancel: 0.91 times 1.1 is 1.001.
        if (keys.IsHeld('Z')) PreApply(world, *D3DXMatrixScaling(&transform, 0.91f, 0.91f, 0.91f));
        if (keys.IsHeld('X')) PreApply(world, *D3DXMatrixScaling(&transform, 1.1f, 1.1f, 1.1f));
    }
    float turn = gridStep == 0 ? kFreeTurn : kGridTurn * 0.017453f;
    if (allowed & Turn) {
        if (Acts(VK_LEFT)) PreApply(world, *D3DXMatrixRotationY(&transform, turn));
        if (Acts(VK_RIGHT)) PreApply(world, *D3DXMatrixRotationY(&transform, -turn));
    }
    if (allowed & Tilt) {
        if (Acts(VK_UP)) PreApply(world, *D3DXMatrixRotationX(&transform, turn));
        if (Acts(VK_DOWN)) PreApply(world, *D3DXMatrixRotationX(&transform, -turn));
    }
}

std::string PlacementKeys::Modes() const {
    std::string grid = gridStep == 0 ? "off" : std::to_string(gridStep) + (gridStep > 1 ? " units" : " unit");
    return std::string("FollowGround(G):") + (followGround ? "on" : "off") + "  Grid(T):" + grid;
}

std::string PlacementKeys::Describe(const D3DXMATRIX* world) {
    if (world == nullptr) return "\n\n\n";
    const D3DXMATRIX& w = *world;
    D3DXVECTOR3 x(w._11, w._12, w._13), y(w._21, w._22, w._23), z(w._31, w._32, w._33);
    // The lengths of the first three rows are the scale along each of the placement's own axes.
    float sx = D3DXVec3Length(&x), sy = D3DXVec3Length(&y), sz = D3DXVec3Length(&z);
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    // The way its own Z axis points: turned about the world's Y from +z, and tipped down from level.
    float level = PortableMath::Hypot(w._31, w._33);
    // Acos covers only half a turn, so the sign comes from the x part: an axis along +x reads 90
    // and along -x reads -90. One pointing straight up or down has no heading and reads 0. The
    // clamp keeps rounding from pushing the ratio outside the range of Acos.
    float yaw = level > 0 ? PortableMath::Acos(std::clamp(w._33 / level, -1.0f, 1.0f)) * (w._31 < 0 ? -1.0f : 1.0f) : 0;
    float pitch = sz > 0 ? D3DX_PI / 2 - PortableMath::Acos(std::clamp(-w._32 / sz, -1.0f, 1.0f)) : 0;
    text << "Turn:" << Degrees(yaw) << " yaw, " << Degrees(pitch) << " pitch\n";
    text.precision(3);
    text << "Size:" << sx;
    if (std::abs(sy - sx) > 1e-3f || std::abs(sz - sx) > 1e-3f) text << ", " << sy << ", " << sz;
    text << "\n";
    std::optional<float> ground = EditGround::HeightAt(w._41, w._43);
    text.precision(1);
    if (ground) {
        text << "AboveGround:" << w._42 - *ground << "\n";
    } else {
        text << "AboveGround:no ground here\n";
    }
    return text.str();
}
