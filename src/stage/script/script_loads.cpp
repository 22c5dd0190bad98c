// Resource loads and sound.
#include "event_script.h"
#include "hud_picture_text.h"
#include "resource_queue.h"
#include "script_command.h"
#include "sound_cues.h"
#include "stage_services.h"

// Turns the load and sound opcodes into calls on the resource queue and the sound code. Each
// command passes at once, 88 to 90 included: their wait calls go to the resource code and the
// script pointer is not held here.
event_step cmd_resource(const event_command& c) {
    const u32 v = c.w[1];
    switch (c.w[0]) {
    case 80: res_request_model(v); break;
    case 81: res_request_model_unload(v); break;
    case 82: res_request_model_group(v); break;
    case 83: res_request_model_group_unload(v); break;
    case 84: res_request_picture_group(v); break;
    case 85: res_request_picture_group_unload(v); break;
    case 86: res_request_motion_set(v); break;
    case 87: res_request_motion_set_unload(v); break;
    case 88: res_wait_all(); break;
    case 89: res_wait_models_pictures(); break;
    default: res_wait_motions(); break;
    }
    return event_step::next;
}

event_step cmd_sound(const event_command& c) {
    const u32 op = c.w[0];
    // 58 and 59 make the same calls as 56 and 57 but are dropped during a skip; 56 and 57 go out
    // regardless.
    if ((op == 58 || op == 59) && g_event_skip) return event_step::next;
    switch (op) {
    case 56: case 58: sound_play_cue(c.w[1]); break;
    case 57: case 59: hud_sound_repeat(c.w[1], u16(c.w[2]), u16(c.w[3])); break;
    case 93: sound_select_bank(s32(c.w[1]), s32(c.w[2])); break;
    case 94: sound_noop_bank(c.w[1]); break;
    default: bgm_stop_and_play_cue(c.w[1], c.w[2], c.w[3], c.w[4]); break;
    }
    return event_step::next;
}
