/*
 * Checks which axis-aligned boxes a ClipVolume reports as possibly visible. Each test builds the
 * volume from a combined world, view and projection matrix, so the boxes are given in model space,
 * and compares MayShow with a table of expected answers. Hiding is conservative: a box is dropped
 * only when it lies wholly beyond one side, so a true answer does not promise a visible pixel. The
 * last test adds a floor at a world height through HideBelow.
 */
#include <gtest/gtest.h>

#include "platform/ClipVolume.h"

namespace {

// A camera at the origin looking along +Z, 90 degrees high and wide, seeing from 1 to 100.
ClipVolume CameraVolume(const D3DXMATRIX& world) {
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    // Row vectors make the leftmost matrix apply first: model to world, then to camera, then to
    // clip space. At 90 degrees and aspect 1 the view reaches x and y = +-z, so at depth 10 the
    // sides stand at +-10.
    return ClipVolume(world * view * projection);
}

TEST(ClipVolume, OnlyABoxWhollyBeyondOneSideIsHidden) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ClipVolume volume = CameraVolume(identity);
    struct Case {
        const char* what;
        D3DXVECTOR3 low, high;
        bool shows;
    } cases[] = {
        {"straight ahead", {-1, -1, 9}, {1, 1, 11}, true},
        {"left of the view", {-30, -1, 9}, {-12, 1, 11}, false},
        {"right of the view", {12, -1, 9}, {30, 1, 11}, false},
        {"above", {-1, 12, 9}, {1, 30, 11}, false},
        {"below", {-1, -30, 9}, {1, -12, 11}, false},
        {"behind the camera", {-5, -5, -20}, {5, 5, -2}, false},
        {"nearer than the near plane", {-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.8f}, false},
        {"beyond the far plane", {-5, -5, 120}, {5, 5, 200}, false},
        {"across the near plane", {-1, -1, -5}, {1, 1, 5}, true},
        {"across the far plane", {-1, -1, 90}, {1, 1, 150}, true},
        {"round the camera", {-50, -50, -50}, {50, 50, 50}, true},
        // Outside every side in turn but not wholly beyond any one of them: kept.
        {"across a corner of the view", {8, 8, 9}, {30, 30, 11}, true},
        {"touching the right side", {10, -1, 10}, {20, 1, 10}, true},
        {"a hair beyond the right side", {10.0001f, -1, 10}, {20, 1, 10}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(volume.MayShow(c.low, c.high), c.shows) << c.what;
}

TEST(ClipVolume, TheWorldMatrixMovesTheBoxIntoView) {
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 0, 0, 50);
    // Behind the camera in its own coordinates, 45 ahead once placed.
    EXPECT_TRUE(CameraVolume(moved).MayShow({-1, -1, -6}, {1, 1, -4}));
    D3DXMATRIX turned;
    D3DXMatrixRotationY(&turned, D3DX_PI);
    // Half a turn about Y takes z from 9..11 to -11..-9.
    EXPECT_FALSE(CameraVolume(turned).MayShow({-1, -1, 9}, {1, 1, 11})) << "turned round behind the camera";
}

// The floor side: a box wholly under the world height is hidden, wherever the world puts the
// model; the six sides still hold.
TEST(ClipVolume, ABoxWhollyUnderTheFloorIsHiddenWhereverTheWorldPutsIt) {
    D3DXMATRIX identity, raised, upsideDown;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixTranslation(&raised, 0, 5, 0);
    D3DXMatrixRotationZ(&upsideDown, D3DX_PI);
    struct Case {
        const char* what;
        // A reference, so the matrices must be filled in before the table is used and must outlive
        // it.
        const D3DXMATRIX& world;
        D3DXVECTOR3 low, high;
        bool shows;
    } cases[] = {
        {"above the floor", identity, {-1, -1, 9}, {1, 1, 11}, true},
        {"wholly under it", identity, {-1, -5, 9}, {1, -3, 11}, false},
        {"across it", identity, {-1, -3, 9}, {1, -1, 11}, true},
        {"touching it from under", identity, {-1, -5, 9}, {1, -2, 11}, true},
        {"under it in its own space, raised above it", raised, {-1, -5, 9}, {1, -2.5f, 11}, true},
        {"above it in its own space, turned under it", upsideDown, {-1, 3, 9}, {1, 5, 11}, false},
        {"above the floor but left of the view", identity, {-30, -1, 9}, {-12, 1, 11}, false},
    };
    for (const Case& c : cases) {
        ClipVolume volume = CameraVolume(c.world);
        // The height is in world units while the boxes are in model space, so the world matrix is
        // passed again. Raised by 5, y -5..-2.5 becomes 0..2.5 and shows; turned about Z, y 3..5
        // becomes -5..-3 and is hidden.
        volume.HideBelow(c.world, -2);
        EXPECT_EQ(volume.MayShow(c.low, c.high), c.shows) << c.what;
    }
    EXPECT_TRUE(CameraVolume(identity).MayShow({-1, -5, 9}, {1, -3, 11})) << "no floor without one asked for";
}

}  // namespace
