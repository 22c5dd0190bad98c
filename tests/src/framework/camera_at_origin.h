// Camera slots at rest with identity view and world matrices and slot 0 current: a camera at the
// origin looking along -z, so that view space is world space. Shared by the native stage tests
// and the Wine look tests.
#pragma once

#include <cstring>

#include "camera_slots.h"

namespace wqtest {

inline void identity_matrix(f32* m) {
    std::memset(m, 0, 16 * sizeof(f32));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

inline void camera_slots_at_origin() {
    std::memset(g_camera_slots, 0, sizeof g_camera_slots);
    for (camera_slot& s : g_camera_slots) {
        s.command = camera_command_idle;
        identity_matrix(s.view);
        identity_matrix(s.world);
    }
    g_camera_index = 0;
}

} // namespace wqtest
