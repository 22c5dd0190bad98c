/*
 * Runs a stage's event script as a per-frame task. Starting picks a section, resets the shared
 * script state and resolves stage, area and section to an address in the loaded event tables. Each
 * run then sizes the command at g_script_ptr, dispatches it through the opcode table and moves the
 * pointer as the handler's result says, until g_script_yield is set or the script halts. Handlers
 * and controllers steer it through the same globals, so the pointer, the yield word and the halted
 * word must stay consistent with one another.
 */
#include "event_script.h"

#include "camera_commands.h"
#include "credits.h"
#include "event_tables.h"
#include "game_state.h"
#include "player_records.h"
#include "script_command.h"
#include "stage_placeholder.h"
#include "stage_services.h"
#include "stage_word_trace.h"
#include "task_tree.h"
#include "wq_kernel.h"

u32 g_script_ptr = 0;
u32 g_script_opcode = 0;
u32 g_script_yield = 0;
u32 g_script_go = 0;
s16 g_script_section = 0;
s32 g_route_choice = 0;
u8 g_event_flags[event_flag_count] = {};
s32 g_event_wait_timer = -1;
u32 g_event_skip = 0;
u32 g_event_skip_allowed = 0;
u32 g_event_value = 0;
event_script_mark g_script_mark = { -1, 0, 0, 0, 0, 0 };
s32 g_enemy_wait_override = 0;
u32 g_camera_branch_typists = 1;
// The area start's bands, also before the first area starts.
f32 g_event_points[event_band_rows][3] = { { 25, 38, 51 }, { 25, 38, 51 }, { 37, 48, 51 }, { 25, 38, 51 } };
u32 g_zombie_band_counts[event_band_counts] = { 2, 3, 4 };
u32 g_stage_end = 0;
u32 g_script_halted = 0;
event_area_history g_area_history[event_stage_ids] = {};

namespace {

// Stage flag bit: a stage start is pending (the area start resets the credit display then).
constexpr u32 stage_flag_pending_start = 0x8;

// Indexed by opcode; the shared shape table already refused the opcodes without a command.
constexpr event_command_fn kCommands[event_opcode_count] = {
    nullptr,                                                                         // 0
    cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn,     // 1..7
    cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn, cmd_spawn,                // 8..13
    cmd_bands, cmd_band_counts, cmd_collision_meshes, cmd_collision_meshes,          // 14..17
    cmd_band_counts, cmd_sky_light,                                                  // 18, 19
    cmd_light, cmd_light, cmd_light, cmd_light, cmd_light, cmd_light,                // 20..25
    cmd_look_word, cmd_look_word, cmd_look_word, cmd_look_word, cmd_look_word,       // 26..30
    cmd_look_word,                                                                   // 31
    cmd_light, cmd_light, cmd_light, cmd_light, cmd_light, cmd_light, cmd_light,     // 32..38
    cmd_light,                                                                       // 39
    cmd_scenery, cmd_scenery,                                                        // 40, 41
    nullptr,                                                                         // 42
    cmd_item_effects_stop, cmd_skip_prompt, cmd_caption, cmd_voice_stop,             // 43..46
    cmd_event_value, cmd_camera_command, cmd_camera_view,                            // 47..49
    cmd_camera_view_when_alive, cmd_camera_state,                                    // 50, 51
    nullptr,                                                                         // 52
    cmd_camera_switch, cmd_camera_switch, cmd_camera_switch,                         // 53..55
    cmd_sound, cmd_sound, cmd_sound, cmd_sound,                                      // 56..59
    nullptr,                                                                         // 60
    cmd_nothing, cmd_nothing, cmd_nothing,                                           // 61..63
    cmd_wait_camera, cmd_wait_path_frame, cmd_wait_frames, cmd_wait_enemies,         // 64..67
    cmd_wait_enemies, cmd_wait_flag, cmd_wait_route_zombies, cmd_wait_view_clear,    // 68..71
    cmd_set_flag, cmd_model_groups, cmd_model_groups, cmd_spawn_group,               // 72..75
    nullptr,                                                                         // 76
    cmd_area_start, cmd_halt, cmd_next_section,                                      // 77..79
    cmd_resource, cmd_resource, cmd_resource, cmd_resource, cmd_resource,            // 80..84
    cmd_resource, cmd_resource, cmd_resource, cmd_resource, cmd_resource,            // 85..89
    cmd_resource,                                                                    // 90
    cmd_nothing, cmd_nothing,                                                        // 91, 92
    cmd_sound, cmd_sound, cmd_sound,                                                 // 93..95
    cmd_wave, cmd_word_source, cmd_mission_banner, cmd_wait_wave_clean,              // 96..99
    cmd_word_source, cmd_word_source, cmd_onscreen_rule, cmd_targets_clear,          // 100..103
    cmd_word_value_range, cmd_message_panel, cmd_wait_message,                       // 104..106
    cmd_wait_enemies_limit, cmd_camera_command, cmd_camera_command,                  // 107..109
    cmd_wait_path_frame, cmd_wait_path_frame,                                        // 110, 111
    cmd_mark, cmd_return_to_mark, cmd_tutorial_letters, cmd_jump_by_mode,            // 112..115
    cmd_wait_stream,                                                                 // 116
};

// Words from the address to the end of the loaded data of its buffer (0 when it does not resolve).
u32 words_available(u32 address) {
    // Establishes that one word resolves, which the search below relies on as its lower bound.
    if (!event_words_at(address, 1)) return 0;
    u32 lo = 1, hi = event_stage_capacity / 4;   // lo resolves; find the largest count that does
    // Binary search, valid because a range that resolves also resolves when shortened. The
    // midpoint rounds up: with lo 1 and hi 2 it is 2, so either branch ends the loop, while
    // rounding down would give 1 and repeat forever.
    while (lo < hi) {
        const u32 mid = lo + (hi - lo + 1) / 2;
        if (event_words_at(address, mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// The address word of a list at an index, or 0 when the entry does not resolve or ends the list.
// The index-th entry of an area or section list; 0 past its end marker, so an index beyond a
// short list never reads the list that follows it.
u32 list_entry(u32 list, u32 index) {
    // Walks entry by entry instead of indexing directly, because the end marker can only be
    // noticed on the way. An entry stored as 0 is returned as 0 too, so callers cannot tell it
    // from one past the end, and need not.
    if (!event_word_is_address(list)) return 0;
    for (u32 i = 0; i < event_stage_capacity / 4; ++i) {
        const u32* w = event_words_at(list + 4 * i, 1);
        if (!w || *w >= event_groups_end) return 0;
        if (i == index) return *w;
    }
    return 0;
}

// With need_lives false, a player in the playing state counts even with no lives left.
bool player_playing(const player_record& p, bool need_lives) {
    return p.state == player_state_playing && (!need_lives || p.lives > 0);
}

// Modes 3, 8, 9 and 10 ignore lives and autoplay; in the other modes a playing player needs a life
// left, or the scene must be autoplay. One qualifying player of the two is enough.
u32 compute_go() {
    switch (g_game_mode) {
    case 3: case 8: case 9: case 10:
        return player_playing(g_players[0], false) || player_playing(g_players[1], false) ? 1 : 0;
    default:
        return player_playing(g_players[0], true) || player_playing(g_players[1], true) || scene_is_autoplay() ? 1
                                                                                                               : 0;
    }
}

// In the second demo's row a wait for flag 19 is stepped over: the demo has no one to raise it.
void skip_demo_flag_wait() {
    // Moves the pointer by 8 bytes, the opcode word and its flag operand, before the command is
    // fetched, so the wait's handler never sees it.
    if (g_scene != scene_demo_play || g_demo_row != 2) return;
    const u32* w = event_words_at(g_script_ptr, 2);
    if (w && w[0] == 69 && w[1] == 19) g_script_ptr += 8;
}

// The first call only swaps in the real update; the script itself runs from the following call on.
void event_script_first_update(task_header* task) { task->update = [](task_header*) { event_script_run(); }; }

} // namespace

// Leaves the pointer on the failing command and records the same address as halted, which is how a
// later run recognises that nothing has moved it. Address 0 is recorded as 1, since 0 in
// g_script_halted means running.
void script_halt_at(u32 address, const char* why) {
    const bool common = address >= event_common_address && address < event_stage_address;
    const u32 offset = address - (common ? event_common_address : event_stage_address);
    wqTrace("event script halted: stage %u area %u section %d %s offset 0x%X (opcode %u): %s\n", g_stage,
            u32(g_area), s32(g_script_section), common ? "common table" : "stage file", offset, g_script_opcode, why);
    g_script_ptr = address;
    g_script_halted = address ? address : 1;
    g_script_yield = 1;
}

event_step script_halt(const event_command& c, const char* why) {
    script_halt_at(c.address, why);
    return event_step::halt;
}

// Shared protocol of the waits. On first arrival g_script_yield is 0, so the wait is taken even if
// its condition already holds; the run loop then sets the word to 1 and comes back to the same
// command next frame. Only then is the condition tested, so a wait takes at least one frame.
// Clearing the word on success matters: left at 1, it would end the run right after this command
// and make a wait that follows look already reached.
event_step script_wait(bool holds) {
    if (!g_script_yield) return event_step::wait;
    if (!holds) return event_step::wait;
    g_script_yield = 0;
    return event_step::next;
}

// Sizes the command against everything loaded from its address on. out->w is set before the
// measuring, so a refused command still lets the caller report its opcode.
const char* event_command_at(u32 address, event_command* out) {
    *out = { address, nullptr, 0 };
    const u32 available = words_available(address);
    const u32* w = available ? event_words_at(address, available) : nullptr;
    if (!w) return "the script address does not resolve";
    out->w = w;
    const event_measure m = event_command_length(w, available, &out->length);
    return m == event_measure::ok ? nullptr : event_measure_text(m);
}

// The common table holds one address word per stage, so stage 2's area list is named by the word 8
// bytes in. The bound on stage keeps that index inside the table.
u32 event_area_sections(u32 stage, u32 area) {
    if (stage >= event_common_capacity / 4) return 0;
    const u32* entry = event_words_at(event_common_address + 4 * stage, 1);
    return entry ? list_entry(*entry, area) : 0;
}

// Follows three levels: stage to area list, area to section list, section to script. A negative
// section is refused first, because the cast to unsigned would turn it into a huge index.
u32 event_script_address(u32 stage, u32 area, s32 section) {
    if (section < 0) return 0;
    const u32 sections = event_area_sections(stage, area);
    if (!sections) return 0;
    const u32 script = list_entry(sections, u32(section));
    return event_words_at(script, 1) ? script : 0;
}

// The event flags, the mark, the band points and the enemy wait override are not touched here, so
// their values carry over a start unless something else changes them.
void event_script_reset_state() {
    g_route_choice = 0;
    g_event_wait_timer = -1;
    camera_commands_reset();
    g_script_yield = 0;
    g_event_skip_allowed = 0;
    g_event_skip = 0;
    g_zombie_band_counts[0] = 2;
    g_zombie_band_counts[1] = 3;
    g_zombie_band_counts[2] = 4;
    g_script_halted = 0;
    g_stage_end = 0;
}

// Must run before the script address is looked up, since modes 5, 6 and 12 force g_stage to 0.
// Mode 5, for example, starts at stage 0, section 7, whatever stage was set. In the default case
// stage 0 starts at section 0 and marks a pending stage start, while later stages start at section
// 1 without marking one.
s16 event_script_choose_section() {
    if (g_scene == scene_demo_play || g_scene == scene_timeline) return 0;
    switch (g_game_mode) {
    case 2: case 3: case 8: case 9: case 10:
        if (g_area == 0) g_stage_flags |= stage_flag_pending_start;
        return 0;
    case 4: return 0;
    case 5: g_stage = 0; g_stage_flags |= stage_flag_pending_start; return 7;
    case 6: g_stage = 0; g_stage_flags |= stage_flag_pending_start; return 9;
    case 12: g_stage = 0; g_stage_flags |= stage_flag_pending_start; return 11;
    default:
        if (g_stage == 0) {
            g_stage_flags |= stage_flag_pending_start;
            return 0;
        }
        return 1;
    }
}

void event_script_start() {
    task_header* task = task_create(event_script_first_update, sizeof(task_header));
    if (task) task_clear_work(task);
    if (g_scene == scene_demo_play) g_demo_area_seeded = 0;
    stage_word_trace_start();
    g_script_section = event_script_choose_section();
    event_script_reset_state();
    g_script_ptr = event_script_address(g_stage, g_area, g_script_section);
    if (!g_script_ptr) {
        wqTrace("event script: stage %u area %u section %d has no script\n", g_stage, u32(g_area),
                s32(g_script_section));
        // The pointer is 0 here, so each run returns at once until a jump gives it a script.
        g_script_halted = 1;
        g_script_yield = 1;
        // No area start will clear the pending stage start: the stage starts now.
        if (g_stage_flags & stage_flag_pending_start) {
            credit_hud_reset();
            g_stage_flags &= ~stage_flag_pending_start;
        }
        stage_placeholder_start();
    }
}

// Clears the yield word so that a wait at the head of the new script counts as newly reached. A
// handler that jumps must return event_step::jumped, because next or wait would overwrite the new
// pointer. On failure the section has already changed, and the halt sets the yield word, which
// ends the current run.
u32 event_script_jump(s16 section) {
    g_script_section = section;
    g_script_ptr = event_script_address(g_stage, g_area, section);
    g_script_yield = 0;
    if (!g_script_ptr) {
        script_halt_at(0, "a jump to a section that has no script");
        return 0;
    }
    g_script_halted = 0;
    return 1;
}

void event_script_run() {
    // Refreshed ahead of the halt check, so the value stays current even while the script is
    // halted.
    g_script_go = compute_go();
    if (g_script_halted) {
        // A controller's jump moves the pointer away from where the script halted.
        if (g_script_ptr == g_script_halted || g_script_ptr == 0) return;
        g_script_halted = 0;
    }
    // The count starts afresh each run and covers jumps as well, so a loop of jumps without a wait
    // also reaches the budget.
    for (u32 n = 0;; ++n) {
        if (n == event_frame_budget) {
            script_halt_at(g_script_ptr, "ran 10000 commands in one frame without a wait");
            return;
        }
        skip_demo_flag_wait();
        // Taken after the demo skip, which may have moved the pointer. The next and wait steps are
        // computed from this copy, so a pointer written by the handler survives only with jumped.
        const u32 address = g_script_ptr;
        event_command c{};
        const char* refused = event_command_at(address, &c);
        // Set ahead of the refusal check so the halt trace names the offending opcode; when the
        // address does not resolve, the previous opcode stays.
        if (c.w) g_script_opcode = c.w[0];
        if (refused) {
            script_halt_at(address, refused);
            return;
        }
        const event_command_fn command = kCommands[c.w[0]];
        if (!command) {   // the shape table has a length for it but nothing runs it
            script_halt_at(address, "no command");
            return;
        }
        switch (command(c)) {
        // Length counts words and addresses count bytes: a command of 3 words moves the pointer by
        // 12.
        case event_step::next: g_script_ptr = address + 4 * c.length; break;
        case event_step::wait: g_script_yield = 1; g_script_ptr = address; break;
        case event_step::jumped: break;
        case event_step::halt: return;
        }
        // Also ends the frame when a handler sets the yield word itself while returning next or
        // jumped; the pointer has already been updated by then.
        if (g_script_yield) return;
    }
}

void event_set_enemy_wait_limit(s32 count) { g_enemy_wait_override = count; }

// Empties the history of every stage in the table, not just the current one. Writing the end mark
// first in the row is enough, as the bytes behind it are no longer part of the list.
void event_area_history_reset() {
    for (event_area_history& h : g_area_history) {
        h.count = 0;
        h.areas[0] = 0xFF;
    }
}
