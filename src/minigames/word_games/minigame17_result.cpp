// Mini game 17's results: the two-page comparison of two players, and the ranked two pages of
// one player on the game's record of the rankings (with the name entry when ranked).
#include <cstring>

#include "actor_record.h"
#include "duel_pictures.h"
#include "duel_result_banner.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "minigame17_game.h"
#include "minigame7_rules.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "rank_layout.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "typing_matcher.h"
#include "typing_records.h"
#include "user_data.h"

namespace {

minigame17_game& g = g_minigame17;
constexpr u32 result_cue = 0x716a9;
constexpr s32 banner_frames = 32;
constexpr s32 rank_slot = 8;

actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

s32 bonus_of(u32 p) { return g.scores ? g.scores->bonus[p] : 0; }
s32 totals_of(u32 p) { return g.scores ? g.scores->stage_totals[p] : 0; }

void draw_records(f32 x, f32 y, u32 p) {
    minigame_draw_score_digits(5, x, y, minigame17_shown(minigame17_record_score(p), 99999));
    minigame_draw_score_digits(4, x, y + 30.0f, minigame17_shown(bonus_of(p), 9999));
    minigame_draw_score_digits(4, x, y + 60.0f, minigame17_shown(totals_of(p), 9999));
}

// Two players.
void pair_begin(actor*) {
    duel_result_groups_load();
    res_request_picture_group(minigame17_picture_group);
    res_wait_all();
}

u32 pair_page1(actor*, f32) {
    duel_result_heads_draw(-230.0f, 260.0f, -130.0f, 0);
    for (u32 p = 0; p < 2; ++p) draw_records(-230.0f + 260.0f * f32(p), -90.0f, p);
    return 1;
}

u32 pair_page2(actor* c, f32) {
    const s32 t0 = minigame17_total(0), t1 = minigame17_total(1);
    for (u32 p = 0; p < 2; ++p) minigame_draw_score_digits(5, -230.0f + 260.0f * f32(p), -90.0f, minigame17_shown(p ? t1 : t0, 99999));
    duel_result_heads_draw(-230.0f, 260.0f, -130.0f, 0);
    duel_result_banner_draw(c->timer, t0 > t1 ? duel_outcome_side0 : t0 < t1 ? duel_outcome_side1 : duel_outcome_draw, 0);
    if (c->timer == banner_frames) sound_play_cue(result_cue);
    return c->timer >= banner_frames ? 1 : 0;
}

void pair_finish(actor*) {
    duel_result_groups_unload();
    res_request_picture_group_unload(minigame17_picture_group);
    res_request_sound_archive_close(19);
    res_wait_all();
    minigame17_release();
}

// One player.
rank_record& record() {
    return *reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + rank_slot * sizeof(rank_record));
}

void solo_setup() {
    res_request_picture_group(minigame17_picture_group);
    const u32 p = g_active_player == 1 ? 1u : 0u;
    g.result_total = minigame17_total(p);
    rank_record& r = record();
    g.rank_row = minigame_rank_insert(r, u32(g.result_total));
    g.grade = minigame_rank_grade(u32(g.result_total), minigame17_grade_thresholds);
    minigame_rank_history_push(r, g.grade);
    g.name_state = g.rank_row < rank_record_rows ? 1 : 0;
    g.page = 0.0f;
}

void solo_page1() {
    const u32 p = g_active_player == 1 ? 1u : 0u;
    minigame_draw_score_digits(5, 200.0f, 100.0f, minigame17_shown(g.result_total, 99999));
    minigame_draw_score_digits(1, 200.0f, 130.0f, g.grade + 1);
    for (u32 i = 0; i < 5; ++i) minigame_draw_score_digits(5, 360.0f, 100.0f + 24.0f * f32(i), s32(minigame17_grade_thresholds[i]));
    minigame_draw_score_digits(5, 200.0f, 160.0f, minigame17_shown(minigame17_record_score(p), 99999));
    minigame_draw_score_digits(4, 200.0f, 190.0f, minigame17_shown(bonus_of(p), 9999));
    minigame_draw_score_digits(5, 200.0f, 220.0f, minigame17_shown(totals_of(p), 99999));
    // The five keys missed most, each with its share of their summed counts.
    const typing_weak_key* weak = typing_top_weak_keys();
    u32 sum = 0;
    for (u32 i = 0; weak && i < 5; ++i) sum += weak[i].count;
    for (u32 i = 0; weak && sum && i < 5 && weak[i].count; ++i)
        minigame_draw_score_digits(3, 360.0f, 240.0f + 24.0f * f32(i), s32(weak[i].count * 100u / sum));
}

void solo_page2() {
    const rank_record& r = record();
    for (u32 row = 0; row < rank_record_rows; ++row)
        minigame_draw_score_digits(5, 300.0f, 100.0f + 30.0f * f32(row),
                                   minigame17_shown(s32(u32(r.rows[row].value) & rank_value_mask), 99999));
}

void solo_save() { save_user_data_if_enabled(); }

void solo_teardown() {
    res_request_picture_group_unload(minigame17_picture_group);
    tally_end();
    frame_request_skip_flip();
    res_request_sound_archive_close(19);
    res_wait_all();
    g_event_flags[minigame_flag_back] = 1;
    g_area = 0;
    g_area_resume = 0;
    g_scene_state = 1;
    minigame17_release();
    minigame_hub_leave_task();
}

} // namespace

void minigame17_result_step(task_header* task) {
    g.replace_cues = 0;
    minigame_results_run(as_actor(task), pair_begin, pair_page1, pair_page2, pair_finish);
}

void minigame17_solo_result_step(task_header* task) {
    static const minigame_ranked_result pages = { solo_setup, solo_page1, solo_page2, nullptr, solo_save, solo_teardown };
    g.replace_cues = 0;
    minigame_ranked_result_run(as_actor(task), g.page, g.name_state, pages);
}

void minigame17_after_step(task_header* task) {
    task->update = g.mode ? minigame17_result_step : minigame17_solo_result_step;
    task->update(task);
}
