/*
 * Moves a walking zombie and supplies the records the figures are made from. Each step returns its
 * requests in demo_actions and changes only the walk passed in, so the caller plays the motions
 * and cues. The phase goes from walking to striking, and outside lesson 0 on to done.
 */
#include <iterator>

#include "tutorial_demo.h"
#include "tutorial_instructor.h"
#include "wq_math.h"

namespace {

constexpr tutorial_prop_record lesson0_records[2] = {
    { demo_kind_zombie, demo_motion_walk, { 10.0f, 2.0f, 43.0f }, 16384 },
    { demo_kind_figure, instructor_demo_motion, { -24.0f, 1.0f, 43.0f }, 57344 },
};
constexpr tutorial_prop_record lesson2_records[1] = {
    { demo_kind_zombie, demo_motion_walk, { 0.0f, -9.0f, 20.0f }, 0 },
};

} // namespace

demo_actions tutorial_demo_walk_step(demo_walk& w, u32 lesson, bool motion_finished, u32 random) {
    demo_actions act = {};
    const bool across = lesson == 0;
    switch (w.phase) {
    case demo_walking: {
        // The figure looks along its own -z: yaw 0x4000 walks towards -x, yaw 0 towards -z.
        const f32 radians = f32(w.yaw & 0xFFFF) * (6.2831853f / 65536.0f);
        w.pos[0] -= demo_walk_speed * wqSin(radians);
        w.pos[2] -= demo_walk_speed * wqCos(radians);
        // The test is strict: in lesson 2, z falls from 20 by 0.25 a frame, is exactly -21 after
        // 164 steps and passes on the 165th.
        const bool passed = across ? w.pos[0] < demo_stop_x : w.pos[2] < demo_stop_z;
        // Returning here skips the hold below, which would otherwise move the figure to its stop
        // at once.
        if (!passed) return act;
        w.phase = demo_striking;
        act.motion = demo_motion_strike;
        act.cues[0] = demo_cue_arrive;
        break;
    }
    case demo_striking:
        if (!motion_finished) break;
        if (across) {
            // Bit 0 picks the motion and bit 1 the hit cue, so the two vary independently.
            act.motion = (random & 1) ? demo_motion_strike_alt : demo_motion_strike;
            act.cues[0] = demo_cue_swing;
            act.cues[1] = (random & 2) ? demo_cue_hit_alt : demo_cue_hit;
            break;
        }
        act.cues[0] = demo_cue_swing;
        act.cues[1] = demo_cue_hit;
        act.show_over = true;
        w.phase = demo_done;
        break;
    default: break;
    }
    // Held at the stop once there.
    if (across) w.pos[0] = demo_stop_x;
    else w.pos[2] = demo_stop_z;
    return act;
}

u32 tutorial_demo_records(u32 lesson, const tutorial_prop_record** out) {
    // The caller gets a pointer to constant tables and owns nothing; other lessons get null with a
    // count of 0.
    if (lesson == 0) {
        *out = lesson0_records;
        return u32(std::size(lesson0_records));
    }
    if (lesson == 2) {
        *out = lesson2_records;
        return u32(std::size(lesson2_records));
    }
    *out = nullptr;
    return 0;
}
