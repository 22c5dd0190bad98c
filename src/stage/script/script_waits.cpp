// Waits: each holds the script on itself until its condition holds. Every wait but 64 and 50
// waits on its first visit, so none passes in the frame's run that reached it.
#include "actor_registry.h"
#include "actor_services.h"
#include "camera_commands.h"
#include "camera_slots.h"
#include "event_script.h"
#include "framework_services.h"
#include "free_camera.h"
#include "game_state.h"
#include "script_command.h"
#include "sound_layer.h"
#include "stage_services.h"
#include "typing_player.h"

namespace {
// Holds the script on one command until a condition on the camera, enemies, flags, messages or
// sound is met. All but the camera wait finish through script_wait, which uses g_script_yield to
// tell a first visit from a later one. A skip releases only the camera, path frame, frame count
// and stream waits; the others still need their condition. This helper picks the areas of mode 10
// where opcode 107's own limit is replaced.
bool enemy_limit_areas() { return g_game_mode == 10 && (g_area == 7 || g_area == 9 || g_area == 13); }
} // namespace

event_step cmd_wait_camera(const event_command&) {
    if (g_event_skip || (g_camera_busy == 0 && g_script_go)) {
        g_script_yield = 0;
        return event_step::next;
    }
    return event_step::wait;
}

event_step cmd_wait_path_frame(const event_command& c) {
    const u32 op = c.w[0];
    // 110 and 111 wait only if 108 or 109 recorded their typist count; otherwise they pass at
    // once.
    if ((op == 110 && g_camera_branch_typists != 1) || (op == 111 && g_camera_branch_typists != 2))
        return event_step::next;
    if (!g_script_yield) return event_step::wait;
    const s32 frame = s32(c.w[1]);
    // The comparison is strict: 120 passes from frame 121 on. An operand of 0 waits for the camera
    // move to run out instead.
    const bool arrived = frame != 0 ? g_camera_path_frame > frame : g_camera_move_left < 1;
    return script_wait(g_event_skip || (g_script_go && arrived));
}

event_step cmd_wait_frames(const event_command& c) {
    if (!g_script_yield) {
        g_event_wait_timer = s32(c.w[1]);
        return event_step::wait;
    }
    // An operand of 2 is counted to 1, 0 and -1 on the next three visits and can pass on the
    // third. The count rests at -1 while g_script_go still holds the script.
    if (g_event_wait_timer >= 0) --g_event_wait_timer;
    const bool holds = g_event_skip || (g_event_wait_timer < 0 && g_script_go);
    if (holds) g_event_wait_timer = -1;
    return script_wait(holds);
}

event_step cmd_wait_enemies(const event_command& c) {
    if (!g_script_yield) return event_step::wait;
    const u32 count = c.w[0] == 67 ? g_enemy_count : g_enemy_count_b;
    const bool holds = count <= c.w[1] && g_script_go && g_focus_clear;
    // A limit above 0 can pass with enemies left, so the unlock needs a count of exactly 0.
    if (holds && count == 0) typing_players_unlock_all();
    return script_wait(holds);
}

event_step cmd_wait_flag(const event_command& c) {
    if (c.w[1] >= event_flag_count) return script_halt(c, "event flag number out of range");
    return script_wait(g_event_flags[c.w[1]] && g_script_go);
}

event_step cmd_wait_route_zombies(const event_command& c) {
    return script_wait(g_route_zombie_count <= c.w[1] && g_script_go && g_focus_clear);
}

event_step cmd_wait_view_clear(const event_command&) {
    return script_wait(g_script_go && (g_view_ready || g_focus_clear) && actor_focus_list_count() == 0);
}

event_step cmd_wait_wave_clean(const event_command& c) { return script_wait(g_wave_clean == c.w[1]); }

event_step cmd_wait_message(const event_command& c) { return script_wait(g_message_number == c.w[1]); }

event_step cmd_wait_enemies_limit(const event_command& c) {
    // Widened to s64 so that an operand of 0xFFFFFFFF is a huge limit and not -1.
    const s64 count = enemy_limit_areas() ? s64(g_enemy_wait_override) : s64(c.w[1]);
    return script_wait(s64(g_enemy_count_b) <= count && g_script_go);
}

event_step cmd_wait_stream(const event_command& c) {
    if (!g_script_yield) return event_step::wait;
    return script_wait(g_event_skip || !sound_is_stream_playing(s32(c.w[1] + 8)));
}
