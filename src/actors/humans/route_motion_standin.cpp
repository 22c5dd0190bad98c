// Until the route character's module arrives: a motion change plays the motion from the start
// frame with the control block's blend, carrying nothing over. That module replaces this file.
#include "actor_record.h"
#include "motion_tracks.h"
#include "route_control.h"

void route_char_motion_change(actor* character, s32 motion, u32 segment_flags, s32 start_frame) {
    const route_control* c = route_control_of(character);
    const s32 blend = !c || (segment_flags & route_root_no_blend) ? 0 : c->blend;
    motion_play(character->model, motion, start_frame, blend);
}
