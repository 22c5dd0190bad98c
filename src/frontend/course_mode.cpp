// The course object (type 0x70): the carousel, the run of a course and its results.
#include "course_mode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "course_pictures.h"
#include "course_rules.h"
#include "drill_mode.h"
#include "drill_pictures.h"
#include "credits.h"
#include "event_script.h"
#include "event_tables.h"
#include "script_words.h"
#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "layout_file.h"
#include "light_faders.h"
#include "menu_panels.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "minigame_sheet.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "panel_layout.h"
#include "name_entry.h"
#include "player_records.h"
#include "rank_draw.h"
#include "rank_layout.h"
#include "rank_name_entry.h"
#include "rank_page_cells.h"
#include "rank_screen_pictures.h"
#include "rank_sheets.h"
#include "render_states.h"
#include "resource_queue.h"
#include "save_data.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "spawn_commands.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "sprites.h"
#include "stage_bonus.h"
#include "stage_play.h"
#include "stage_services.h"
#include "street_line.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_grade.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"
#include "typing_services.h"
#include "user_data.h"
#include "vs_boss_pictures.h"
#include "vs_result.h"
#include "word_source.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_kernel.h"

// The one state behind the carousel, the run and the result. The steps hand over through it, and
// m.step is reused by each of them, so a step that passes control on must leave step at the value
// the next one starts from.
course_mode_state g_course_mode = {};
// Cleared when the intro is confirmed and filled word by word through course_record_word_stats,
// which accepts words of area 1 only; for the other courses it stays zero.
course_statistics g_course_stats = {};

namespace {

// Each mask holds two bits sixteen places apart, and since the tests use a plain AND, either bit
// is enough.
constexpr u32 pad_confirm = 0x80008, pad_back = 0x20002, pad_right = 0x800080, pad_left = 0x400040;
constexpr u32 cue_music = 0x10000027, cue_confirm = 0x121a9, cue_back = 0x500a9, cue_turn = 0xa9;
constexpr u32 cue_ready_voice = 0x20000196, cue_go_voice = 0x20000190, cue_result_music = 0x10000025;
constexpr u32 cue_shown = 0x36a9, cue_inserted = 0x736a9, cue_edited = 0x936a9, cue_page_first = 0x136a9,
              cue_page_later = 0x236a9, cue_leave = 0x336a9;
constexpr u32 select_groups[] = { course_picture_group, 430, 434, minigame_picture_group };
constexpr u32 presenter_model_group = 196, presenter_motion_set = 48;
constexpr s16 presenter_kind = 57;
constexpr s32 motion_intro = 835, motion_idle = 837;
// Must agree with the carousel's slide of 21 pixels a frame: 10 x 21 = 210, the distance between
// two courses.
constexpr s32 turn_frames = 10;
constexpr s32 countdown_frames = 160;
// One frame short of an hour at 60 frames a second: 60 x 3600 - 1.
constexpr s32 timer_cap = 215999;
constexpr u32 counter_cap = 999;
constexpr s32 page_frames = 60;
constexpr s32 clear_frames = 180;
constexpr u32 run_picture_groups[] = { course_picture_group, minigame_picture_group, picture_group_hud, 481,
                                       drill_picture_group };
// The list repeats by hand what course_intro_draw uses. A picture added there must be added here
// too, or a missing group goes unnoticed by the build.
static_assert(picture_groups_hold(run_picture_groups,
                                  { course_intro_pictures[0][0], course_intro_pictures[0][1], course_intro_pictures[0][2],
                                    course_intro_pictures[1][0], course_intro_pictures[1][1], course_intro_pictures[1][2],
                                    course_intro_pictures[2][0], course_intro_pictures[2][1], course_intro_pictures[2][2],
                                    course_name_pictures[0], course_name_pictures[1], course_name_pictures[2],
                                    course_picture_name_frame, course_picture_limits_frame, course_picture_intro_frame,
                                    course_picture_intro_hint, drill_goal_kind_pictures[1], drill_goal_kind_pictures[2] }),
              "the intro draws a picture of a group it does not load");
// The ranking's digits and marks, the rankings' course pictures and headers, the name line's
// cursor (the VS results'), and the courses' own and the mini games' pictures.
constexpr u32 result_picture_groups[] = { 481, picture_rank_screen_group_number, vs_result_picture_group,
                                          course_picture_group, minigame_picture_group };
static_assert(picture_groups_hold(result_picture_groups,
                                  { course_result_pictures[0], course_result_pictures[1], course_result_pictures[2],
                                    course_result_headers[0], course_result_headers[1], course_result_headers[2],
                                    course_stamp_pictures[0], course_stamp_pictures[1], course_stamp_pictures[2],
                                    course_stamp_pictures[3], course_stamp_pictures[4], vs_picture_result_typing }),
              "the result screen draws a picture of a group it does not load");
// 240 is text_glyph_model_group, the group of the glyph models.
constexpr u32 result_model_groups[] = { 238, 240, 244 };
constexpr u32 invulnerable_frames = 300;
constexpr u32 anchor_centre = 0xA, tint_flag = 0x2000;
constexpr u32 opcode_wait_frames = 66;
constexpr u32 course1_item_bits = 0x10c;
// Course 1's word source by the player's first award counter, in tenths.
constexpr u8 course1_sources[50] = { 95, 95, 95, 95, 95, 95, 95, 95, 95, 95, 100, 100, 100, 100, 100, 105, 105,
                                     105, 105, 85, 85, 85, 85, 85, 95, 95, 95, 95, 95, 100, 100, 100, 100, 100,
                                     105, 105, 105, 105, 110, 85, 85, 85, 85, 85, 120, 90, 90, 90, 90, 90 };

// Works because the task header is the actor's first member; the header must stay at offset zero.
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }
// Any value but 1 counts as player 0, so the result is always a valid index for the first two
// player records.
u32 active() { return g_active_player == 1 ? 1 : 0; }
player_record& record() { return g_players[active()]; }
u8* best_grades() { return g_drill_levels; }   // the first three level bytes are the courses' best grades
// Course 2's targets defeated: the words the player finished, one award each, as the goal
// courses count theirs. The prop-shot count is no measure here: every correct key's shot that
// strikes a zombie's body part adds to it, so a word of six letters would count six.
s32 course_targets_defeated(const player_record& r) { return r.awards[0]; }


// Model channels are given back while the actor still exists, then the task ends. Callers return
// straight after this and do not touch the actor again.
void end_object(actor* a) {
    frame_skip_flip();
    model_free_channels(*a);
    task_end_current();
}

} // namespace

// ---- The carousel.

void course_select_draw(actor*) {
    course_mode_state& m = g_course_mode;
    sprite_draw(course_picture_title, 320.0f, 54.0f, 1.0f, 1.0f, 1.0f, 0, anchor_centre);
    // The selection changes at once and the picture catches up. Turning right from course 0 to 1
    // puts course 1 at x 0, and the slide of 10 x 21 = 210 draws it where it stood before, then
    // shrinks to 0.
    const f32 slide = f32(m.turn_direction * m.turn_frames) * 21.0f;
    for (s32 k = 0; k < s32(course_count); ++k) {
        f32 x = f32(k - m.selection) * 210.0f;
        if (x < -420.0f) x += 630.0f;
        if (x > 210.0f) x -= 630.0f;
        x += slide;
        // The chosen course brightens from 0.3, the level of the others, to 1.0 as the turn counts
        // down from 10 to 0.
        const f32 bright = k == m.selection ? 1.0f - 0.07f * f32(m.turn_frames) : 0.3f;
        // The ring repeats every 630 pixels, three courses of 210. With course 2 selected, course
        // 0 sits at -420, off to the left, and its copy at +210 is the one seen as the right
        // neighbour. Copies outside the screen are skipped.
        for (f32 copy : { x, x - 630.0f, x + 630.0f }) {
            if (copy + 216.0f > 740.0f || copy + 216.0f < -100.0f) continue;
            render_set_tint(bright, bright, bright);
            sprite_draw(minigame_picture_frame, copy + 216.0f, 90.0f, 100.0f, 1.0f, 1.0f, 0, 0);
            sprite_draw(course_name_pictures[k], copy + 192.0f, 131.0f, 90.0f, 1.0f, 1.0f, 0, tint_flag);
            render_reset_tint();
        }
    }
    // 60 x 1092 = 65520, almost a full turn of 65536, so the sine closes about once every 60
    // frames and the scale swings between 0.95 and 1.05.
    const f32 pulse = 1.0f + 0.05f * std::sin(2.0f * 3.14159265f * f32((g_frame_count % 60) * 1092) / 65536.0f);
    render_set_tint(1.0f, 1.0f, 0.2f);
    sprite_draw(minigame_picture_pulse, 322.0f, 194.0f, 32.1f, pulse, pulse, 0, tint_flag | anchor_centre);
    render_reset_tint();
    sprite_draw(course_description_pictures[m.selection], 64.0f, 372.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    // The arrows show for 45 of every 60 frames: full for the first 8, then from 37/45 down to
    // 1/45, then gone.
    const u32 t = g_frame_count % 60;
    if (t < 45) {
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        sprite_draw_alpha(minigame_picture_arrow, 100.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0);
        sprite_draw_alpha(minigame_picture_arrow, 542.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0x17);
    }
}

namespace {

void select_build(actor* a) {
    course_mode_state& m = g_course_mode;
    for (u32 g : select_groups) res_request_picture_group(g);
    res_request_model_group(presenter_model_group);
    res_request_motion_set(presenter_motion_set);
    // model_init below uses the presenter's model and motions, so the requests have to be finished
    // first.
    res_wait_all();
    // m.selected survives from the last confirmed course, so the carousel comes back on it; the
    // clamp keeps a stray value from indexing past the picture tables.
    m.selection = std::clamp(m.selected, 0, s32(course_count) - 1);
    m.shown_selection = m.selection;
    m.level_value = 0;
    // Zero makes the first course_select_step start the music and begin the short wait before
    // confirm and back are accepted.
    m.entry_counter = 0;
    m.turn_frames = 0;
    m.info_shown = 0;
    m.info_frames = 0;
    a->model.model_type = presenter_kind;
    a->model.motion_id = motion_intro;
    model_init(a->model, a->pos, a->parts);
    g_stage_flags |= 0x10;
    ++g_enemy_count;   // holds area 0's script until a course starts
    a->task.update = course_select_step;
}

// ---- The run.

void end_run(actor* a) {
    course_mode_state& m = g_course_mode;
    // Course 2's time is its result: hits it has not paid for yet still cost their seconds.
    // Courses 0 and 1 end at their clock and rank by points.
    if (g_area == 5) course_penalty_settle(a);
    // Read after the settling above, so that course 2's unpaid penalty seconds are part of its
    // time.
    m.final_frames = a->timer;
    // The result is worked out several frames later, after the round has been ended, so it reads
    // these copies and not the live counters.
    m.words[0] = s32(g_round_counters[0]);
    m.words[1] = s32(g_round_counters[1]);
    m.targets = course_targets_defeated(record());
    g_event_flags[minigame_flag_quit] = 1;
    minigame_round_end(a);
    // course_result_compute counts its waiting frames from here.
    m.step = 0;
    a->task.update = course_result_compute;
}

// ---- The result.

} // namespace

void course_result_enter(actor* a) {
    course_mode_state& m = g_course_mode;
    rank_record* rec = reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset) + m.course;
    // The play is ranked here, once, before the first draw of the result. Calling this function
    // again for the same play would rank it a second time.
    m.rank = course_rank_play(*rec, m.course, m.value, m.grade);
    // Tells course_result_step to save the user data on leaving; the carousel's confirm clears it.
    g_round_mark = 1;
    // Starting at 1 and not 0 sets the first page opening by itself, because course_result_step
    // advances only a step above zero.
    m.step = 1;
    m.phase = 0;
    m.stamp = course_grade_stamp_create(course_stamp_entry_of(m.course, m.grade));
    // Kept with the pointer so that task_checked can tell whether the stamp's task is still the
    // same one before its work data is touched.
    m.stamp_serial = m.stamp ? m.stamp->serial : 0;
    // Only a ranked play asks for a name; with 0 the player can leave without typing.
    m.entry = m.rank < course_not_ranked ? 1 : 0;
    kana_input_reset(&g_name_input_line);
    g_name_input_line.kind = g_typing_input_mode != 'A' ? 1 : 0;
    g_name_input_line.charset = 0;
    m.charset = 0;
    text_load_font();
    layout_tables_load();
    sound_play_cue(cue_shown);
    a->task.update = course_result_step;
}

namespace {

// The name entry's cues of the courses: 0x936a9 for a key that changed the name, 0x736a9 for
// the line's escape answer.
void take_name_key() {
    course_mode_state& m = g_course_mode;
    rank_record* rec = reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset) + m.course;
    // Null when the play has no row in the table, so that no entry past the last row can be
    // written.
    rank_entry* row = m.rank < s32(rank_record_rows) ? &rec->rows[m.rank] : nullptr;
    const u8 result = rank_name_entry_step(m.entry, m.charset, active(), row);
    // Bit 0x2 is tested first, so an answer that also changed the name plays the edit cue.
    if (result & 0x2) sound_play_cue(cue_edited);
    else if (result == kana_input_escape) sound_play_cue(cue_inserted);
}

} // namespace

namespace {

// The statistics page: labels in the menu's letters (which carry no alpha, so they show once
// the page lies open), figures in the ranking's digits. Course 0 lists its speed classes on
// the left; every course lists its figures on the right and its grade limits along the foot.
constexpr f32 stats_left_x = 40.0f, stats_right_x = 330.0f, stats_value_dx = 170.0f;
constexpr f32 name_line_y = 396.0f;
constexpr f32 stats_top_y = 84.0f, stats_step = 26.0f, stats_limits_y = 420.0f;
constexpr const char* full_stop = "\x81\x44";   // ．
constexpr const char* percent = "\x81\x93";     // ％

void stats_label(const char* text, f32 x, f32 y, f32 alpha) {
    if (alpha >= 1.0f) rank_menu_text_draw(rank_text_pixels, 0, text, x, y);
}

// A whole part and two decimals: d.dd.
void stats_decimal(s32 whole, s32 hundredths, f32 x, f32 y, f32 alpha) {
    rank_cells_number(whole, 1, 0, x, y, alpha);
    rank_cells_text(full_stop, 1, x + f32(rank_digit_step) - 2.0f, y, alpha);
    rank_cells_number(hundredths, 2, 1, x + f32(rank_digit_step) + 12.0f, y, alpha);
}

// A column of labelled figures. Each call draws at y and moves y down one row, so the order of the
// calls is the order on the page.
struct stats_column {
    f32 x, y, alpha;
    void number(const char* label, s32 value, s32 digits) {
        stats_label(label, x, y, alpha);
        rank_cells_number(value, digits, 0, x + stats_value_dx, y, alpha);
        y += stats_step;
    }
    // The total is in hundredths: 347 is drawn as 3.47.
    void decimal(const char* label, s32 hundredths_total) {
        stats_label(label, x, y, alpha);
        stats_decimal(hundredths_total / 100, hundredths_total % 100, x + stats_value_dx, y, alpha);
        y += stats_step;
    }
    void seconds(const char* label, s32 frames) {
        stats_label(label, x, y, alpha);
        // Frames become seconds with two decimals: 95 frames give 1 and 35 x 100 / 60 = 58, so
        // 1.58. From 600 frames on the figure stays at 9.99, as there is room for one whole digit.
        stats_decimal(frames / 60 > 9 ? 9 : frames / 60, frames / 60 > 9 ? 99 : frames % 60 * 100 / 60,
                      x + stats_value_dx, y, alpha);
        y += stats_step;
    }
    void time(const char* label, s32 frames) {
        stats_label(label, x, y, alpha);
        rank_cells_time(frames, x + stats_value_dx, y, alpha);
        y += stats_step;
    }
};

void course_statistics_draw(const course_mode_state& m, f32 alpha) {
    const player_record& r = record();
    const s32 keys = s32(std::min<u32>(r.keys, 99999));
    // The counters are unsigned, so the comparison comes first; a plain difference could wrap to a
    // huge count.
    const s32 misses = r.keys > r.correct_keys ? s32(r.keys - r.correct_keys) : 0;
    const s32 rate = course_typing_rate(r.typed_count, r.typing_time);
    const s32 word_frames = course_average_word_frames(r.word_frames, r.words_timed);
    const s32 accuracy = score_accuracy(active());
    stats_column right{ stats_right_x, stats_top_y, alpha };
    switch (m.course) {
    case 0: {
        course_class_row rows[course_class_rows];
        course_class_rows_of(g_course_stats.speed_sum, g_course_stats.words, rows);
        // Summed over all rows before the drawing starts; the same total then stands, dimmer,
        // beside every row.
        u32 total = 0;
        for (const course_class_row& row : rows) total += row.words;
        for (u32 i = 0; i < course_class_rows; ++i) {
            const f32 y = stats_top_y + stats_step * f32(i);
            // Rows run down from speed class 10, and the last one, marked LOW, has no number of
            // its own.
            if (i + 1 < course_class_rows) rank_cells_number(s32(10 - i), 2, 0, stats_left_x, y, alpha);
            else stats_label("LOW", stats_left_x, y, alpha);
            rank_cells_number(s32(std::min<u32>(rows[i].speed_sum, 99999)), 5, 0, stats_left_x + 60.0f, y, alpha);
            rank_cells_number(s32(std::min<u32>(rows[i].words, 999)), 3, 0, stats_left_x + 140.0f, y, alpha);
            rank_cells_number(s32(std::min<u32>(total, 999)), 3, 0, stats_left_x + 196.0f, y, alpha * 0.6f);
        }
        right.number("RESULT", m.value, 5);
        right.number("KEYS", keys, 5);
        right.decimal("RATE", rate);
        right.seconds("WORD", word_frames);
        right.number("ACCURACY", accuracy, 3);
        // The timer had given seconds taken off and penalty seconds added, and net_seconds holds
        // the opposite sum, so adding it back yields the time played. A bonus of 3 took 180 frames
        // off, and 60 x 3 puts them back.
        right.time("TIME", std::max(0, m.final_frames + 60 * g_course_time.net_seconds));
        right.number("BONUS", s32(std::min<u32>(g_course_time.bonus_seconds, 999)), 3);
        break;
    }
    case 1:
        right.number("WORDS", m.words[1], 3);
        right.number("CORRECT", s32(std::min<u32>(r.correct_keys, 99999)), 5);
        right.number("MISSES", misses, 3);
        right.number("ACCURACY", accuracy, 3);
        right.number("RESULT", m.value, 5);
        right.number("KEYS", keys, 5);
        right.decimal("RATE", rate);
        right.seconds("WORD", word_frames);
        right.time("TIME", m.final_frames);
        break;
    default: {
        const s32 defeated = std::min<s32>(m.targets, 999);
        // Both numbers of the share are capped at 999 before the percentage is taken, so it
        // matches the two figures printed above it.
        const u32 third = std::min<u32>(g_round_counters[2], 999);
        right.time("TIME", m.value);
        right.number("TARGETS", defeated, 3);
        right.number("SHOTS", s32(third), 3);
        stats_label("SHARE", right.x, right.y, alpha);
        rank_cells_number(course_share_percent(third, u32(defeated)), 3, 0, right.x + stats_value_dx, right.y, alpha);
        rank_cells_text(percent, 1, right.x + stats_value_dx + 3.0f * f32(rank_digit_step), right.y, alpha);
        right.y += stats_step;
        right.number("KEYS", keys, 5);
        right.decimal("RATE", rate);
        right.seconds("WORD", word_frames);
        right.number("ACCURACY", accuracy, 3);
        break;
    }
    }
    // The grade limits: points for courses 0 and 1, seconds for course 2.
    stats_label("GRADE", stats_left_x, stats_limits_y, alpha);
    const s32 course = m.course < 0 || m.course > 2 ? 0 : m.course;
    for (u32 g = 0; g < 4; ++g) {
        const s32 limit = course_grade_limits[course][g];
        // Course 2's limits are stored in frames and shown in whole seconds.
        rank_cells_number(course == 2 ? limit / 60 : limit, 5, 0, stats_left_x + 110.0f + 120.0f * f32(g), stats_limits_y, alpha);
    }
}

} // namespace

void course_result_draw(actor*, f32 position) {
    const course_mode_state& m = g_course_mode;
    // The page's alpha follows the position up to 1, stays full from 1 to 3 and falls to 0 at 4:
    // position 0.25 gives 0.25, position 3.5 gives 0.5.
    const f32 a = position < 1.0f ? position : position > 3.0f ? std::max(0.0f, 4.0f - position) : 1.0f;
    // The stamp draws itself as a task of its own, so it is handed the page's alpha to fade along
    // with it.
    if (task_header* t = task_checked(m.stamp, m.stamp_serial)) task_work<course_stamp>(t)->page_alpha = a;
    menu_draw_tiled_background();
    const s32 course = std::clamp(m.course, 0, s32(course_count) - 1);
    sprite_draw_alpha(course_result_pictures[course], 361.0f, 34.0f, 0.2f, 0.75f, 0.75f, a, 0);
    sprite_draw_alpha(course_result_headers[course], 511.0f, 31.0f, 0.2f, 0.75f, 0.75f, a, 0);
    menu_draw_panel_at_depth(3, a, 150.0f);   // behind the figures, before the tiles
    // Halfway through the second turn the statistics give way to the ranking. The return keeps the
    // two pages from being drawn over each other.
    if (position < 1.5f) {
        course_statistics_draw(m, a);
        return;
    }
    const rank_record* rec = reinterpret_cast<const rank_record*>(g_user_data + rank_courses_offset) + m.course;
    const bool naming = m.entry != 0 && m.rank < s32(rank_record_rows);
    // The five rows on the left; on the right this play (its rank, value and grade), the
    // history graph of the course's plays and their count.
    for (u32 i = 0; i < rank_record_rows; ++i) {
        const f32 y = 110.0f + 44.0f * f32(i);
        const f32 row_alpha = s32(i) == m.rank ? a : a * 0.8f;
        rank_cells_rank(i, 40.0f, y + 4.0f, row_alpha);
        // The stored value shares its word with other bits, so it is masked before use; a row
        // whose value is 0 shows its name but no figure.
        const s32 v = rec->rows[i].value & s32(rank_value_mask);
        if (v > 0) {
            if (m.course == 2) rank_cells_time(v, 200.0f, y + 4.0f, row_alpha);
            else rank_cells_number(v, 5, 0, 220.0f, y + 4.0f, row_alpha);
        }
        // While a name is asked for, the play's own row shows the line being typed instead of the
        // stored name.
        if (naming && s32(i) == m.rank) rank_cells_text(g_name_input_line.text, s32(rank_name_chars), 90.0f, y + 4.0f, row_alpha);
        else rank_cells_name(rec->rows[i].name, 90.0f, y + 4.0f, row_alpha);
    }
    if (m.rank >= 0 && m.rank < s32(rank_record_rows)) rank_cells_rank(u32(m.rank), 400.0f, 110.0f, a);
    else stats_label("NO RANK", 380.0f, 110.0f, a);
    if (m.course == 2) rank_cells_time(m.value, 500.0f, 114.0f, a);
    else rank_cells_number(m.value, 5, 0, 500.0f, 114.0f, a);
    stats_label("GRADE", 380.0f, 160.0f, a);
    rank_cells_mark(rank_mark_grade_letter + std::clamp(m.grade, 0, 5), 500.0f, 160.0f, a);
    rank_draw_history_graph(rec, 1, a);
    stats_label("PLAYS", 380.0f, 300.0f, a);
    rank_cells_plays(rec->plays, 500.0f, 300.0f, a);

    // The name's line: the three character sets with the chosen one bright and the name typed
    // so far, at half alpha while no name is asked for; while typing, the prompt above it and
    // the cursor after the name blink over 32 frames.
    const bool typing = naming && m.entry == 1;
    const f32 line_alpha = naming ? a : a * 0.5f;
    static constexpr const char* charset_tabs[3] = { "\x82\xa0", "\x83\x41", "\x82\x60" };   // あ ア Ａ
    for (u32 k = 0; k < 3; ++k)
        rank_cells_text(charset_tabs[k], 1, 40.0f + 28.0f * f32(k), name_line_y, k == m.charset ? line_alpha : line_alpha * 0.4f);
    rank_cells_text(g_name_input_line.text, s32(rank_name_chars), 150.0f, name_line_y, line_alpha);
    if (typing) {
        const u32 t = g_frame_count % 32;
        // A triangle wave: 0 at t = 0, 1 at t = 16 and back to 1/16 at t = 31.
        const f32 blink = f32(t < 16 ? t : 32 - t) / 16.0f;
        sprite_draw_alpha(vs_picture_result_typing, 40.0f, 352.0f, 0.2f, 1.0f, 1.0f, a * blink, 0);
        // The cursor stops behind the last character a name can hold, even if the input line's
        // cursor goes further.
        const f32 cursor_x = 150.0f + f32(rank_cell_step) * f32(std::min<u32>(g_name_input_line.cursor, rank_name_chars));
        rank_cells_text("\x81\x51", 1, cursor_x, name_line_y + 4.0f, line_alpha * blink);   // ＿
    }
}

void course_record_word_stats(s32 speed, s32 characters) {
    if (g_area != 1 || g_stage != course_stage) return;
    // Ten speed units make a class: 57 falls in class 5, 140 in class 10, and a negative speed in
    // class 0, where it adds a word but nothing to the sums.
    const s32 cls = std::clamp(speed / 10, 0, 10);
    course_statistics& s = g_course_stats;
    ++s.words[cls];
    s.speed_sum[cls] += u32(std::max(speed, 0));
    s.speed_total += u32(std::max(speed, 0));
    // The two totals feed course_result_compute; the per-class arrays serve the statistics page.
    s.char_total += u32(std::max(characters, 0));
}

void course_start_reset() {
    // Drops bits 0x8, 0x10 and 0x20, among them the 0x10 that select_build set, and sets 0x2.
    g_stage_flags = (g_stage_flags & ~0x38u) | 2;
    // Takes back the count that select_build added to hold the script.
    g_enemy_count = 0;
    game_set_stage_counters();
    // Added on top of the level present after game_set_stage_counters, so the order of the two
    // lines matters; course_countdown_step repeats the same pair. In the run itself each course
    // then sets its own level every frame.
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    g_round_counters[0] = g_round_counters[1] = g_round_counters[2] = 0;
    const u32 p = active();
    player_record& r = g_players[p];
    for (u16& w : r.awards) w = 0;
    r.stray_shot = 0;
    r.hits_taken = 0;
    typing_player_init(p);
    sound_select_stage_bank();
    motion_queue_mode_sets();
    // The stage's motion sets queued just above have to be in before the course goes on.
    res_wait_all();
    prop_once_flags_reset();
    collide_clear_mesh_sets();
}

void course_select_step(task_header* task) {
    actor* a = as_actor(task);
    course_mode_state& m = g_course_mode;
    g_current_actor = a;
    if (m.turn_frames > 0) --m.turn_frames;
    // The counter goes 2, 3, 4, 5, so confirm and back are taken from the fourth frame on. Turning
    // the carousel is possible from the first.
    if (m.entry_counter == 0) {
        sound_play_cue(cue_music);
        m.entry_counter = 2;
    } else if (m.entry_counter < 5) {
        ++m.entry_counter;
    }
    // A new turn waits until the last has come to rest, which keeps the slide from jumping. When
    // right and left are pressed together, right wins.
    if (m.turn_frames == 0) {
        const s32 direction = (g_pad_pressed & pad_right) ? 1 : (g_pad_pressed & pad_left) ? -1 : 0;
        if (direction != 0) {
            sound_play_cue(cue_turn);
            m.selection = course_turn(m.selection, direction);
            m.level_value = course_level_of(best_grades(), m.selection);
            m.turn_frames = turn_frames;
            m.turn_direction = direction;
        }
    }
    // Every new selection restarts the presenter's opening motion; the idle motion follows once
    // that has finished.
    if (m.selection != m.shown_selection) {
        m.shown_selection = m.selection;
        motion_set(a->model, motion_intro);
        m.info_shown = 1;
    } else if (a->model.motion_id == motion_intro && a->model.motion_finished) {
        motion_play(a->model, motion_idle, 0, 2);
    }
    menu_draw_tiled_background();
    // The carousel draws on layer 8. Each way out of this function sets layer 0 again, or later
    // sprites would land on the wrong layer.
    render_set_sprite_layer(8);
    course_select_draw(a);
    if (m.entry_counter >= 5 && (g_pad_pressed & pad_confirm)) {
        sound_play_cue(sound_cue_stop_music);
        sound_play_cue(cue_confirm);
        g_area = u16(course_areas[m.selection]);
        g_area_resume = g_area;
        // Remembered for select_build, which opens the next carousel on this course.
        m.selected = m.selection;
        g_spawn_group = s8(m.level_value);
        g_round_mark = 0;
        // Only the carousel's own group and the presenter go. The course and mini-game groups are
        // requested again for the run, so they are left in place.
        res_request_picture_group_unload(434);
        res_request_model_group_unload(presenter_model_group);
        course_start_reset();
        // Looked up after g_area has been set. A course without a script is traced, and the
        // carousel still ends.
        g_script_ptr = event_script_address(g_stage, g_area, g_script_section);
        if (!g_script_ptr) wqTrace("course select: stage %u has no area %u\n", g_stage, u32(g_area));
        g_script_yield = 0;
        render_set_sprite_layer(0);
        end_object(a);
        return;
    }
    if (m.entry_counter >= 5 && (g_pad_pressed & pad_back)) {
        sound_play_cue(cue_back);
        credit_clear();
        game_request_reset();
        scene_goto(scene_mode_select);
        render_set_sprite_layer(0);
        end_object(a);
        return;
    }
    actor_draw_camera_fixed(a);
    render_set_sprite_layer(0);
}

void course_intro_draw(const course_mode_state& m) {
    const s32 course = std::clamp(m.course, 0, s32(course_count) - 1);
    menu_draw_tiled_background();
    menu_draw_panel_at_depth(1, 1.0f, 150.0f);
    sprite_draw(course_name_pictures[course], 48.0f, 40.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    sprite_draw(course_picture_name_frame, 48.0f, 40.0f, 0.9f, 1.0f, 1.0f, 0, 0);
    // The five grades' limits, best first: points at least so many for courses 0 and 1, seconds
    // at most so many for course 2; the last grade is what falls short of the fourth limit.
    sprite_draw(course_picture_limits_frame, 336.0f, 40.0f, 0.9f, 1.0f, 1.0f, 0, 0);
    const bool timed = course == 2;
    for (u32 g = 0; g < 5; ++g) {
        const f32 y = 50.0f + 22.0f * f32(g);
        // The table has four limits for five grades, so the last row repeats the fourth.
        const s32 limit = course_grade_limits[course][std::min<u32>(g, 3)];
        rank_cells_mark(rank_mark_grade_letter + s32(g), 352.0f, y, 1.0f);
        rank_cells_number(timed ? limit / 60 : limit, 5, 0, 392.0f, y, 1.0f);
        // For points the first four rows say "at least" and the last says the opposite; for course
        // 2's times it is the other way round. Row 0 of course 2 gives true != true, so it is
        // drawn as "at most".
        const bool at_least = (g < 4) != timed;
        sprite_draw(at_least ? drill_goal_kind_pictures[1] : drill_goal_kind_pictures[2], 500.0f, y + 2.0f, 1.0f, 1.0f,
                    1.0f, 0, 0);
    }
    // The course's three pictures in a column, the frame drawn a little round them.
    for (u32 k = 0; k < course_intro_picture_count; ++k)
        sprite_draw(course_intro_pictures[course][k], 64.0f, 180.0f + 68.0f * f32(k), 1.0f, 1.0f, 1.0f, 0, 0);
    sprite_draw(course_picture_intro_frame, 60.0f, 172.0f, 0.9f, 520.0f / 512.0f, 224.0f / 256.0f, 0, 0);
    sprite_draw(course_picture_intro_hint, 64.0f, 404.0f, 1.0f, 1.0f, 1.0f, 0, 0);
}

void course_intro_step(task_header* task) {
    actor* a = as_actor(task);
    course_mode_state& m = g_course_mode;
    g_current_actor = a;
    course_intro_draw(m);
    if (g_pad_pressed & pad_back) {
        sound_stop_all();
        sound_play_cue(cue_back);
        // The way back to the carousel: the course stage's events are loaded again and the stage
        // restarts in area 0, where a fresh course object builds it.
        g_stage = course_stage;
        res_load_stage_events();
        g_area = 0;
        g_area_resume = 0;
        g_script_section = 0;
        g_scene_state = stage_state_restart;
        end_object(a);
        return;
    }
    if (!(g_pad_pressed & pad_confirm)) return;
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue_confirm);
    stage_reset_player_records();
    // Comes after the records are reset. One life is the base that course_run_step compares with:
    // anything above it means a life item was picked up.
    if (record().state == player_state_playing) record().lives = record().lives_shown = 1;
    // File 0 is loaded for every course, and areas 1 and 3 add one of their own.
    res_load_collision_file(0);
    if (g_area == 1) res_load_collision_file(3);
    else if (g_area == 3) res_load_collision_file(6);
    course_time_changes_clear();
    // Damage noted before the start must not cost the course its first seconds.
    g_player_damaged = 0;
    g_stage_flags &= ~0x10u;
    g_event_flags[minigame_flag_setup] = 1;
    // The countdown uses the actor's timer as its frame counter, so it has to begin at zero.
    a->timer = 0;
    record().progress = 0;
    g_course_stats = course_statistics{};
    m.hit_taken = 0;
    task->update = course_countdown_step;
}

void course_countdown_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // Frames 1 to 10 skip the flip, with the first voice on frame 10; cells 0 to 5 show on 11 to
    // 89, the second voice comes on frame 100 and cells 6 to 9 show on 101 to 159. The run begins
    // at 160.
    const s32 t = ++a->timer;
    if (t <= 10) {
        frame_request_skip_flip();
        if (t == 10) sound_play_cue(cue_ready_voice);
    } else if (t <= 89) {
        minigame_sheet_draw_range(minigame_sheet_countdown, 0, 5);
    } else if (t == 100) {
        sound_play_cue(cue_go_voice);
    } else if (t > 100 && t < countdown_frames) {
        minigame_sheet_draw_range(minigame_sheet_countdown, 6, 9);
    }
    if (t < countdown_frames) return;
    // From here on the same field counts the course's elapsed frames, so the countdown's 160 must
    // not stay in it.
    a->timer = 0;
    g_stage_flags &= ~0x10u;
    game_set_stage_counters();
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    g_round_outcome = -1;
    g_defeat_count = 0;
    g_event_flags[minigame_flag_started] = 1;
    task->update = course_run_step;
}

namespace {

// Course 1's script waits of 80 frames end at once; until ten words are counted the item bits
// hold the word choice, and nothing more is done while they do.
bool course1_wait_rule() {
    event_command c{};
    // event_command_at answers 0 on success, and the length is checked before the second word is
    // read.
    if (g_script_ptr && !event_command_at(g_script_ptr, &c) && c.length >= 2 && c.w[0] == opcode_wait_frames &&
        c.w[1] == 80)
        g_event_wait_timer = 0;
    // Once ten words are counted the bits are cleared on every frame, so the script cannot hold
    // the course back again.
    if (g_round_counters[0] >= 10) g_stage_mode_flags &= ~course1_item_bits;
    return !(g_stage_mode_flags & course1_item_bits);
}

} // namespace

void course_run_step(task_header* task) {
    actor* a = as_actor(task);
    course_mode_state& m = g_course_mode;
    g_current_actor = a;
    player_record& r = record();
    // Counts elapsed frames upward. The clocks of courses 0 and 1 show the limit less this value,
    // which is why a bonus lowers it and a penalty raises it.
    if (a->timer < timer_cap) ++a->timer;
    // Held at 999, the most the three-digit figures can show.
    r.awards[0] = u16(std::min<u32>(r.awards[0], counter_cap));
    r.prop_shots = u16(std::min<u32>(r.prop_shots, counter_cap));
    r.escaper_count = std::min<u32>(r.escaper_count, counter_cap);
    // Kept for the result even if the player's own hit counter is cleared later.
    if (r.hits_taken) m.hit_taken = 1;
    bool ends = g_event_flags[minigame_flag_quit] != 0;
    // A life item gives seconds back; the life count stays at one.
    const u32 extra_life = g_players[0].lives > 1 || g_players[1].lives > 1;
    switch (g_area) {
    case 1:
        // Set anew on every frame, so that nothing else that changes the level during the run has
        // a lasting effect.
        g_typing_level = course_typing_levels[0];
        street_line_hold(street_line_short_of_reach, 0);
        course_time_bonus(3, extra_life);
        course_hud_draw(7, course_time_limits[0] - a->timer, 0, 0);
        ends = ends || a->timer >= course_time_limits[0];
        break;
    case 3: {
        g_typing_level = course_typing_levels[1];
        // While the rule holds the course, the clock is not drawn, and neither the time limit nor
        // the penalties are looked at in this frame.
        if (!course1_wait_rule()) break;
        // The table is in tenths and starts over after 50 words: no awards give 95 and source 950,
        // ten awards give 100 and source 1000.
        const s32 source = 10 * s32(course1_sources[r.awards[0] % 50]);
        // A source is chosen only when it differs from the one in use, not on every frame.
        if (g_word_index != source) word_source_choose(-1, source);
        course_hud_draw(7, course_time_limits[1] - a->timer, 0, 0);
        course_hud_draw(8, r.keys > r.correct_keys ? s32(r.keys - r.correct_keys) : 0, 0, 0);
        ends = ends || a->timer >= course_time_limits[1];
        course_time_bonus(5, extra_life);
        // A hit costs 5 seconds, a shot at the locked target 3.
        const u32 damaged = g_player_damaged != 0;
        g_player_damaged = 0;
        // Asked on every frame, even when a hit has been noted already. A hit and a shot in the
        // same frame cost 5 seconds together, not 8.
        const u32 shot = menu_take_shot_target() != nullptr;
        course_time_penalty(damaged ? 5 : 3, damaged || shot);
        shot_markers_draw(0.0f);
        break;
    }
    case 5: {
        g_typing_level = course_typing_levels[2];
        const s32 defeated = course_targets_defeated(r);
        course_hud_draw(0, a->timer, 0, 0);
        course_hud_draw(4, s32(course_targets) - defeated, 0, 0);
        // Runs before the end is decided, so a hit in the last frame is booked and end_run can
        // still pay it.
        course_penalty_check(a);
        // The thirteenth target decides; the seconds of hits not yet paid for, this frame's
        // too, are paid now.
        if (defeated >= s32(course_targets)) ends = true;
        break;
    }
    default:
        if (r.hits_taken) g_round_outcome = 1, ends = true;
        break;
    }
    // Puts a picked-up life back to one after the bonus has seen it, so that one item triggers the
    // bonus for a single frame.
    if (r.state == player_state_playing) r.lives = r.lives_shown = 1;
    if (ends) end_run(a);
}

void course_result_compute(task_header* task) {
    actor* a = as_actor(task);
    course_mode_state& m = g_course_mode;
    g_current_actor = a;
    // The first four calls only count; the fifth does the work.
    if (++m.step < 5) return;
    const player_record& r = record();
    course_run_counts c{};
    c.speed_total = g_course_stats.speed_total;
    c.char_total = g_course_stats.char_total;
    c.correct_keys = r.correct_keys;
    c.keys = r.keys;
    // A negative count would become a huge unsigned number, so it is raised to 0 first.
    c.words = u32(std::max(m.words[1], 0));
    c.kana_input = g_user_data[user_data_input_method] == 1 ? 1 : 0;
    c.frames = m.final_frames;
    c.hit = m.hit_taken;
    const course_result res = course_result_of(g_area, c);
    m.value = res.value;
    m.grade = res.grade;
    // A placeholder until course_result_enter ranks the play.
    m.rank = course_not_ranked;
    m.step = 0;
    m.entry = 0;
    m.screen_loaded = 0;
    g_stage_flags |= 0x10;
    sound_play_cue(sound_cue_stop_all);
    sound_play_cue(cue_result_music);
    // In mode 8 a grade accepted by the store is copied into the user data at once; the save
    // itself waits until the result screen is left.
    if (g_game_mode == 8 && course_best_grade_store(best_grades(), m.course, m.grade))
        std::memcpy(g_user_data + user_data_option_block_a, best_grades(), course_count);
    g_event_flags[minigame_flag_ended] = 1;
    task->update = course_result_prepare;
}

void course_result_prepare(task_header* task) {
    actor* a = as_actor(task);
    course_mode_state& m = g_course_mode;
    g_current_actor = a;
    ++m.step;
    sprite_draw(course_picture_clear, 320.0f, 210.0f, 0.1f, 1.0f, 1.0f, 0, anchor_centre);
    // Runs on every frame until the screen's groups are in: the word timer and the player's
    // protection are renewed each time, so neither can run out while the enemies leave.
    if (!m.screen_loaded) {
        target_word_timer_set(2);
        g_invulnerable_timer[active()] = invulnerable_frames;
        // The words go at once; from step 120 the enemies also leave.
        g_minigame_controller.end_timer = m.step - 100;
        minigame_calm_targets(a);
        if (g_event_flags[minigame_flag_may_go_on]) {
            // The stage's models go with the stage: the enemies that course 0 held short of the
            // eye would otherwise stand over the result screen.
            g_stage_flags |= 0x20;
            // Nothing may still be loading when the models are reset. The requests for the result
            // screen follow the reset, since it would throw away what was loaded before it.
            res_wait_all();
            res_reset_models();
            picture_groups_drop_released();   // groups whose textures the reset took load again
            sprite_reset_draw_options();
            res_wait_all();
            for (u32 g : result_picture_groups) res_request_picture_group(g);
            for (u32 g : result_model_groups) res_request_model_group(g);
            res_wait_all();
            m.screen_loaded = 1;
        }
    }
    // Two conditions meet here: the clear picture has stood for 180 steps, and the result's groups
    // are loaded. If the round is slow to let go, the picture stays longer.
    if (m.step <= clear_frames || !m.screen_loaded) return;
    frame_request_skip_flip();
    g_stage_phase = 7;
    // Camera and lights still stand as the stage left them; they are reset before the result
    // screen is drawn.
    camera_reset_all();
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_light1();
    light_apply_scene_light0();
    course_result_enter(a);
}

void course_result_step(task_header* task) {
    actor* a = as_actor(task);
    course_mode_state& m = g_course_mode;
    g_current_actor = a;
    // Step 0 means the page is at rest. A turn runs through steps 1 to 60, and the next count
    // moves on to the following phase and rests again.
    if (m.step > 0 && ++m.step > page_frames) {
        ++m.phase;
        m.step = 0;
    }
    if (m.step == 0 && m.phase < 3) {
        // On the ranking page, keys belong to the name as long as one is asked for, so confirm and
        // back cannot turn the page until the entry is done.
        if (m.phase == 2 && m.entry != 0) {
            take_name_key();
        } else if (g_pad_pressed & (pad_confirm | pad_back)) {
            m.step = 1;
            sound_play_cue(m.phase < 2 ? cue_page_first : cue_page_later);
        }
    }
    // The phase is the whole part and the step the fraction: phase 1 at step 30 gives 1.5, where
    // course_result_draw changes to the ranking.
    course_result_draw(a, f32(m.step) / f32(page_frames) + f32(m.phase));
    if (m.phase < 3 || m.entry != 0) return;
    m.phase = 4;
    sound_play_cue(cue_leave);
    // Typing preferences are put into place before the save, so that the same save takes them
    // along.
    if (g_round_mark) {
        typing_spelling_prefs_save();
        save_user_data_if_enabled();
    }
    // The stamp is a separate task and is made invisible here, because this object will no longer
    // set its alpha.
    if (task_header* t = task_checked(m.stamp, m.stamp_serial)) task_work<course_stamp>(t)->page_alpha = 0.0f;
    g_area_resume = 0;
    g_area = 0;
    g_scene_state = stage_state_restart;
    g_event_flags[minigame_flag_back] = 1;
    end_object(a);
}

void course_object_create(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // The object controls the course and is not something to shoot at, so it gives up its target
    // slot and any index into the targets.
    target_slot_remove(a);
    a->target_index = -1;
    a->focus_index = 255;
    course_mode_state& m = g_course_mode;
    // Parameter 0 builds the carousel and 1 a course; any other value is traced and ends the task.
    if (a->spawn_param == 0) {
        select_build(a);
        return;
    }
    if (a->spawn_param != 1) {
        wqTrace("course object: parameter %u is neither the carousel nor a course\n", u32(a->spawn_param));
        task_end_current();
        return;
    }
    const s32 course = course_of_area(g_area);
    // Tested before m.course is stored, so that the state never takes a negative course number
    // from here.
    if (course < 0) {
        wqTrace("course object: area %u is no course\n", u32(g_area));
        task_end_current();
        return;
    }
    m.course = course;
    shot_markers_clear();
    minigame_controller_read_continuation(a, "course");
    // The courses' and the mini games' pictures, the HUD's (the points label over the words'
    // count), and for the intro the ranking's grade letters and digits and the drills' "or
    // more" and "or fewer".
    for (u32 g : run_picture_groups) res_request_picture_group(g);
    // The intro draws on its first step, so its pictures must be in before course_run_begin
    // installs that step.
    res_wait_all();
    layout_tables_load();   // the ranking's cells of the intro's grade limits
    stage_round_flags_clear();
    g_camera_override = 0;   // as a new mini-game round: the last round's hold lifted
    g_stage_flags |= 0x10;
    course_run_begin(a);
}

void course_run_begin(actor* a) {
    input_reset_aim_points();
    a->task.update = course_intro_step;
}
