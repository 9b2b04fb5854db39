#pragma once
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

// Something the boy picks up or gathers.
class ItemBase : public ObjectBase {
public:
    ItemBase() : touched(false) { id |= ObjectId::ItemGroup; }

    bool touched;
};
