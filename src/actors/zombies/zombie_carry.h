// A zombie carried by the stage's carrier object (g_carrier, a checked reference): its anchor
// is a place in the carrier's frame, turned by a half turn.
#pragma once

struct actor;

// pos = anchor carried by the carrier's position and yaw + 0x8000; angle_y = that yaw +
// carry_yaw. Nothing while there is no carrier or once it has ended.
void zombie_carried_step(actor* a);
