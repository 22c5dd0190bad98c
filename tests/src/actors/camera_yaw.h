// The displayed camera turned as play leaves it: the slot's own yaw, and the stage view's yaw
// the camera's turned half round (the view faces back along the camera's line).
#pragma once

#include "camera_slots.h"
#include "stage_view_camera.h"
#include "wq_types.h"

inline void set_camera_yaw(s32 yaw) {
    g_camera_index = 0;
    g_camera_slots[0].pose.angle[1] = yaw;
    g_view_angles[1] = (yaw + 0x8000) & 0xFFFF;
}
