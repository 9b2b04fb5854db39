#pragma once
// Enemies, items, buildings and markers: every static mesh but the Skylid and the terrain.
#include "MeshData.h"

Mesh MakeRainyManBody();
Mesh MakeRainyManHead();
Mesh MakeRainyManSkirt();
Mesh MakeInsectBody();
Mesh MakeInsectWing();
Mesh MakeWaterBall();
Mesh MakeHouse();
Mesh MakeRestingPlace();
Mesh MakeGoalAura();
Mesh MakeSunnyItem();
Mesh MakeSunEffect();
Mesh MakeAreaChanger();
Mesh MakeEntranceMarker();
