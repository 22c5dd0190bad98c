// Stand-ins for framework modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "light_faders.h"

// Light and fog faders: light 0 holds its defaults' fog (black, reaching 255 * 2^2).
light_params g_light_state = { {}, {}, 0, 0, 0, 0, 0, 65535.0f, 65536.0f, 1, 0xFF09, 1.0f, 1.0f, 1.0f, 0.7f };
