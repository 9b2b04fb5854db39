#pragma once
// How the player likes to play. Set once at start from the command line.

enum class Steering {
    // The arrows walk him along the camera's axes and the camera turns after him as he goes.
    Classic,
    // The arrows walk him that way on the screen; the camera follows gently behind.
    CameraRelative,
};

struct PlaySettings {
    Steering steering = Steering::Classic;
    // The short lines that teach the controls the first time each is needed.
    bool hints = true;

    static PlaySettings& Instance();
};
