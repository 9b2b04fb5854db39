#pragma once

class ObjectBase;

// A defeated enemy goes up in ten puffs of the given size with the burst sound, and is removed at
// the end of the frame.
void BurstIntoPuffs(ObjectBase& enemy, float puffSize);
