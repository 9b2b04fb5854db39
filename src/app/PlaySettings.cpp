/*
 * Creates the shared settings on the first call and returns the same object afterwards.
 */
#include "app/PlaySettings.h"

#include "app/ZeroFilled.h"

PlaySettings& PlaySettings::Instance() {
    static PlaySettings& settings = *CreateZeroFilled<PlaySettings>();
    return settings;
}
