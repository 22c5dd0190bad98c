/*
 * Steps a counter that times the instructor's entry and returns bits telling the caller what to
 * play or draw. Frames up to 700 draw nothing, the next 60 move and turn the figure, and from 760
 * on each step asks only for drawing. The start is computed backwards from the end place, so the
 * walk's step, length and place must change together.
 */
#include "tutorial_instructor.h"

namespace {

constexpr f32 walk_step[3] = { 0.2333f, -0.0083f, 0.35f };
constexpr u32 turn_step = 0x800;
constexpr s32 walk_frames = instructor_entry_end - instructor_walk_from;
constexpr s32 hello_frame = 5, arrived_frame = 759;

} // namespace

instructor_entry instructor_entry_start(bool skip) {
    instructor_entry e{};
    for (u32 k = 0; k < 3; ++k) e.pos[k] = instructor_place[k];
    e.yaw = instructor_yaw;
    if (skip) {
        e.counter = instructor_entry_end;
        return e;
    }
    for (u32 k = 0; k < 3; ++k) e.pos[k] -= walk_step[k] * f32(walk_frames);
    // Unsigned wrap and the mask keep a 16-bit turn: 0x1000 - 60 * 0x800 gives 0x3000, and 60
    // steps forward lead back to 0x1000.
    e.yaw = (instructor_yaw - turn_step * u32(walk_frames)) & 0xFFFF;
    return e;
}

bool instructor_arrived(const instructor_entry& e) { return e.counter >= instructor_entry_end; }

u32 instructor_entry_step(instructor_entry& e) {
    if (instructor_arrived(e)) return instructor_do_draw;
    u32 actions = 0;
    ++e.counter;
    if (e.counter == hello_frame) actions |= instructor_do_hello;
    if (e.counter == arrived_frame) actions |= instructor_do_arrived;
    if (e.counter <= instructor_walk_from) return actions;
    // The walk: each axis moves towards its place and stops there.
    for (u32 k = 0; k < 3; ++k) {
        const f32 next = e.pos[k] + walk_step[k];
        const bool past = walk_step[k] > 0 ? next > instructor_place[k] : next < instructor_place[k];
        e.pos[k] = past ? instructor_place[k] : next;
    }
    e.yaw = (e.yaw + turn_step) & 0xFFFF;
    if (instructor_arrived(e))   // exactly in place, whatever the float steps left over
        for (u32 k = 0; k < 3; ++k) e.pos[k] = instructor_place[k], e.yaw = instructor_yaw;
    return actions | instructor_do_draw | instructor_do_backdrop;
}

s32 instructor_idle_motion(u32 random) {
    // 6 comes up for both 2 and 6, so it is twice as likely as the others.
    const u32 r = random % 8;
    return instructor_motion_first + s32(r == 2 ? 6 : r);
}
