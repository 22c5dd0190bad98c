// Camera commands: the queue of camera records, the view selection and the camera's switches.
#include "actor_services.h"
#include "camera_commands.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "event_script.h"
#include "free_camera.h"
#include "game_state.h"
#include "player_records.h"
#include "script_command.h"
#include "stage_services.h"
#include "stage_view_camera.h"

namespace {

constexpr u32 camera_word_clears_attack_claim = 33;

bool players_may_go_on() {
    for (const player_record& p : g_players)
        if (p.lives <= 0 && !player_state_no_life_needed(p.state)) return false;
    return true;
}

// Opcode 49's view switch; `reset_follow` adds the clears that 50 leaves out.
event_step switch_view(const event_command& c, bool reset_follow) {
    const u32 variant = c.w[1];
    if (!camera_view_cell_valid(1, variant)) return script_halt(c, "camera view variant out of range");
    camera_set_mode(1, variant);
    g_view_kind = 1;
    g_view_variant = variant;
    if (g_camera_busy > 0) --g_camera_busy;
    for (player_record& p : g_players) p.flags &= ~1u;
    if (reset_follow) {
        g_free_camera_reset_on_entry = 1;
        g_camera_slots[0].command = camera_command_idle;
    }
    g_camera_cmd_state = camera_cmd_state_next_now;
    return event_step::next;
}

} // namespace

event_step cmd_camera_command(const event_command& c) {
    const u32 op = c.w[0];
    if (op == 108 || op == 109) {
        const u32 typists = op == 108 ? 1 : 2;
        if (u32(g_typist_count) != typists) return event_step::next;
        g_camera_branch_typists = typists;
    }
    if (g_event_skip) return event_step::next;
    // The ring keeps the record's place in the loaded event data; a refused record (a full ring,
    // an unknown command) is traced by the camera and not counted as busy.
    if (camera_queue_command(c.w) && c.w[1] == camera_word_clears_attack_claim) g_attack_claim = 0;
    return event_step::next;
}

event_step cmd_camera_view(const event_command& c) { return switch_view(c, true); }

event_step cmd_camera_view_when_alive(const event_command& c) {
    g_script_yield = 1;
    if (!players_may_go_on()) return event_step::wait;
    g_script_yield = 0;
    return switch_view(c, false);
}

event_step cmd_camera_state(const event_command& c) {
    g_camera_cmd_state = c.w[1];
    const s64 busy = s64(g_camera_busy) + s64(s32(c.w[2]));
    g_camera_busy = busy < 0 ? 0 : u32(busy);
    return event_step::next;
}

event_step cmd_camera_switch(const event_command& c) {
    switch (c.w[0]) {
    case 53: g_path_roll_flag = c.w[1]; break;
    case 54: g_view_ground_flag = c.w[1]; break;
    default: g_view_path_advance = c.w[1]; break;
    }
    return event_step::next;
}
