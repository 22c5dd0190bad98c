// The drill controller (object type 0x6d with parameter 1): from the intro to the play under the
// area's rules, its grade and level, the after-wait, the ranking and the way back to the menu
// or into a practice run on the weakest keys.
#include <algorithm>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "camera_slots.h"
#include "drill_area_rules.h"
#include "drill_grading.h"
#include "drill_mode.h"
#include "drill_pictures.h"
#include "drill_spawners.h"
#include "drill_tables.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "layout_file.h"
#include "light_faders.h"
#include "menu_panels.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "minigame_services.h"
#include "minigame_sheet.h"
#include "model_channels.h"
#include "name_entry.h"
#include "password_board.h"
#include "picture_content.h"
#include "player_records.h"
#include "rank_layout.h"
#include "rank_name_entry.h"
#include "rank_page_cells.h"
#include "resource_queue.h"
#include "save_data.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_grade.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"
#include "typing_services.h"
#include "user_data.h"
#include "vs_result.h"
#include "word_source.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_kernel.h"

void drill_menu_build(actor* a);

namespace {

constexpr u32 pad_confirm = 0x80008, pad_back = 0x20002;
constexpr u32 cue_confirm = 0x121a9, cue_back = 0x500a9;
constexpr u32 cue_ready_voice = 0x20000196, cue_go_voice = 0x20000190;
constexpr u32 cue_result_music = 0x10000025, cue_ranked = 0x36a9;
constexpr u32 cue_open_confirm = 0x536a9, cue_inserted = 0x736a9, cue_edited = 0x936a9, cue_stored = 0x3016a9,
              cue_highlight = 0x3e16a9;
constexpr u32 cue_tick = 0xa00a9, cue_time_up = 0x2000019c;
// The HUD's lives row (picture_group_hud) shows in every drill that a hit ends; only the story
// modes load it with the stage.
constexpr u32 controller_groups[] = { drill_picture_group, minigame_picture_group, picture_group_hud };
constexpr u32 result_picture_group = 481;
constexpr u32 result_model_groups[] = { 238, 240, 244 };
constexpr s32 grade_frame = 5;
constexpr s32 after_frames = 180;
constexpr u32 invulnerable_frames = 300;
constexpr s32 practice_delay = 30;
constexpr u32 hud_flags = 5;
constexpr f32 hud_depth = 0.1f;
constexpr s16 practice_stage_state = stage_state_restart;

actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }
// Any value other than 1 maps to player 0, which keeps the index within the two players.
u32 active() { return g_active_player == 1 ? 1 : 0; }
player_record& record() { return g_players[active()]; }
// The keys belong to the area they were gathered in, so another area plays as an ordinary drill; 0
// means no practice is set.
bool practising() { return g_drill.weak_key_area != 0 && g_drill.weak_key_area == g_area; }

// The clamp keeps the number within three digits: 1200 shows as 999 and negative values as 0.
void draw_digits(s32 value, s32 digits, f32 x, f32 y, f32 alpha = 1.0f) {
    sprite_draw_number(u32(std::clamp(value, 0, 999)), digits, 24, minigame_picture_time_digit0, x, y, hud_depth, 1.0f, 1.0f,
                       alpha, hud_flags);
}

void draw_time(s32 frames, f32 x, f32 y, f32 alpha = 1.0f) { minigame_draw_clock(frames, x, y, hud_depth, alpha); }

// Takes a snapshot of the play for the rules that judge it and for the HUD. shot_taken is not
// filled here; drill_play_step adds it afterwards. Negative lives become 0, as the unsigned field
// would otherwise hold a huge number.
drill_counts counts_of(const actor* a) {
    const player_record& r = record();
    drill_counts c{};
    c.timer = a->timer;
    c.d = drill_defeats(g_area, r);
    for (u32 k = 0; k < 4; ++k) c.awards[k] = r.awards[k];
    c.progress = r.progress;
    c.hit = r.hits_taken != 0;
    c.lives = u32(r.lives < 0 ? 0 : r.lives);
    c.outcome = g_round_outcome;
    return c;
}

// Sends the stage back to the menu by clearing the area and its resume value. It ends the
// controller's task, so callers return right after it and leave the actor alone.
void back_to_menu(actor* a) {
    g_event_flags[minigame_flag_back] = 1;
    g_area = 0;
    g_area_resume = 0;
    g_scene_state = stage_state_restart;
    frame_request_skip_flip();
    model_free_channels(*a);
    task_end_current();
}

// ---- Intro.

void draw_intro() {
    menu_draw_tiled_background();
    const s32 drill = std::clamp(g_drill.drill, 0, s32(drill_ids) - 1);
    const drill_row& r = drill_rows[drill];
    sprite_draw(drill_icon_pictures[drill], 192.0f, 80.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    sprite_draw(r.caption, f32(r.caption_x), 220.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    // The last drill id has no goal table drawn; the other drills show a goal for each of the five
    // grades.
    if (drill < s32(drill_ids) - 1) {
        const drill_goal_row& g = drill_goal_rows[drill];
        // Five rows 22 apart: the grade, then the goal's digits 12 apart with the last at x 415
        // (423 without a unit), its unit at 435 and how it reads at 457. The digits' cells end 4
        // short of the unit: a last "1", drawn at its cell's right, would read as the unit's.
        constexpr f32 scale = 0.5f, step = 12.0f;
        for (u32 grade = 0; grade < 5; ++grade) {
            const f32 y = 299.0f + 22.0f * f32(grade) - 24.0f;   // our sprites hang below their y
            sprite_draw_number(grade, 1, s32(step), minigame_picture_time_digit0, 340.0f, y, hud_depth, scale, scale, 0.7f,
                               hud_flags);
            // Kinds 3 and up have no number to reach: a picture stands in for the digits, and the
            // unit and the reading are skipped.
            if (g.kinds[grade] >= 3) {
                sprite_draw(drill_picture_goal_none, 395.0f, y, hud_depth, 1.0f, 1.0f, 0, hud_flags);
                continue;
            }
            const u32 value = u32(std::clamp<s32>(g.goals[grade], 0, 999));
            const s32 digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
            const f32 last = g.unit >= 3 ? 423.0f : 415.0f;
            // The number is drawn from its first digit, so the start moves left by 12 for each
            // further digit. With a unit, 45 starts at 403 and ends at 415; without one, 120
            // starts at 399 and ends at 423.
            sprite_draw_number(value, digits, s32(step), minigame_picture_time_digit0, last - step * f32(digits - 1), y,
                               hud_depth, scale, scale, 1.0f, hud_flags);
            if (g.unit < 3) sprite_draw(drill_goal_unit_pictures[g.unit], 435.0f, y, hud_depth, 1.0f, 1.0f, 0, hud_flags);
            sprite_draw(drill_goal_kind_pictures[std::min<u32>(g.kinds[grade], 2)], 457.0f, y, hud_depth, 1.0f, 1.0f, 0,
                        hud_flags);
        }
    }
    sprite_draw(drill_picture_intro_hint, 64.0f, 400.0f, 1.0f, 1.0f, 1.0f, 0, 0);
}

// Steps 3 and 4 of the start, shared with weak-key practice.
void begin_countdown(actor* a) {
    player_record& r = record();
    if (r.state == player_state_playing) r.lives = r.lives_shown = 1;
    switch (g_area) {
    // drill_area3_progress expects to start in phase 0, and the rules of areas 3 and 23 both keep
    // their remembered count in g_drill.work.
    case 3: g_drill.work = 0, g_drill.phase = 0; break;
    case 23: g_drill.work = 0; break;
    case 15: case 17: g_drill_wave_counter = 0; break;
    case 25: g_player_damaged = 0, minigame_word_deck_shuffle(); break;
    case 7: res_request_sound_archive(3), res_request_sound_archive(8); break;
    default: break;
    }
    if (g_area == 3) res_load_collision_file(2);
    else if (g_area == 11 || g_area == 13) res_load_collision_file(1);
    minigame_timed_popups_clear();
    g_stage_flags &= ~0x10u;
    g_event_flags[minigame_flag_setup] = 1;
    a->timer = 0;
    // The countdown needs the timer from 0; the progress word is cleared here because the area
    // rules build on its previous value.
    r.progress = 0;
    a->task.update = drill_countdown_step;
}

// Counts a confirmed start of the drill in the user data. The counter is one byte and stops at its
// cap, and a negative offset means the area has none. Practice runs skip the intro and so are not
// counted.
void count_play() {
    const s32 at = drill_play_count_offset(g_area);
    if (at < 0) return;
    u8& n = g_user_data[at];
    if (n < drill_play_count_cap) ++n;
    if (g_area == 3 && n >= 200) password_award(drill_password_area3);
}

// ---- Play.

void end_play(actor* a) {
    drill_mode_state& m = g_drill;
    const player_record& r = record();
    if (g_area == 25) {
        // Penalty seconds not yet given to the clock are added when the thirtieth word is done.
        minigame_popup& p = g_minigame_popups[0];
        // 5 open seconds add 300 frames to the clock, up to the cap. Clearing the popup afterwards
        // keeps them from being added a second time.
        a->timer = std::min(a->timer + 60 * s32(p.seconds), drill_timer_cap);
        p = minigame_popup{};
    }
    // -1 is the undecided value set by the countdown. An outcome set during the play is kept;
    // otherwise area 3 with a hit taken gives 1 and the other cases give 0.
    if (g_round_outcome == -1) g_round_outcome = g_area == 3 && r.hits_taken != 0 ? 1 : 0;
    // Grading happens some frames later in drill_grade_step and reads this copy, so the play's
    // length is fixed here, with the added penalty in it.
    m.play_frames = a->timer;
    g_event_flags[minigame_flag_quit] = 1;
    minigame_round_end(a);
    m.end_timer = 0;
    a->task.update = drill_grade_step;
}

// ---- Ranking and result.

// The name entry's cues of the drills: 0x736a9 for a key that changed the name, 0x936a9 for
// one whose result has bit 0x80.
void take_name_key() {
    drill_mode_state& m = g_drill;
    rank_record* rec = drill_rank_record(m.drill);
    // The row is null when the drill has no record or the play did not reach a row.
    rank_entry* row = rec && m.rank < s32(rank_record_rows) ? &rec->rows[m.rank] : nullptr;
    const u8 result = rank_name_entry_step(m.entry, m.charset, active(), row);
    if (result & 0x2) sound_play_cue(cue_inserted);
    else if (result & 0x80) sound_play_cue(cue_edited);
}


constexpr u32 result_key_step = 10;   // the result takes Enter or Esc from this frame on

// For these areas the value is a frame count and is drawn as a clock; for the others it is a plain
// number of up to three digits.
bool time_valued(u32 area) { return area == 3 || area == 15 || area == 19 || area == 25; }

void draw_results() {
    const drill_mode_state& m = g_drill;
    menu_draw_tiled_background();
    sprite_draw(drill_picture_result, 320.0f, 40.0f, 0.2f, 1.0f, 1.0f, 0, 0xA);
    sprite_draw(drill_icon_pictures[std::clamp(m.drill, 0, 13)], 40.0f, 70.0f, 0.2f, 0.5f, 0.5f, 0, 0);
    if (time_valued(g_area)) draw_time(m.value, 200.0f, 90.0f);
    else draw_digits(m.value, 3, 220.0f, 90.0f);
    sprite_draw(drill_picture_grade, 200.0f, 140.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    draw_digits(m.grade, 1, 330.0f, 140.0f);
    sprite_draw(drill_picture_rank, 400.0f, 140.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    // Ranks are kept from 0 and shown from 1. A play without a rank gets its own picture instead
    // of a digit.
    if (m.rank < s32(rank_record_rows)) draw_digits(m.rank + 1, 1, 500.0f, 140.0f);
    else sprite_draw(drill_picture_not_ranked, 400.0f, 170.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    draw_digits(score_accuracy(active()), 3, 440.0f, 90.0f);
    // The top row's two figures are named under them, above the grade row.
    sprite_draw(time_valued(g_area) ? drill_picture_label_time : drill_picture_label_count, 200.0f, 124.0f, 0.2f, 1.0f,
                1.0f, 0, 0);
    sprite_draw(drill_picture_label_accuracy, 440.0f, 124.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    const bool naming = m.entry != drill_entry_none && m.rank < s32(rank_record_rows);
    if (naming) sprite_draw(drill_picture_name_hint, 64.0f, 420.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    else if (m.entry == drill_entry_none && m.result_step >= result_key_step)
        sprite_draw(drill_picture_key_hint, 64.0f, 420.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    const rank_record* rec = drill_rank_record(m.drill);
    if (!rec) return;
    for (u32 i = 0; i < rank_record_rows; ++i) {
        const f32 y = 210.0f + 40.0f * f32(i);
        const f32 alpha = s32(i) == m.rank ? 1.0f : 0.8f;
        draw_digits(s32(i + 1), 1, 60.0f, y, alpha);
        // The stored value shares its word with other bits; without the mask they would show up in
        // the number. A masked 0 draws no value.
        const s32 v = rec->rows[i].value & s32(rank_value_mask);
        if (v > 0) {
            if (time_valued(g_area)) draw_time(v, 330.0f, y, alpha);
            else draw_digits(v, 3, 400.0f, y, alpha);
        }
        // While the name is being typed, the player's row shows the input line and not the name in
        // the record.
        if (naming && s32(i) == m.rank) rank_cells_text(g_name_input_line.text, s32(drill_name_chars), 120.0f, y + 4.0f, alpha);
        else rank_cells_name(rec->rows[i].name, 120.0f, y + 4.0f, alpha);
    }
}

// Puts the play into the drill's ranking and prepares the result screen. It needs m.value and
// m.grade from drill_grade_step, so a practice run, which is not graded, must not come here.
void enter_ranking(actor* a) {
    drill_mode_state& m = g_drill;
    // This stays in place when the drill has no record, and the name entry below is then skipped.
    m.rank = drill_not_ranked;
    if (rank_record* rec = drill_rank_record(m.drill)) m.rank = drill_rank_play(*rec, g_area, g_round_outcome, m.value, m.grade);
    g_round_mark = 1;
    kana_input_reset(&g_name_input_line);
    // The reset comes before these fields, so that the kind and charset set here are the ones in
    // force for the typing.
    g_name_input_line.kind = g_typing_input_mode != 'A' ? 1 : 0;
    g_name_input_line.charset = 0;
    m.charset = 0;
    m.entry = m.rank < s32(rank_record_rows) ? drill_entry_typing : drill_entry_none;
    m.result_step = 0;
    text_load_font();
    layout_tables_load();
    sound_play_cue(cue_ranked);
    a->task.update = drill_result_step;
}

// Gathers up to five weak keys for practice and marks the current area, which makes practising()
// true when the drill is created again. A null key list leaves the keys empty, yet the area is
// still marked.
void weak_key_setup() {
    drill_mode_state& m = g_drill;
    std::memset(m.weak_keys, 0, sizeof m.weak_keys);
    const typing_weak_key* keys = typing_top_weak_keys();
    u32 n = 0;
    for (u32 k = 0; k < 5 && keys && n < 5; ++k) {
        // Entries with a count of 0 are passed over, so fewer than five keys can come out; the
        // zero fill above then ends the text after the last one.
        if (keys[k].count == 0) continue;
        if (g_typing_input_mode == 'A') {
            // The index is used as the character itself here, so 0, which would end the text
            // early, and values outside ASCII are dropped.
            if (keys[k].index > 0 && keys[k].index < 128) m.weak_keys[n++] = char(keys[k].index);
        } else {
            char buffer[4] = {};
            const char* end = kana_key_chars(keys[k].index, buffer);
            // A kana index is turned into the characters that type it, and the first of them is
            // the key to practise. Nothing is added when no characters come back.
            if (end > buffer && n < 5) m.weak_keys[n++] = buffer[0];
        }
    }
    m.weak_key_area = g_area;
}

} // namespace

// ---- States.

void drill_intro_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    draw_intro();
    // Tested before confirm, so back wins when both are pressed on the same frame.
    if (g_pad_pressed & pad_back) {
        sound_play_cue(sound_cue_stop_all);
        sound_play_cue(cue_back);
        g_stage = drill_stage;
        res_load_stage_events();
        g_area = 0;
        g_area_resume = 0;
        g_script_section = 0;
        g_scene_state = stage_state_restart;
        frame_request_skip_flip();
        model_free_channels(*a);
        task_end_current();
        return;
    }
    if (!(g_pad_pressed & pad_confirm)) return;
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue_confirm);
    // Counted here and not in begin_countdown, which practice shares.
    count_play();
    begin_countdown(a);
}

void drill_countdown_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // The first call sees 1. The ready voice comes at 10 and its pictures from 11 to 89, the go
    // voice at 100 and its pictures from 101 until the countdown ends.
    const s32 t = ++a->timer;
    if (t == 10) sound_play_cue(cue_ready_voice);
    else if (t > 10 && t <= 89) minigame_sheet_draw_range(minigame_sheet_countdown, 0, 5);
    else if (t == 100) sound_play_cue(cue_go_voice);
    else if (t > 100 && t < s32(drill_countdown_frames)) minigame_sheet_draw_range(minigame_sheet_countdown, 6, 9);
    if (t < s32(drill_countdown_frames)) return;
    // The same timer now becomes the clock of the play, so it has to start again from 0.
    a->timer = 0;
    g_stage_flags &= ~0x10u;
    game_set_stage_counters();
    // One player raises the level by 4, two players by 8.
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    g_round_outcome = -1;
    g_defeat_count = 0;
    g_event_flags[minigame_flag_started] = 1;
    task->update = drill_play_step;
}

// One frame of play, where the order matters: the clock and the caps come first, then the area
// rules, then the snapshot that the level, the HUD and the end test share. The snapshot therefore
// holds the progress the rules have just written.
void drill_play_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    player_record& r = record();
    if (a->timer < drill_timer_cap) ++a->timer;
    // The counters are capped before the rules and the snapshot read them, so neither works with a
    // number above the cap.
    r.awards[0] = u16(std::min<u32>(r.awards[0], drill_count_cap));
    r.prop_shots = u16(std::min<u32>(r.prop_shots, drill_count_cap));
    r.progress = std::min<u32>(r.progress, drill_count_cap);
    if (g_area == 25) minigame_time_penalty_popup(a);
    drill_area_rules_step(g_area);
    drill_counts c = counts_of(a);
    c.shot_taken = drill_take_shot(g_area);
    shot_markers_draw(g_area == 15 ? 48.0f : 0.0f);
    drill_set_target_flags(g_area);
    if (g_area == 21) drill_draw_countdowns();
    const s16 level = drill_typing_level(g_area, c);
    // A negative level means that the area leaves the current one alone.
    if (level >= 0) g_typing_level = level;
    if (g_hud_display) {
        const drill_hud h = drill_hud_of(g_area, c);
        // Slots with a negative kind are empty.
        for (const drill_hud_value& v : h.v)
            if (v.kind >= 0) minigame_draw_result_value(u32(v.kind), v.value);
    }
    // The quit flag ends the play whatever the area's rule says, and the rule is then not asked.
    const bool ends = g_event_flags[minigame_flag_quit] || drill_play_ends(g_area, c);
    // A playing player keeps one life: a hit ends the drills that end on one, and no drill
    // ends in a game over. Read after the rule, so that area 15 sees its life item.
    if (r.state == player_state_playing) r.lives = r.lives_shown = 1;
    if (ends) end_play(a);
}

void drill_grade_step(task_header* task) {
    actor* a = as_actor(task);
    drill_mode_state& m = g_drill;
    g_current_actor = a;
    // The first four calls return here and the fifth grades the play.
    if (++m.end_timer < grade_frame) return;
    m.end_timer = 0;
    // Area 3 uses this field for its own phases during the play; drill_after_step reuses it and
    // has to find 0.
    m.phase = 0;
    g_minigame_controller.end_timer = 0;
    g_stage_flags |= 0x10;
    sound_play_cue(cue_result_music);
    // Practice leaves the value, grade, rank and levels of the drill as they were.
    if (!practising()) {
        const player_record& r = record();
        drill_play p{};
        p.d = drill_defeats(g_area, r);
        p.play_frames = m.play_frames;
        p.outcome = g_round_outcome;
        for (u32 k = 0; k < 4; ++k) p.awards[k] = r.awards[k];
        const drill_result res = drill_grade(g_area, p);
        m.value = res.value;
        m.grade = res.grade;
        m.rank = drill_not_ranked;
        if (g_game_mode == 3) {
            if (drill_level_update(g_drill_levels, u32(m.drill), m.grade)) password_award(drill_password_area3);
            // The levels live in g_drill_levels during the game; the user data gets its copy here
            // so that a later save contains them.
            std::memcpy(g_user_data + user_data_option_block_a, g_drill_levels, drill_level_count);
        }
    }
    g_event_flags[minigame_flag_ended] = 1;
    task->update = drill_after_step;
}

// Holds the finish picture in two phases. Phase 0 keeps the enemies calm until
// minigame_flag_may_go_on is set; phase 1 then waits and goes on to the ranking, or to the menu
// after practice.
void drill_after_step(task_header* task) {
    actor* a = as_actor(task);
    drill_mode_state& m = g_drill;
    minigame_controller& c = g_minigame_controller;
    g_current_actor = a;
    ++m.end_timer;
    c.end_timer = m.end_timer;
    sprite_draw(drill_picture_finish, 320.0f, 210.0f, 0.1f, 1.0f, 1.0f, 0, 0xA);
    if (g_area == 13) drill_area13_after_step();
    if (m.phase == 0) {
        // Every area's enemies calm down: ours keep walking at the player, and the after-wait
        // must not end in a game over.
        target_word_timer_set(2);
        // Set again on each frame of this phase, so it cannot run out however long the flag takes.
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = invulnerable_frames;
        minigame_calm_targets(a);
        if (!g_event_flags[minigame_flag_may_go_on]) return;
        m.phase = 1;
        // Restarted so that the wait below is measured from the flag and not from the end of the
        // play.
        m.end_timer = 0;
        g_stage_flags |= 0x20;
        // What is loaded here is for the result screen, which practice does not show.
        if (!practising()) {
            res_request_picture_group(result_picture_group);
            for (u32 g : result_model_groups) res_request_model_group(g);
            res_wait_all();
        }
        return;
    }
    // Counts up to 180 stay here, so the move comes on the 181st frame after the flag.
    if (m.end_timer <= after_frames) return;
    frame_request_skip_flip();
    g_stage_phase = 7;
    if (practising()) {
        // With the area cleared practising() is false, so the next visit to this drill has its
        // intro, grade and ranking again.
        m.weak_key_area = 0;
        word_filter_add_keys(0, "");
        back_to_menu(a);
        return;
    }
    camera_reset_all();
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_light1();
    light_apply_scene_light0();
    enter_ranking(a);
}

void drill_result_step(task_header* task) {
    actor* a = as_actor(task);
    drill_mode_state& m = g_drill;
    g_current_actor = a;
    ++m.result_step;
    draw_results();
    // The name entry takes the keys first, so an Enter or Escape meant for the name cannot leave
    // the screen as well.
    if (m.entry != drill_entry_none) {
        take_name_key();
        return;
    }
    if (!(g_pad_pressed & (pad_confirm | pad_back)) || m.result_step < result_key_step) return;
    sound_play_cue(cue_confirm);
    // Saved on leaving, after the name entry is over, so that the new ranking row goes out with
    // its name.
    typing_spelling_prefs_save();
    save_user_data_if_enabled();
    // State 0 first shows the awarded password, state 1 goes straight to the question. The award
    // may come from the play count or from the levels.
    m.follow_state = password_is_awarded(drill_password_area3) ? 0 : 1;
    if (m.follow_state == 0) password_sprites_load();
    else sound_play_cue(cue_open_confirm);
    m.follow_choice = 0;
    m.follow_timer = 0;
    task->update = drill_followup_step;
}

// Runs three states: 0 shows the password, 1 asks between practice and menu, and 2 waits briefly
// before practice starts. Each way out of states 1 and 2 ends the task or changes the state, so
// the question is answered once.
void drill_followup_step(task_header* task) {
    actor* a = as_actor(task);
    drill_mode_state& m = g_drill;
    g_current_actor = a;
    menu_draw_tiled_background();
    if (m.follow_state == 0) {
        if (!password_draw_awarded(u32(drill_password_area3))) return;
        password_sprites_release();
        sound_play_cue(cue_open_confirm);
        // The return ends this frame, so the key that closed the password does not also answer the
        // question.
        m.follow_state = 1;
        return;
    }
    if (m.follow_state == 2) {
        // Practice starts on the 30th frame after the answer.
        if (++m.follow_timer < practice_delay) return;
        weak_key_setup();
        drill_stage_start();
        g_event_flags[minigame_flag_back] = 1;
        // Keeping the area here brings the stage back to the same drill, where back_to_menu clears
        // both values to reach the menu.
        g_area_resume = g_area;
        g_scene_state = practice_stage_state;
        frame_request_skip_flip();
        model_free_channels(*a);
        task_end_current();
        return;
    }
    sprite_draw(drill_picture_question, 64.0f, 150.0f, 0.2f, 1.0f, 1.0f, 0, 0);
    sprite_draw_alpha(drill_picture_answer_practice, 192.0f, 240.0f, 0.2f, 1.0f, 1.0f, m.follow_choice == 0 ? 1.0f : 0.4f, 0);
    sprite_draw_alpha(drill_picture_answer_menu, 192.0f, 290.0f, 0.2f, 1.0f, 1.0f, m.follow_choice == 1 ? 1.0f : 0.4f, 0);
    const u8 key = key_get_pressed(active());
    if (key == key_code_up || key == key_code_down) {
        // Up picks practice (0) and down picks the menu (1); there is no wrap, and pressing toward
        // the answer already lit makes no sound.
        const u32 to = key == key_code_up ? 0 : 1;
        if (to != m.follow_choice) sound_play_cue(cue_highlight);
        m.follow_choice = to;
        return;
    }
    // Escape means the menu even while practice is lit.
    const bool escape = key == key_code_escape;
    if (key != key_code_enter && !escape) return;
    sound_play_cue(escape ? cue_back : cue_stored);
    if (!escape && m.follow_choice == 0) {
        m.follow_state = 2;
        m.follow_timer = 0;
        return;
    }
    back_to_menu(a);
}

// ---- The object.

void drill_object_create(task_header* task) {
    actor* a = as_actor(task);
    // The controller is not something to be shot at, so it gives up its target slot and its index
    // is marked as none.
    target_slot_remove(a);
    a->target_index = -1;
    a->focus_index = 255;
    // Parameter 0 builds the drill menu, 1 starts a drill, and others end the object with a trace.
    if (a->spawn_param == 0) {
        drill_menu_build(a);
        return;
    }
    if (a->spawn_param != 1) {
        wqTrace("drill object: parameter %u is neither the menu nor a drill\n", u32(a->spawn_param));
        task_end_current();
        return;
    }
    g_current_actor = a;
    minigame_controller_read_continuation(a, "drill");
    const s32 drill = drill_id_of_area(g_area);
    if (drill < 0) {
        wqTrace("drill object: area %u plays no drill\n", u32(g_area));
        task_end_current();
        return;
    }
    g_drill.drill = drill;
    shot_markers_clear();
    drill_countdowns_clear();
    for (u32 g : controller_groups) res_request_picture_group(g);
    res_wait_all();
    stage_reset_player_records();
    stage_round_flags_clear();
    g_camera_override = 0;   // as a new mini-game round: the last round's hold lifted
    // The filter goes in before the play starts, so the practice words are chosen with the weak
    // keys in force.
    if (practising()) word_filter_add_keys(1, g_drill.weak_keys);
    g_stage_flags |= 0x10;
    input_reset_aim_points();
    a->timer = 0;
    // Practice goes straight to the countdown, without the intro and its play count.
    if (practising()) begin_countdown(a);
    else task->update = drill_intro_step;
}

// The records lie one after another in the user data, so a returned pointer edits the data that
// gets saved. Ids outside the table give null, which callers must check.
rank_record* drill_rank_record(s32 drill) {
    if (drill < 0 || drill >= s32(rank_drill_record_count)) return nullptr;
    return reinterpret_cast<rank_record*>(g_user_data + rank_drills_offset) + drill;
}

// Returns the row the play took, while the history and the play count are updated even when it
// took none.
s32 drill_rank_play(rank_record& record, u32 area, s32 outcome, s32 value, s32 grade) {
    const s32 row = drill_rank_insert(record, area, outcome, value);
    // Moves the grades one place on and drops the oldest: 3, 1, 4 with a new 2 begins 2, 3, 1. The
    // two ranges overlap, which memmove allows and memcpy does not.
    std::memmove(&record.history[1], &record.history[0], rank_history_size - 1);
    record.history[0] = u8(std::clamp(grade, 0, 4));
    // Stops at the maximum instead of wrapping back to 0.
    if (record.plays < rank_plays_max) ++record.plays;
    return row;
}

// ---- The HUD.

void minigame_draw_result_value(u32 kind, s32 value) {
    if (!g_hud_display) return;
    switch (kind) {
    case 0: draw_time(value, 220.0f, 16.0f); break;
    case 1: case 2: draw_digits(value, 3, 268.0f, 16.0f); break;
    case 4:
        sprite_draw(minigame_picture_count_left, 232.0f, 80.0f, hud_depth, 1.0f, 1.0f, 0, hud_flags);
        sprite_draw(minigame_picture_count_unit, 358.0f, 80.0f, hud_depth, 1.0f, 1.0f, 0, hud_flags);
        draw_digits(value, 3, 278.0f, 80.0f);
        break;
    case 6: {
        const s32 s = drill_seconds_left(value);
        // The cues sound on exact values, so the caller has to pass a count that goes down frame
        // by frame: 180, 120 and 60 are three, two and one seconds left. With the HUD off the
        // function has already returned and they stay silent.
        if (value == 180 || value == 120 || value == 60) sound_play_cue(cue_tick);
        else if (value == 0) sound_play_cue(cue_time_up);
        sprite_draw(minigame_picture_count_left, 232.0f, 80.0f, hud_depth, 1.0f, 1.0f, 0, hud_flags);
        draw_digits(s, 3, 278.0f, 80.0f);
        break;
    }
    default: break;   // kinds 3 and 5 draw nothing
    }
}

void minigame_draw_time_value(s32 frames) { minigame_draw_result_value(0, frames); }
