#pragma once

class PlayerBoy;

// The boy of the current play (owned by the object manager) and whether the player steers him.
class PlayerSlot {
public:
    // Makes a boy when there is none, then places him at the area's entrance and registers him.
    void Spawn();
    // A new area's boy: he carries on the old one's life and the way he holds the Skylid.
    // The old boy stays registered and goes with the old area's objects.
    void Succeed();

    PlayerBoy* boy = nullptr;
    int control = 0;
};
