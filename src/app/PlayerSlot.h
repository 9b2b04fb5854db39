#pragma once

class PlayerBoy;

// The boy of the current play (owned by the object manager) and whether the player steers him.
class PlayerSlot {
public:
    PlayerBoy* boy = nullptr;
    int control = 0;
};
