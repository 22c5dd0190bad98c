// The skeletal model record that every actor carries: two motion tracks, the current motion and
// the model type. Only the fields that the typing and stage rules read so far are here; the
// model and motion module completes the record (the blend counters and the second track).
#pragma once

#include "wq_types.h"

struct model_state {
    s32 frame_counter;      // the owner adds 1 after each drawn frame
    s32 motion_frame;       // current frame of track 0
    s32 motion_id;
    u8 motion_finished;     // set while the frame has reached the motion's length
    u8 motion_near_end;     // set while it has reached length - 1
    s16 model_type;         // the actor's kind
};
