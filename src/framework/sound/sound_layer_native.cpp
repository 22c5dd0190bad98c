// The native build has no sound device: the layer starts without one and plays nothing.
// Tests hand it a recording device (sound_set_device).
#include "sound_layer.h"

const sound_device* sound_platform_device() { return nullptr; }
