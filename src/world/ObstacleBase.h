#pragma once
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

// A solid thing others collide with.
class ObstacleBase : public ObjectBase {
public:
    ObstacleBase() { id |= ObjectId::ObstacleGroup; }
};
