// Phrase quiz survival's states: the round, its end, the record and the book.
#include "phrase_quiz_game.h"

#include <cstring>

#include "actor_record.h"
#include "book_glyphs.h"
#include "book_hud.h"
#include "book_pages.h"
#include "book_pictures.h"
#include "book_sheet.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "minigame_hub.h"
#include "minigame_hub_rules.h"
#include "minigame_services.h"
#include "phrase_texts.h"
#include "picture_content.h"
#include "resource_queue.h"
#include "rank_screens.h"
#include "rank_tables.h"
#include "stage_services.h"
#include "text_font.h"
#include "typing_records.h"
#include "user_data.h"

quiz_phrase g_quiz_phrase = { 0, -1, 0, 0, {}, {} };
phrase_quiz_game g_phrase_quiz_game;

namespace {

constexpr s32 time_cap = 215999;
// The glyph models' slots: the bank holds 256 of them, all free once the round is over.
constexpr s32 rank_slot = 7;   // menu index 7
const u8 book_codes[] = { 10, 25, 10, 3 };
const ui_page_list book_pages = { book_codes, 2 };

phrase_quiz_game& G = g_phrase_quiz_game;
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

rank_record* rank_list() {
    return reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + rank_slot * sizeof(rank_record));
}


// The review's grade limits in seconds (the fifth row has none).
constexpr s32 phrase_grade_limits[5] = { 40, 50, 90, 240, 0 };
constexpr f32 review_x = 174.0f;                     // the left page's middle
constexpr f32 page_left = 44.0f, page_room = 262.0f;   // where its rows may stand
// The rows' characters stand in front of the open pages (17 from the eye), at the marks' depth;
// their scales are for that depth.
constexpr f32 glyph_depth = 12.0f, depth_scale = glyph_depth / 30.0f;
constexpr f32 glyph_step = 12.0f, glyph_scale = 0.6f * depth_scale;

// Characters in a row from the page's left, at most `step` apart and closer when the row would
// leave the page; `count` characters.
f32 row_step(u32 count, f32 step) { return count > 1 && step * f32(count) > page_room ? page_room / f32(count) : step; }
u32 glyphs_in(const u16* list, u32 capacity) {
    u32 n = 0;
    while (n < capacity && list[n]) ++n;
    return n;
}

// A kept phrase: its words' characters in a row (the marked word's a little larger and raised),
// its meaning's lines under it (taller when there is only one).
void draw_missed_phrase(s32 k, f32 y, f32 alpha) {
    const missed_phrase& m = G.quiz.history[k];
    const s32 words = m.word_count < s32(phrase_words_max) ? m.word_count : s32(phrase_words_max);
    u32 count = 0;
    for (s32 w = 0; w < words; ++w) count += glyphs_in(G.caption_models[k][w], 64);
    const f32 step = row_step(count, glyph_step);
    f32 x = page_left;
    for (s32 w = 0; w < words; ++w) {
        const f32 size = m.marked[w] ? 1.05f : 1.0f, lift = m.marked[w] ? 1.5f : 0.0f;
        for (u32 c = 0; c < 64 && G.caption_models[k][w][c]; ++c, x += step)
            book_glyph_draw_at(G.caption_models[k][w][c], x, y - lift, glyph_depth, glyph_scale * size, 1.3f * glyph_scale * size,
                               true, alpha);
    }
    const bool one_line = G.meaning_models[k][1][0] == 0;
    for (u32 l = 0; l < 2; ++l) {
        const u16* line = G.meaning_models[k][l];
        const f32 ly = y + 16.0f + 14.256f * f32(l), meaning_step = row_step(glyphs_in(line, 34), 11.0f);
        f32 lx = page_left;
        for (u32 c = 0; c < 34 && line[c]; ++c, lx += meaning_step)
            book_glyph_draw_at(line[c], lx, ly, glyph_depth, 0.55f * depth_scale, (one_line ? 1.0f : 0.72f) * depth_scale, true, alpha);
    }
}

// The summary's time (m:ss.cc with one minute digit); the review page's title, and a round
// cleared without a lost life is a perfect one; then the records, their times alike.
void draw_book_page(results_book& book, s32 page) {
    book_hud_draw_time(book_record_time_one_minute(book.result_time), 420.0f, book_summary_time_y, book.page_alpha);
    if (page != 0) {
        book_pages_draw_records(book, book_value_frames_one_minute, book.page_alpha);
        return;
    }
    // The review on the left page: its title, then a perfect round's mark or the phrases that
    // cost a life with their meanings; the grade table on the right page under the summary.
    const f32 alpha = book.page_alpha;
    book_sheet_draw(book_picture_review, review_x, 86.0f, alpha);   // below the page arrows
    book_pages_draw_grade_table(phrase_grade_limits, book.grade, book_limit_form::seconds, 360.0f, 232.0f, alpha);
    if (g_round_outcome == 0 && G.quiz.lives_lost == 0) {
        book_sheet_draw(book_picture_perfect, review_x, 240.0f, alpha);
        return;
    }
    // A slot with no phrase (a life lost again on the phrase already kept) takes no row.
    s32 row = 0;
    for (s32 k = 0; k < G.quiz.lives_lost && k < phrase_history_size; ++k)
        if (G.quiz.history[k].word_count > 0) draw_missed_phrase(k, 155.0f + 47.0f * f32(row++), alpha);
}

void record_result() {
    const bool cleared = g_round_outcome == 0;
    G.result_time = 0, G.grade = 4, G.rank_position = 5;
    rank_record* list = rank_list();
    if (cleared) {
        G.result_time = G.result_frames;
        G.grade = phrase_quiz_grade(G.result_frames);
        const s32 row = rank_record_enter(list, G.result_time, rank_order_low_first);
        if (row >= 0) G.rank_position = row;
    }
    const u32 short_table = g_user_data[8] == 1 ? 1u : 0u;
    for (s32 k = 0; k < G.quiz.lives_lost && k < phrase_history_size; ++k) {
        const missed_phrase& m = G.quiz.history[k];
        // Only a slot that kept a phrase has a meaning: an empty one would show phrase 0's.
        if (m.word_count <= 0) continue;
        for (s32 w = 0; w < m.word_count && w < s32(phrase_words_max); ++w)
            book_glyphs_make(G.caption_models[k][w], 64, m.captions[w], m.marked[w] ? 5 : 6, G.model_counter);
        char lines[2][phrase_meaning_line_size];
        phrase_meaning_lines(phrase_meaning(m.question_id, short_table), lines[0], lines[1]);
        for (u32 l = 0; l < 2; ++l) book_glyphs_make(G.meaning_models[k][l], 34, lines[l], 7, G.model_counter);
    }
    rank_record_note_play(list, u8(G.grade));
    results_book_begin(G.book, list, G.rank_position, G.grade, G.result_time, &book_pages, draw_book_page);
}

} // namespace

void minigame15_main_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    if (G.serial != task->serial) {
        std::memset(&G, 0, sizeof G);
        G.serial = task->serial;
        G.task = task;
    }
    if (a->timer < time_cap) ++a->timer;
    player_record* rec = minigame_result_record();
    if (G.state == 0) {
        const s32 lives = s32(minigame_option_byte(7, 3)) + 1;
        g_round_outcome = 1;
        if (rec) rec->lives = s16(lives), rec->lives_shown = s16(lives);
        phrase_quiz_begin(G.quiz, lives);
        // The lives and the gauge are the stage HUD's pictures, which the mini-game stage does
        // not preload.
        res_request_picture_group(picture_group_hud);
        res_wait_all();
        hud_spawn_shared_gauge(320.0f, 35.0f);
        g_quiz_phrase.question_id = -1;
        G.state = 1;
        a->timer = 0;
        return;
    }
    if (G.state == 1) {
        phrase_quiz_watch(G.quiz, g_quiz_phrase, rec ? rec->lives : 0);
        if (g_event_flags[minigame_flag_quit]) g_round_outcome = 0;   // the stage's goal ended the round
        const bool goes_on = !g_event_flags[minigame_flag_quit] && g_round_outcome != 0 && rec && rec->lives > 0 && a->timer < time_cap;
        if (!goes_on) {
            G.result_frames = a->timer;
            a->timer = 0;
            G.state = 2;
        }
        return;
    }
    if (a->timer >= 45) {
        g_boss_gauge = -1.0f;
        g_event_flags[minigame_flag_quit] = 1;
        G.book.phase = 0;
        minigame_round_end(a);
        task->update = minigame_runner_end_step;
    }
}

// The enemies carry phrases only while this game's round runs.
s32 minigame15_phrase_count() {
    const bool running = G.state == 1 && G.task && G.serial != 0 && G.task->serial == G.serial;
    return running ? s32(phrase_text_count) : 0;
}

const word_entry* minigame15_phrase_word(s32 phrase) { return phrase_target_word(phrase); }

void minigame15_phrase_show(s32 phrase) {
    if (phrase >= 0 && phrase < s32(phrase_text_count)) phrase_layout_show(g_quiz_phrase, phrase * s32(phrase_length));
}

void minigame15_result_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    if (!G.recorded) record_result(), G.recorded = 1;
    results_book_step(G.book, a);
}
