// Mini game 17's results: the two-page comparison of two players, and the ranked two pages of
// one player on the game's record of the rankings (with the name entry when ranked).
#include <cstring>

#include "actor_record.h"
#include "book_pages.h"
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
#include "rank_page_cells.h"
#include "rank_screens.h"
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

// With no score block both of these give 0, so the pages can be drawn and totalled without testing
// the pointer themselves.
s32 bonus_of(u32 p) { return g.scores ? g.scores->bonus[p] : 0; }
s32 totals_of(u32 p) { return g.scores ? g.scores->stage_totals[p] : 0; }

// Each cap is the largest number its digit count can hold, so a longer value stops at nines
// instead of losing its leading digits. Stage totals of 12000 therefore read 9999 in this
// four-digit row, while the one-player page gives them five digits.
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

// Returns 1 from the first frame, since nothing on this page is timed; the second page returns 0
// until its banner has run.
u32 pair_page1(actor*, f32) {
    duel_result_heads_draw(-230.0f, 260.0f, -130.0f, 0);
    for (u32 p = 0; p < 2; ++p) draw_records(-230.0f + 260.0f * f32(p), -90.0f, p);
    return 1;
}

u32 pair_page2(actor* c, f32) {
    // The winner is decided on the full totals and only the drawn figures are capped, so two
    // players above 99999 can show the same number and still not be a draw.
    const s32 t0 = minigame17_total(0), t1 = minigame17_total(1);
    for (u32 p = 0; p < 2; ++p) minigame_draw_score_digits(5, -230.0f + 260.0f * f32(p), -90.0f, minigame17_shown(p ? t1 : t0, 99999));
    duel_result_heads_draw(-230.0f, 260.0f, -130.0f, 0);
    duel_result_banner_draw(c->timer, t0 > t1 ? duel_outcome_side0 : t0 < t1 ? duel_outcome_side1 : duel_outcome_draw, 0);
    // The test is for equality so that the cue sounds on the frame the timer reads 32, while the
    // return value stays 1 from that frame on.
    if (c->timer == banner_frames) sound_play_cue(result_cue);
    return c->timer >= banner_frames ? 1 : 0;
}

// The release comes last because the pages read the score block through the global; nothing that
// needs a score may follow it.
void pair_finish(actor*) {
    duel_result_groups_unload();
    res_request_picture_group_unload(minigame17_picture_group);
    res_request_sound_archive_close(19);
    res_wait_all();
    minigame17_release();
}

// One player: the ranked result on the game's list. The first page: the grade table by total,
// the total and its three parts, and the keys missed most.
rank_record& record() {
    // A reference into the user data itself: the insert and the history push in the setup change
    // the stored record in place.
    return *reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + rank_slot * sizeof(rank_record));
}

u32 solo_player() { return g_active_player == 1 ? 1u : 0u; }

// The total is worked out once and kept, so the ranked row, the grade and the printed figure
// agree. The grade must be known before it is pushed to the history.
void solo_setup(ranked_result& r) {
    res_request_picture_group(minigame17_picture_group);
    g.result_total = minigame17_total(solo_player());
    r.list = &record();
    r.row = minigame_rank_insert(*r.list, u32(g.result_total));
    r.grade = minigame_rank_grade(u32(g.result_total), minigame17_grade_thresholds);
    minigame_rank_history_push(*r.list, r.grade);
}

void solo_page1(const ranked_result& r, f32 alpha) {
    constexpr f32 x = 56.0f, value_x = 228.0f, figures_y = 206.0f, step = 24.0f;
    const u32 p = solo_player();
    s32 limits[5];
    for (u32 k = 0; k < 5; ++k) limits[k] = s32(minigame17_grade_thresholds[k]);
    // Grades 0 to 4 pick a row of the table; a grade of 5 or more is passed as -1.
    book_pages_draw_grade_table(limits, r.grade < 5 ? r.grade : -1, book_limit_form::points, x, 62.0f, alpha);
    const struct {
        const char* label;
        s32 value, digits, most;
    } figures[] = {
        { "TOTAL", g.result_total, 5, 99999 },
        { "SCORE", minigame17_record_score(p), 5, 99999 },
        { "BONUS", bonus_of(p), 4, 9999 },
        { "STAGES", totals_of(p), 5, 99999 },
    };
    for (u32 i = 0; i < 4; ++i) {
        const f32 y = figures_y + step * f32(i);
        book_pages_label(figures[i].label, x, y, alpha);
        // Shorter fields start one digit step further right for each digit they lack, so the
        // four-digit BONUS begins one step in and its units stand under those of the five-digit
        // rows.
        rank_cells_number(minigame17_shown(figures[i].value, figures[i].most), figures[i].digits, 0,
                          value_x + f32(rank_digit_step * (5 - figures[i].digits)), y, alpha);
    }
    // The keys missed most on the right page, under the summary.
    book_pages_label("WEAK KEYS", 352.0f, 206.0f, alpha);
    book_pages_draw_weak_keys(typing_top_weak_keys(), u8(g_typing_input_mode), 3, 352.0f, 232.0f, alpha);
}

// The game's sound archive is closed on the way back to the hub.
void solo_teardown() {
    res_request_picture_group_unload(minigame17_picture_group);
    minigame17_release();
}

} // namespace

void minigame17_result_step(task_header* task) {
    g.replace_cues = 0;
    minigame_results_run(as_actor(task), pair_begin, pair_page1, pair_page2, pair_finish);
}

void minigame17_solo_result_step(task_header* task) {
    static const ranked_result_game game = { solo_setup, solo_page1, rank_value_number, solo_teardown };
    g.replace_cues = 0;
    ranked_result_run(as_actor(task), g.result, game);
}

// The chosen step is stored and also run at once, so the change of state costs no frame. Later
// updates go straight to that step, so the mode is read only here.
void minigame17_after_step(task_header* task) {
    task->update = g.mode ? minigame17_result_step : minigame17_solo_result_step;
    task->update(task);
}
