/*
 * Advances the keyboard one frame per call: k.state selects the case, that case moves the pose,
 * lid or counter, and the returned bits tell the caller what to play or save. keyboard_3d_start
 * gives the pose the slide begins from. The counter is shared by both waits, so it is zeroed
 * before each one starts.
 */
#include "keyboard_3d_motion.h"

namespace {
constexpr u16 angle_step = 0x400;
constexpr u32 lid_step = 0x200, lid_open = 0x8000;
constexpr s32 wait_frames = 30;
} // namespace

keyboard_3d_motion keyboard_3d_start() {
    keyboard_3d_motion k{};
    k.pos[1] = 2.543f;
    k.angles[0] = 0x5200;
    k.angles[2] = 0x1000;
    k.state = keyboard_sliding_in;
    return k;
}

u32 keyboard_3d_step(keyboard_3d_motion& k, bool give_up, u32& progress_changed) {
    u32 actions = 0;
    switch (k.state) {
    case keyboard_sliding_in:
        k.pos[2] -= 1.0f;
        k.angles[0] = u16(k.angles[0] - angle_step);
        k.angles[2] = u16(k.angles[2] - angle_step);
        // From z 0, the 36th step reaches -36 and passes -35.575; by then angles[0] has wrapped to
        // 0xC200, so the pose is snapped to its exact rest values.
        if (k.pos[2] <= keyboard_rest_z) {
            k.angles[0] = 0xC000;
            k.angles[2] = 0x8000;
            k.pos[2] = keyboard_rest_z;
            k.counter = 0;
            k.state = keyboard_waiting;
        }
        break;
    case keyboard_waiting:
        if (++k.counter >= wait_frames) {
            actions |= keyboard_do_cue_lid;
            k.state = keyboard_opening;
        }
        break;
    case keyboard_opening:
        k.lid += lid_step;
        if (k.lid >= lid_open) {
            k.lid = lid_open;
            k.counter = 0;
            actions |= keyboard_do_keys_white;
            k.state = keyboard_open;
        }
        break;
    case keyboard_open:
        if (++k.counter >= wait_frames) {
            actions |= keyboard_do_power_on;
            k.state = keyboard_ready;
        }
        break;
    case keyboard_ready:
        if (give_up) k.state = keyboard_leaving;
        break;
    case keyboard_leaving:
        if (k.lid > 0) {
            // The lid is unsigned, so the last step goes to 0 instead of wrapping; the slide out
            // starts a frame later.
            k.lid = k.lid > lid_step ? k.lid - lid_step : 0;
            break;
        }
        k.pos[2] += 1.0f;
        k.angles[0] = u16(k.angles[0] + angle_step);
        k.angles[2] = u16(k.angles[2] + angle_step);
        if (k.pos[2] >= 0.0f) {
            if (progress_changed) actions |= keyboard_do_save;
            progress_changed = 0;
            k.state = keyboard_gone;
        }
        break;
    default:
        actions |= keyboard_do_end;
        break;
    }
    return actions;
}
