// The common zombie's death: the death motion (by its variant, its selectors or the side the
// camera sees it from), the frames at which the body hits the ground, the death fall, the
// corpse that sinks or blinks away and the corpse's held pose.
#pragma once

#include "wq_types.h"

struct actor;

void zombie_pick_death_motion(actor* a);
void zombie_pick_death_by_angle(actor* a);
void zombie_set_dust_frames(actor* a);   // step_effects for the track-0 motion
void zombie_to_corpse(actor* a);
void zombie_corpse_pose(actor* a);

// States of zombie_state_table.
void zombie_state_death(actor* a);   // 6
void zombie_state_sink(actor* a);    // 7
void zombie_state_blink(actor* a);   // 8

// The death motion tables.
extern const s32 zombie_front_deaths[4];
extern const s32 zombie_back_deaths[6];
