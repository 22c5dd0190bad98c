// The drill menu (object type 0x6d with parameter 0): a ring of six drills, from which Enter
// starts the selected drill in its area or opens the drill rankings, and Esc leaves the mode.
#include "drill_mode.h"

#include <cmath>
#include <cstring>

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "collision_manager.h"
#include "credits.h"
#include "drill_pictures.h"
#include "drill_tables.h"
#include "event_script.h"
#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "model_channels.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "rank_screens.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "spawn_commands.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"

drill_mode_state g_drill = {};

namespace {

constexpr u32 pad_confirm = 0x80008, pad_back = 0x20002;
constexpr u32 cue_music = 0x10000027, cue_confirm = 0x121a9, cue_back = 0x500a9, cue_move = 0xa9;
constexpr u32 menu_picture_groups[] = { drill_picture_group, 430, 434, minigame_picture_group };
constexpr u32 presenter_model_group = 196, presenter_motion_set = 48;
constexpr s16 presenter_kind = 57;
constexpr s32 motion_intro = 835, motion_idle = 837;
// Steps during which the menu is drawn but takes no input: lead_in counts 0..4, so the sixth step
// is the first to read the keys.
constexpr s32 lead_in_frames = 5;
constexpr u32 rank_state_drills = 7;
constexpr u32 anchor_centre = 0xA;
constexpr u32 tint_flag = 0x2000;
constexpr u32 event_flag_back = 0xF6;

actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }

// Maps the ring position to a drill id; a position outside the ring falls back to id 0, so the
// result can index drill_rows.
s32 selected_drill() {
    const s32 p = g_drill.selection;
    return p >= 0 && p < s32(drill_ring_positions) ? s32(drill_ring_ids[p]) : 0;
}

// confirm passes on this cached level rather than looking it up, so it must be refreshed whenever
// the selection changes.
void set_level_word() { g_drill.level_word = drill_level_of(g_drill_levels, selected_drill()); }

void draw_ring() {
    sprite_draw(drill_picture_title, 320.0f, 54.0f, 1.0f, 1.0f, 1.0f, 0, anchor_centre);
    minigame_menu& m = g_drill.ring;
    minigame_ring_animate(m);
    for (u32 k = 0; k < m.count; ++k) {
        const minigame_menu_entry& e = m.list[k];
        // Entries whose shifted x lies beyond -100..740 are skipped; an entry at x 524 lands on
        // 740 and is still drawn.
        if (e.x + 216.0f > 740.0f || e.x + 216.0f < -100.0f) continue;
        // The entry's scale is used as brightness here, while the sprites keep their size. The
        // tint stays in force until it is reset, hence the reset after each entry.
        render_set_tint(e.scale, e.scale, e.scale);
        sprite_draw(minigame_picture_frame, e.x + 216.0f, 90.0f, 100.0f, 1.0f, 1.0f, 0, 0);
        sprite_draw(drill_icon_pictures[u32(e.index) < drill_ids ? e.index : 0], e.x + 192.0f, 131.0f, 90.0f, 1.0f, 1.0f, 0,
                    tint_flag);
        render_reset_tint();
    }
    // 1092 is about 65536 / 60, so sixty frames make one full sine turn. At frame 15 the angle is
    // a quarter turn and the scale peaks near 1.05; at frame 45 it is lowest, near 0.95.
    const f32 pulse = 1.0f + 0.05f * std::sin(2.0f * 3.14159265f * f32((g_frame_count % 60) * 1092) / 65536.0f);
    render_set_tint(1.0f, 1.0f, 0.2f);
    sprite_draw(minigame_picture_pulse, 322.0f, 194.0f, 32.1f, pulse, pulse, 0, tint_flag | anchor_centre);
    render_reset_tint();
    const drill_row& r = drill_rows[selected_drill()];
    sprite_draw(r.caption, f32(r.caption_x), f32(r.caption_y), 2.0f, 1.0f, 1.0f, 0, 0);
    const u32 t = g_frame_count % 60;
    if (t < 45) {
        // The arrows are solid for frames 0..7, then drop to 37/45 at frame 8 and fade to 1/45 at
        // frame 44; for the last 15 frames of the cycle they are not drawn.
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        sprite_draw_alpha(minigame_picture_arrow, 100.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0);
        sprite_draw_alpha(minigame_picture_arrow, 542.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0x17);
    }
}

void release_menu_resources() {
    res_request_picture_group_unload(434);
    res_request_model_group_unload(presenter_model_group);
}

// Replaces drill_menu_step on the same task once the rankings entry is confirmed. The timer,
// zeroed by confirm, serves as a latch so that the screen is loaded once; the step then repeats
// until the page reports that it is done.
void rankings_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    if (a->timer == 0) {
        a->timer = 1;
        rank_screen_load(rank_state_drills, 1);
    }
    if (!rank_page_step(s32(rank_state_drills))) return;
    rank_screen_release(rank_state_drills, 1);
    // confirm had set g_area to the rankings row's area, so it goes back to 0, the menu's area,
    // before the restart.
    g_area = 0;
    g_scene_state = stage_state_restart;
    render_set_sprite_layer(0);
    frame_skip_flip();
    model_free_channels(*a);
    task_end_current();
}

void confirm(actor* a) {
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue_confirm);
    const s32 drill = selected_drill();
    // The area has to be set before the script address is looked up below, which uses it.
    g_area = drill_rows[drill].area;
    g_area_resume = g_area;
    g_spawn_group = s8(g_drill.level_word);
    g_round_mark = 0;
    // Releases the presenter's model group as well, so neither path out of here draws the
    // presenter again.
    release_menu_resources();
    if (drill == drill_rankings_id) {
        a->timer = 0;
        a->task.update = rankings_step;
        return;
    }
    g_drill.drill = drill;
    drill_stage_start();
    // A missing script is traced but does not stop the start: the null pointer stays in
    // g_script_ptr and the menu's task still ends.
    g_script_ptr = event_script_address(g_stage, g_area, g_script_section);
    if (!g_script_ptr) wqTrace("drill menu: stage %u has no area %u\n", g_stage, u32(g_area));
    g_script_yield = 0;
    frame_skip_flip();
    model_free_channels(*a);
    task_end_current();
}

} // namespace

// One frame of the menu: presenter's motion, drawing, then input. A move made at the end of a step
// is noticed at the start of the next, where the differing shown_selection restarts the
// presenter's intro motion; the idle motion follows when that has finished.
void drill_menu_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    drill_mode_state& m = g_drill;
    if (m.selection != m.shown_selection) {
        m.shown_selection = m.selection;
        motion_set(a->model, motion_intro);
    } else if (a->model.motion_id == motion_intro && a->model.motion_finished) {
        motion_play(a->model, motion_idle, 0, 2);
    }
    menu_draw_tiled_background();
    render_set_sprite_layer(8);
    draw_ring();
    // The presenter stands where the hub's does, clear of the ring.
    const f32 place[3] = { -10.0f, -52.0f, -27.0f };
    actor_draw_camera_at(a, place, 0, 0x8000);
    render_set_sprite_layer(0);

    if (m.lead_in < lead_in_frames) {
        if (m.lead_in == 0) sound_play_cue(cue_music);
        ++m.lead_in;
        return;
    }
    // Confirm is tested before back, so it wins when both are pressed in the same frame.
    if (g_pad_pressed & pad_confirm) {
        confirm(a);
        return;
    }
    if (g_pad_pressed & pad_back) {
        sound_play_cue(cue_back);
        credit_clear();
        frame_skip_flip();
        game_request_reset();
        scene_goto(scene_mode_select);
        model_free_channels(*a);
        task_end_current();
        return;
    }
    // The hub's ring keys, one move a press: holding a key does not repeat.
    if (!minigame_ring_input(m.ring, minigame_ring_direction(g_pad_pressed | g_pad_held), minigame_ring_once)) return;
    // The ring holds its own selection; copying it out keeps the choice for the next visit, when
    // the ring is filled again from it.
    m.selection = m.ring.selection;
    sound_play_cue(cue_move);
    set_level_word();
}

void drill_stage_start() {
    // Clears bits 0x08, 0x10 and 0x20 and sets 0x02. The 0x10 is the bit that drill_menu_build
    // raised, so it does not carry over into the drill.
    g_stage_flags = (g_stage_flags & ~0x38u) | 2;
    g_enemy_count = 0;
    game_set_stage_counters();
    // The raise is added to the level as game_set_stage_counters leaves it, so it comes after that
    // call: 4 for one player, 8 for two.
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    g_round_counters[0] = g_round_counters[1] = 0;
    // Any active player other than 1 uses record 0, which keeps the index within the two.
    const u32 p = g_active_player == 1 ? 1 : 0;
    player_record& r = g_players[p];
    r.shots = 0;   // the defeat count and the word before it
    r.prop_shots = 0;
    typing_player_init(p);
    for (u32 k = 0; k < 6; ++k) r.awards[k] = 0;
    r.stray_shot = 0;
    r.hits_taken = 0;
    r.progress = 0;
    sound_select_stage_bank();
    motion_queue_mode_sets();
    // Waits for the motion sets queued just above, so the drill does not start with loads still
    // pending.
    res_wait_all();
    prop_once_flags_reset();
    collide_clear_mesh_sets();
}

// The menu's construction (parameter 0), called by drill_object_create.
void drill_menu_build(actor* a) {
    g_current_actor = a;
    for (u32 g : menu_picture_groups) res_request_picture_group(g);
    res_request_model_group(presenter_model_group);
    res_request_motion_set(presenter_motion_set);
    // The presenter's model and motions must have arrived before model_init below builds from
    // them.
    res_wait_all();
    drill_mode_state& m = g_drill;
    // The selection survives from the last visit; one outside the ring is put back to the first
    // position before the ring and the level are derived from it.
    if (m.selection < 0 || m.selection >= s32(drill_ring_positions)) m.selection = 0;
    // Equal values keep the first step from restarting the intro motion, which is already chosen
    // below.
    m.shown_selection = m.selection;
    m.lead_in = 0;
    minigame_ring_fill(m.ring, drill_ring_ids, drill_ring_positions, m.selection);
    m.weak_key_area = 0;
    set_level_word();
    a->model.model_type = presenter_kind;
    a->model.motion_id = motion_intro;
    model_init(a->model, a->pos, a->parts);
    g_event_flags[event_flag_back] = 0;
    ++g_enemy_count;   // holds area 0's script until the drill's start clears the count
    a->state = 0;
    a->timer = 0;
    g_stage_flags |= 0x10;
    a->task.update = drill_menu_step;
}
