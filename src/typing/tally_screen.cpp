// The stage-clear tally screens.
#include "tally_screen.h"

#include "actor_services.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "layouts.h"
#include "light_faders.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "name_entry.h"
#include "player_records.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_tally.h"
#include "tally_layout_content.h"
#include "typing_records.h"
#include "typing_score.h"
#include "user_data.h"
#include "wq_kernel.h"

// The running sums of the rows shown so far. They are drawn as the total until the reveal sets
// totals_shown, after which the g_tally_totals figures take their place.
u16 g_tally_shown_totals[2] = {};
// The entry waiting to go into the stage list. It must outlive a single update: the ranking check
// fills in its value, and name entry adds the name, frames later, before inserting it.
rank_entry g_tally_rank_record = {};
s32 g_tally_rank_row = -1;

namespace {

// State of the static form, which is driven through tally_begin, tally_step and tally_end. The
// task form keeps its own tally_state in the task's work area, so the two forms share no step
// counters.
tally_state g_static_tally = {};

constexpr f32 tally_depth = 1.0f;
constexpr u32 tally_violence_limit = 2;          // the marks only while violence is below it
constexpr s32 rescue_points = 150;
constexpr u16 shown_total_max = 9999;
constexpr u32 grade_kind_of_row[6] = { 6, 5, 4, 3, 2, 1 };   // rows 4..9: grades E..S

// Game modes 9 and 10 run the tally at once: no row delays, one-frame waits, no rescues, no
// lives, no music.
bool quick_mode() { return g_game_mode == 9 || g_game_mode == 10; }
// A wait of 1 runs out on the next update, because the steps count down before they test. The
// quick modes therefore still pass through each step, one update apiece.
s32 wait_of(s32 frames) { return quick_mode() ? 1 : frames; }
// Either sign of a second player makes it a two-player tally: the stage flag, or an active player
// of 2. clean_up clears the flag, so code that needs this answer has to ask before then.
bool single_player() { return g_two_player_stage == 0 && g_active_player != 2; }
bool skip_pressed() { return (g_pad_pressed & tally_skip_keys) != 0; }
// The quick modes' reveal ends by a key alone (the last step of state 2): the page says which.
bool waits_for_key(const tally_state& s) { return quick_mode() && s.state == 2 && s.step >= 6; }

void picture_groups_request(bool load) {
    // A zero entry means no extra group and is passed over. The list is worked out again from
    // g_game_mode when unloading, so the mode must be the same at clean_up as it was at begin, or
    // the groups released would not be those loaded.
    const u32 groups[3] = { tally_picture_group, g_game_mode == 6 ? 470u : 0u, g_game_mode == 7 ? 466u : 0u };
    for (u32 g : groups) {
        if (!g) continue;
        if (load) res_request_picture_group(g);
        else res_request_picture_group_unload(g);
    }
}

// Undoes what begin set up. It also drops the two-player and lesson marks, so it must come after
// the last step that reads them. The enemy count goes to 0 here, the last of its values 2 (begin),
// 1 (state 4) and 0.
void clean_up() {
    g_stage_flags &= ~0x10u;
    g_event_flags[0xFE] = 1;
    picture_groups_request(false);
    g_enemy_count = 0;
    g_two_player_stage = 0;
    g_tally_lesson = 0;
}

// Clamps before narrowing to u16, so a negative total does not wrap to a large one: -20 gives 0
// and 12345 gives 9999.
u16 capped_total(u32 player) {
    const s32 t = score_stage_total(player);
    return u16(t < 0 ? 0 : t > tally_total_max ? tally_total_max : t);
}

// Common start of both forms. The number of players is settled once here and kept in s->players (0
// or 1 for a lone player, 2 for both), and the later steps mostly go by that instead of the
// globals. Only a lone player's figures are taken with `single` set, which also records the total
// in the stage history.
void begin(tally_state* s, u8 form) {
    *s = tally_state{};
    s->form = form;
    sound_noop_banks_3_to_7();
    g_stage_flags |= 0x10;   // hides the player HUD
    g_stage_phase = 4;
    g_tally_shown_totals[0] = g_tally_shown_totals[1] = 0;
    if (single_player()) {
        // A lone player is 0 or 1; a stray "nobody" (-1) counts as player 0.
        s->players = g_active_player == 1 ? 1 : 0;
        tally_stage_figures(s->players, 1);
    } else {
        s->players = 2;
        tally_stage_figures(0, 0);
        tally_stage_figures(1, 0);
    }
    // The figures keep the totals of the story stages only; every other stage shows its total too.
    for (u32 p = 0; p < 2; ++p)
        if (s->players == 2 || s->players == p) g_tally_totals[p] = capped_total(p);
    s->show_stage_number = g_tally_lesson ? 0 : 1;
    res_wait_all();
    sprite_reset_draw_options();
    // The wait before this lets earlier requests finish, and the one after it holds begin until
    // the tally's own groups are dealt with, ahead of the first drawing step.
    picture_groups_request(true);
    res_wait_all();
    g_enemy_count = 2;   // the stage's enemy-count waits keep waiting while the tally runs
}

// ---------------------------------------------------------------------------------------
// Rows

struct tally_row_value {
    s32 points;
    s32 count;       // -1: the row has no count
};

// Points and count of one row, with row counted from 0. The values are read afresh from the score
// and the records at each call, so nothing is cached between frames. Rows 3..8 map to award kinds
// 6..1: row 3 is kind 6 under label 2907 (grade E), row 8 is kind 1 under label 2912 (grade S).
tally_row_value row_value(u32 row, u32 player) {
    const player_record& r = g_players[player];
    switch (row) {
    case 0: return { score_points_of_kind(player, 0), -1 };
    case 1: {
        // The count is kept per stage, not per player, so both columns of a two-player tally show
        // the same rescues: 3 rescued gives 450 points in each. A stage id outside the table
        // counts as 0.
        const s32 rescued = g_stage < stage_id_count ? g_stage_bonus_count[g_stage] : 0;
        return { rescue_points * rescued, rescued };
    }
    case 2: return { score_accuracy_bonus(player), score_accuracy(player) };
    default: {
        const u32 kind = grade_kind_of_row[row - 3];
        return { score_points_of_kind(player, kind), s32(r.awards[kind]) };
    }
    }
}

// A skipped row still counts in rows_done. The drawing and the running sum must therefore both ask
// here, or the total would include points that no row shows.
bool row_skipped(u32 row) { return row == 1 && quick_mode(); }

// Adds up the shown rows from nothing each time instead of adding the newest one, so repeated
// calls cannot count a row twice. The clamp keeps the sum within u16; the cut to 9999 comes only
// when it is drawn.
void rebuild_rows(const tally_state& s) {
    for (u32 p = 0; p < 2; ++p) {
        if (s.players != 2 && s.players != p) continue;
        s32 sum = 0;
        for (u32 row = 0; row < s.rows_done; ++row)
            if (!row_skipped(row)) sum += row_value(row, p).points;
        g_tally_shown_totals[p] = u16(sum < 0 ? 0 : sum > 0xFFFF ? 0xFFFF : sum);
    }
}

// ---------------------------------------------------------------------------------------
// Drawing

void draw_picture(u32 picture, s32 x, s32 y, f32 scale, f32 alpha) {
    sprite_draw_alpha(picture, f32(x), f32(y), tally_depth, scale, scale, alpha, 0);
}

// value right-aligned at `right`, without leading zeros but at least `min_digits` digits.
void draw_number(u32 value, s32 right, s32 y, f32 scale, f32 alpha, u32 min_digits = 1) {
    const s32 step = s32(f32(tally_digit_width) * scale);
    s32 x = right;
    u32 digits = 0;
    do {
        x -= step;
        draw_picture(picture_tally_digit0 + value % 10, x, y, scale, alpha);
        value /= 10;
        ++digits;
    } while (value != 0 || digits < min_digits);
}

u32 shown_total(u32 value) { return value > shown_total_max ? shown_total_max : value; }

// `p` chooses whose figures are read and `column` where they stand. They differ for a lone player
// 1, who is drawn in column 0 of the one-player layout.
void draw_player_column(const tally_state& s, const tally_layout& l, u32 p, u32 column, f32 alpha) {
    for (u32 row = 0; row < s.rows_done; ++row) {
        if (row_skipped(row)) continue;
        const tally_row_value v = row_value(row, p);
        const s32 y = l.row_y + s32(row) * l.row_step;
        draw_number(u32(v.points < 0 ? 0 : v.points), l.points_right[column], y, 1.0f, alpha);
        if (v.count >= 0) draw_number(u32(v.count), l.count_right[column], y, 1.0f, alpha);
        // Under the last row: every award of the stage.
        if (row == tally_rows - 1) draw_number(g_players[p].awards[0], l.count_right[column], y + l.row_step, 1.0f, alpha);
    }
    const u32 total = s.totals_shown ? g_tally_totals[p] : g_tally_shown_totals[p];
    if (s.rows_done > 0 || s.totals_shown) draw_number(shown_total(total), l.total_right[column], l.total_y, 2.0f, alpha);

    if (g_user_data[user_data_violence] < tally_violence_limit) {
        // The first strip follows the reveal counter during step 0 of state 2 and stays full at 11
        // marks from then on. The second strip needs the second_reveal latch, because enter sets
        // the counter back to 0 for the next state.
        const s32 marks = column == 0 ? (s.state == 2 && s.step == 0 ? s.reveal : s.state >= 2 ? s32(tally_first_reveal_steps) : 0)
                                      : (s.second_reveal ? s32(tally_second_reveal_steps) : s.state == 2 && s.step == 3 ? s.reveal : 0);
        for (s32 i = 0; i < marks; ++i) draw_picture(picture_tally_mark, l.marks[column].x + i * l.mark_step, l.marks[column].y, 1.0f, alpha);
    }
    // The bit goes by player, not by column, to match the result of tally_award_extra_lives.
    if (s.life_marks & (1u << p)) draw_picture(picture_tally_extra_life, l.extra_life[column].x, l.extra_life[column].y, 1.0f, alpha);
}

void draw_tally(const tally_state& s) {
    const f32 alpha = tally_fade(s);
    const bool two = s.players == 2;
    const tally_layout& l = two ? tally_layout_two : tally_layout_one;
    const tally_stage_row stage = tally_stage_row_of(g_stage);

    draw_picture(g_tally_lesson ? u32(picture_tally_heading_lesson) : u32(stage.heading), l.heading.x, l.heading.y, 1.0f, alpha);
    if (s.show_stage_number && stage.shows_number) draw_number(g_stage + 1, l.stage_number.x, l.stage_number.y, 2.0f, alpha);
    if (waits_for_key(s)) draw_picture(picture_tally_key_hint, l.key_hint.x, l.key_hint.y, 1.0f, alpha);
    for (u32 row = 0; row < s.rows_done; ++row) {
        if (row_skipped(row)) continue;
        const u32 label = row == 0 ? u32(picture_tally_label_base)
                        : row == 1 ? u32(stage.rescue_label)
                        : row == 2 ? u32(picture_tally_label_accuracy)
                                   : u32(picture_tally_label_grade_e) + (row - 3);
        draw_picture(label, l.label_x, l.row_y + s32(row) * l.row_step, 1.0f, alpha);
        // The award count under the grade rows is a figure of its own: it gets a label too.
        if (row == tally_rows - 1)
            draw_picture(picture_tally_label_words, l.label_x, l.row_y + s32(tally_rows) * l.row_step, 1.0f, alpha);
    }
    // The running total counts up with the rows: its label stands beside it from the first row.
    if (s.rows_done > 0 || s.totals_shown) draw_picture(picture_tally_label_total, l.total_label.x, l.total_label.y, 1.0f, alpha);
    if (two) {
        draw_picture(picture_tally_player1, l.player_tag[0].x, l.player_tag[0].y, 1.0f, alpha);
        draw_picture(picture_tally_player2, l.player_tag[1].x, l.player_tag[1].y, 1.0f, alpha);
        draw_player_column(s, l, 0, 0, alpha);
        draw_player_column(s, l, 1, 1, alpha);
        return;
    }
    draw_player_column(s, l, s.players, 0, alpha);
    // This also guards the lookup below: g_tally_values has entries for stages 0..6 only.
    if (g_stage >= tally_stage_count) return;   // only the story stages keep figures
    const tally_value& v = g_tally_values[s.players][g_stage];
    if (s.percentile_shown) {
        draw_picture(picture_tally_label_top, l.percentile_label.x, l.percentile_label.y, 1.0f, alpha);
        draw_number(v.percentile, l.percentile_right, l.percentile_label.y, 1.0f, alpha);
        draw_picture(picture_tally_percent, l.percentile_right, l.percentile_label.y, 1.0f, alpha);
    }
    if (s.deviation_shown) {
        // Rounds to the nearest tenth and splits the result into whole and tenth parts. 54.26
        // becomes 543: the 3 is drawn at x 512, the point at 496, and 54 at 464 and 480. The whole
        // part has at least two digits, so 5.0 shows as 05.0.
        const u32 tenths = u32(v.deviation * 10.0f + 0.5f);
        const s32 y = l.deviation_label.y;
        draw_picture(picture_tally_label_deviation, l.deviation_label.x, y, 1.0f, alpha);
        draw_number(tenths % 10, l.deviation_right, y, 1.0f, alpha);
        draw_picture(picture_tally_point, l.deviation_right - 2 * s32(tally_digit_width), y, 1.0f, alpha);
        draw_number(tenths / 10, l.deviation_right - 2 * s32(tally_digit_width), y, 1.0f, alpha, 2);
    }
}

void draw_win_marks(const tally_state& s) {
    if (!s.win_shown) return;
    const tally_layout& l = tally_layout_two;
    const f32 alpha = tally_fade(s);
    // The picture ids of the two results are neighbours, so the 0 or 1 in win_first selects the
    // picture. That is why state_reveal reduces the marks to exactly 0 or 1.
    draw_picture(picture_tally_win_mark0 + s.win_first, l.win_mark[0].x, l.win_mark[0].y, 1.0f, alpha);
    draw_picture(picture_tally_win_mark0 + s.win_second, l.win_mark[1].x, l.win_mark[1].y, 1.0f, alpha);
}

// ---------------------------------------------------------------------------------------
// States

void enter(tally_state* s, u8 state) {
    wqTrace("tally: state %u\n", state);
    s->state = state;
    s->step = 0;
    s->reveal = 0;
    s->counter = 0;
    switch (state) {
    case 1:
        for (u32 i = 0; i < tally_rows; ++i) s->row_delays[i] = quick_mode() ? 0 : tally_row_delays[i];
        break;
    case 2: s->counter = wait_of(tally_reveal_delays[0]); break;
    case 3: s->counter = wait_of(tally_deviation_delays[0]); break;
    case 4: g_enemy_count = 1; break;
    case 6: s->counter = 3; break;
    default: break;
    }
}

// Each update adds one to fade_frames, which tally_fade turns into the alpha. It stays at the full
// value until state_fade_out counts it down again.
void state_fade_in(tally_state* s) {
    if (++s->fade_frames < tally_fade_frames) return;
    s->fade_frames = tally_fade_frames;
    if (!quick_mode()) sound_play_cue(tally_music_cue);
    enter(s, 1);
}

void state_rows(tally_state* s) {
    if (s->rows_done < tally_rows) {
        ++s->counter;
        // The delay is subtracted, not zeroed, and the loop goes on while the next row is due. A
        // delay of 0 thus brings its row in the same update: the eighth and ninth rows appear
        // together at update 330, and in the quick modes all nine appear at once.
        while (s->rows_done < tally_rows && s->counter >= s->row_delays[s->rows_done]) {
            s->counter -= s->row_delays[s->rows_done];
            ++s->rows_done;
        }
        rebuild_rows(*s);
        return;
    }
    rebuild_rows(*s);
    // The frame the last row appears cannot be skipped: the keys count from the next one.
    if (++s->rows_wait == 1) wqTrace("tally: the rows are shown\n");
    const s32 wait = s->players == 2 ? tally_rows_wait_two : tally_rows_wait_one;
    if (skip_pressed() || s->rows_wait >= wait) enter(s, 2);
}

// The reveal: the stage's marks, the totals, the second player's marks, the win marks, the
// extra lives, then the ranking check (two players) or the deviation step (one player).
void state_reveal(tally_state* s) {
    // Every step sets the counter for the one after it, so a step's action runs when its wait has
    // ended. With the first delay of 2, the first mark appears on the second update.
    if (--s->counter > 0) return;
    switch (s->step) {
    case 0:
        // The delay at index n is the wait before mark n + 1. The first eleven delays add up to 21
        // updates; the eleventh mark ends the step.
        if (++s->reveal < s32(tally_first_reveal_steps)) {
            s->counter = wait_of(tally_reveal_delays[s->reveal]);
            return;
        }
        s->step = 1;
        s->counter = wait_of(28);
        return;
    case 1:
        s->totals_shown = 1;
        s->percentile_shown = s->players != 2 && !quick_mode() ? 1 : 0;
        sound_play_cue(tally_cue);
        s->step = 2;
        s->counter = wait_of(30);
        return;
    case 2:
        if (s->players == 2) {
            s->step = 3;
            s->reveal = 0;
            s->counter = wait_of(tally_reveal_delays[0]);
        } else if (s->form == tally_form_task) {
            // A lone player's task form leaves here and never reaches steps 4 and 5. Its extra
            // lives are awarded in state_deviation instead, so each path makes the award just
            // once.
            enter(s, 3);
        } else {
            s->step = 4;
            s->counter = wait_of(40);
        }
        return;
    case 3:
        if (++s->reveal < s32(tally_second_reveal_steps)) {
            s->counter = wait_of(tally_reveal_delays[s->reveal]);
            return;
        }
        s->second_reveal = 1;
        s->step = 4;
        s->counter = wait_of(40);
        return;
    case 4:
        // Both forms decide the marks (the versus-clone statistics take the result from here);
        // only the static tally draws them.
        if (s->players == 2) {
            const tally_win_marks m = tally_decide_win_marks();
            s->win_first = u8(m.first ? 1 : 0);
            s->win_second = u8(m.second ? 1 : 0);
            s->win_shown = 1;
        }
        s->step = 5;
        s->counter = wait_of(100);
        return;
    case 5:
        if (!quick_mode()) s->life_marks |= u8(tally_award_extra_lives(s->players));
        s->step = 6;
        s->counter = wait_of(60);
        return;
    default:
        // Without a key the counter is set to 1, so this same step runs again on the next update.
        // In the other modes the tally goes on as soon as the wait is over.
        if (quick_mode() && !skip_pressed()) {
            s->counter = 1;
            return;
        }
        if (s->players == 2) enter(s, 4);
        else enter(s, 3);
        return;
    }
}

// The task's deviation step; the static tally passes straight on.
void state_deviation(tally_state* s) {
    if (s->form == tally_form_static) {
        enter(s, 4);
        return;
    }
    if (--s->counter > 0) return;
    switch (s->step) {
    case 0:
        if (++s->reveal < s32(tally_deviation_reveal_steps)) {
            s->counter = wait_of(tally_deviation_delays[s->reveal]);
            return;
        }
        s->deviation_shown = 1;
        sound_play_cue(tally_cue);
        s->step = 1;
        s->counter = wait_of(g_tally_lesson ? 120 : 101);
        return;
    case 1:
        if (!quick_mode()) s->life_marks |= u8(tally_award_extra_lives(s->players));
        s->step = 2;
        s->counter = wait_of(60);
        return;
    default:
        enter(s, 4);
        return;
    }
}

// Modes 1, 7, 9, 10 and 11 have no name entry after the tally and add nothing to the stage lists.
bool mode_keeps_stage_lists() {
    const u32 m = g_game_mode;
    return m != 9 && m != 10 && m != 7 && m != 1 && m != 11;
}

void state_ranking_check(tally_state* s) {
    if (s->players != 2 && mode_keeps_stage_lists()) {
        g_tally_rank_record = rank_entry{};
        g_tally_rank_record.value = g_tally_totals[s->players];
        // A negative position means the total does not make the list, and the tally goes on
        // without asking for a name. Otherwise the position is kept for the insert, which happens
        // only once the name is complete.
        const s32 row = rank_find_insert_pos(rank_kind_stage_lists, g_stage, &g_tally_rank_record);
        if (row >= 0) {
            light_params_init(&g_light_state);
            light_params_init(&g_light_state_b);
            g_name_entry_variant = tally_name_entry_variant;
            text_begin_name_entry();
            g_tally_rank_row = row;
            enter(s, 5);
            return;
        }
    }
    enter(s, 6);
}

void state_name_entry(tally_state* s) {
    if (!text_name_entry_step(s->players, u32(g_tally_rank_row))) return;
    // The name has to be in the record before the insert, which is handed the finished entry.
    text_end_name_entry(g_tally_rank_record.name, sizeof(g_tally_rank_record.name));
    rank_insert(rank_kind_stage_lists, g_stage, u32(g_tally_rank_row), &g_tally_rank_record);
    enter(s, 6);
}

void state_fade_out(tally_state* s) {
    if (s->fade_frames > 0) --s->fade_frames;
    if (s->fade_frames > 0) return;
    // Runs for a lone player whether or not a name was entered. It has to happen here, while
    // g_two_player_stage still holds its value.
    if (single_player()) rank_commit_save();
    enter(s, 8);
}

// The task form stands over the stage's scene, whose pale walls swallowed a match's white
// figures: with two players it lays the static tally's panel behind them (a depth behind the
// figures') and, like the static tally, names the winner with the marks.
constexpr f32 tally_backing_depth = tally_depth + 1.0f;
// In the task form with one player there is no one to compare with, so no marks are drawn.
bool names_winner(const tally_state& s) { return s.form == tally_form_static || s.players == 2; }

// One update of either form: the panel first, then the state's work, then the figures over it. The
// panel takes its fade before the state moves on and the figures after, so during a fade they are
// one frame apart.
void step(tally_state* s) {
    // The static tally's panel lies behind its rows too: the menu panel's own depth is in front
    // of everything and would hide them.
    if (s->form == tally_form_static)
        sprite_draw_all_parts_at_depth(picture_menu_panel, menu_panel_layout(tally_panel), tally_fade(*s), tally_backing_depth);
    else if (s->players == 2 && s->state < tally_done_state)
        sprite_draw_all_parts_at_depth(picture_menu_panel, menu_panel_layout(tally_panel), tally_fade(*s), tally_backing_depth);
    switch (s->state) {
    case 0: state_fade_in(s); break;
    case 1: state_rows(s); break;
    case 2: state_reveal(s); break;
    case 3: state_deviation(s); break;
    case 4: state_ranking_check(s); break;
    case 5: state_name_entry(s); break;
    case 6:
        if (--s->counter <= 0) enter(s, 7);
        break;
    case 7: state_fade_out(s); break;
    // The task form spends one more update in state 9 before it is done; the static form ends at
    // once.
    case 8: enter(s, s->form == tally_form_static ? tally_done_state : 9); break;
    case 9: enter(s, tally_done_state); break;
    default: break;
    }
    if (s->state < tally_done_state) draw_tally(*s);
    if (names_winner(*s)) draw_win_marks(*s);
}

} // namespace

f32 tally_fade(const tally_state& s) { return f32(s.fade_frames) / f32(tally_fade_frames); }

// The caller's state word is optional here and in tally_step. Beginning again clears all of the
// static tally's progress.
void tally_begin(s32* tally_state_word) {
    if (tally_state_word) *tally_state_word = 0;
    begin(&g_static_tally, tally_form_static);
}

// The caller steps until the returned state reaches tally_done_state and then calls tally_end.
// Unlike the task form, this one does not clean up by itself.
s32 tally_step(s32* tally_state_word) {
    step(&g_static_tally);
    if (tally_state_word) *tally_state_word = g_static_tally.state;
    return g_static_tally.state;
}

void tally_end() { clean_up(); }

const tally_state& tally_static_state() { return g_static_tally; }

// The sound calls come before the task is made, so they happen even when nullptr is returned. In
// that case begin has not run, and there are no flags or picture groups to undo.
task_header* tally_task_create() {
    sound_noop_banks_3_to_7();
    sound_play_cue(tally_stop_cue);
    task_header* task = task_create(tally_task_update, task_size_with<tally_state>());
    if (!task) return nullptr;
    begin(task_work<tally_state>(task), tally_form_task);
    return task;
}

void tally_task_update(task_header* task) {
    tally_state* s = task_work<tally_state>(task);
    // The done state is noticed on the update after it was entered. The clean-up comes before the
    // task is ended, and the return keeps step from running on a finished tally.
    if (s->state >= tally_done_state) {
        clean_up();
        task_end_current();
        return;
    }
    step(s);
}
