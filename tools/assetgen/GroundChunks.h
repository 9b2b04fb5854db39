#pragma once
// The drawn ground in chunks, each with a level of detail of its own. The game tests the faces
// it draws in runs for whether the view can show them: with every chunk's faces together, a
// run is a patch of land that the view leaves out whole. And a software renderer pays for each
// triangle it sets up, so land far from the path, where the camera never comes near, is drawn
// on a coarser grid wherever that moves its surface little.
#include "Terrain.h"

// The drawn ground of the pair: its faces chunk by chunk (8 x 8 grid cells each, row by row
// from the south-west), each chunk's land, then the walls, trees and boulders that stand in it.
// Chunks the path runs through keep every face; the others take the coarsest grid whose surface
// stays within a tolerance of the full one, which grows with the distance from the path.
Mesh ChunkGround(const GroundPair& pair);
