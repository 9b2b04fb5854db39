#pragma once
// The Skylid's five meshes. The canopy is eight ribs and eight cloth panels: a rib runs along
// its local +Y from its pivot, a panel lies in its local XY plane and is widened along X as
// the canopy unfolds. The open mesh is the last unfolding pose, so nothing jumps at the end.
#include "MeshData.h"

Mesh MakeSkylidRib();
Mesh MakeSkylidPanel();
Mesh MakeClosedSkylid();
Mesh MakeMiddleSkylid();
Mesh MakeOpenSkylid();

// Pose of rib i and panel i at unfolding frame n (0 folded, 10 open), in the Skylid's frame.
Mat4 SkylidRibPose(int n, int i);
Mat4 SkylidPanelPose(int n, int i);

// How far the folded canopy reaches up the shaft from the pivot.
constexpr float kSkylidRibLength = 6.0f;
