// Mini game 7's ranked result: the play recorded in the game's list, and its first page: the
// grade table by score, the score, the words handed out and those of binding windows, how the
// play ended, the fatal word after its group's heading and the headings of the binding windows
// met. The second page and the name entry are the ranked result's (ranked_result.h).
#include <cstring>

#include "actor_record.h"
#include "book_pages.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame7_game.h"
#include "minigame_services.h"
#include "rank_layout.h"
#include "rank_page_cells.h"
#include "rank_screens.h"
#include "result_glyphs.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"

namespace {

minigame7_game& g = g_minigame7;
constexpr s32 glyph_result_style = 3;
constexpr s32 rank_slot = 3;
constexpr u16 unlock_bit = 0x40;
constexpr s32 result_rows = 12;
constexpr s32 heading_rows = result_rows - 2;
constexpr s32 heading_column_rows = heading_rows / 2;
constexpr const char* slash = "\x81\x5e";   // ／ after the fatal word's heading

rank_record& record() {
    return *reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + rank_slot * sizeof(rank_record));
}

s32* glyph_row(s32 row) { return g.result_glyphs + row * s32(minigame7_glyphs); }

void make_row(s32 row, const char* text, const char* suffix = nullptr) {
    if (!text) return;
    char line[2 * minigame7_glyphs + 4] = {};
    std::strncpy(line, text, 2 * minigame7_glyphs);
    if (suffix) std::strncat(line, suffix, sizeof line - std::strlen(line) - 1);
    minigame7_make_glyphs(glyph_row(row), minigame7_glyphs, line, glyph_result_style);
}

// Rows 2..11: the groups of the binding windows met, newest first. A group keeps only the count
// of its latest binding window, so the list stops at the first count that no group holds.
void result_glyph_rows() {
    if (!g.result_glyphs) return;
    if (g.fatal_owner >= 0) {
        make_row(1, minigame7_word_text(g.fatal_owner - g.fatal_owner % minigame7_group_size), slash);
        make_row(0, minigame7_word_text(g.fatal_owner));
    }
    s32 k = g.binding_count;
    for (s32 row = 2; row < result_rows && k >= 1; ++row) {
        for (s32 group = 0; g.group_order && group < g.groups; ++group) {
            if (g.group_order[group] != k) continue;
            make_row(row, minigame7_word_text(minigame7_group_size * group));
            --k;
            break;
        }
    }
}

void setup(ranked_result& r) {
    g.result_glyphs = static_cast<s32*>(task_alloc(sizeof(s32) * minigame7_glyphs * result_rows));
    if (g.result_glyphs) std::memset(g.result_glyphs, 0, sizeof(s32) * minigame7_glyphs * result_rows);
    result_glyph_rows();
    g.score = g_players[0].awards[0];
    r.list = &record();
    r.row = minigame_rank_insert(*r.list, g.score);
    r.grade = minigame_rank_grade(g.score, minigame7_grade_thresholds);
    minigame_rank_history_push(*r.list, r.grade);
    if (r.grade < 3) {
        u16 bits;
        std::memcpy(&bits, g_user_data + user_data_minigame_unlock, sizeof bits);
        bits |= unlock_bit;
        std::memcpy(g_user_data + user_data_minigame_unlock, &bits, sizeof bits);
    }
}

// The left page: the grade table and the play's figures under it. The right page, under the
// summary: the fatal word after its heading, and the headings met in two columns.
void page1(const ranked_result& r, f32 alpha) {
    constexpr f32 x = 56.0f, value_x = 240.0f, figures_y = 206.0f, step = 24.0f;
    s32 limits[5];
    for (u32 k = 0; k < 5; ++k) limits[k] = s32(minigame7_grade_thresholds[k]);
    book_pages_draw_grade_table(limits, r.grade < 5 ? r.grade : -1, book_limit_form::points, x, 62.0f, alpha);
    book_pages_label("SCORE", x, figures_y, alpha);
    rank_cells_number(s32(g.score % 1000), 3, 0, value_x + 12.0f, figures_y, alpha);
    book_pages_label("WORDS", x, figures_y + step, alpha);
    rank_cells_number(g.words_handed % 10000, 4, 0, value_x, figures_y + step, alpha);
    book_pages_label("BOUND", x, figures_y + 2 * step, alpha);
    rank_cells_number(g.words_in_binding % 10000, 4, 0, value_x, figures_y + 2 * step, alpha);
    const bool mistake = g.fatal_owner >= 0;
    book_pages_label(mistake ? "WRONG WORD" : "BITTEN", x, figures_y + 4 * step, alpha);
    if (!g.result_glyphs) return;
    if (mistake) {
        result_glyph_row_draw(glyph_row(1), minigame7_glyphs, 80.0f, 8.0f, alpha);
        result_glyph_row_draw(glyph_row(0), minigame7_glyphs, 150.0f, -8.0f, alpha);
    }
    for (s32 i = 0; i < heading_rows; ++i)
        result_glyph_row_draw(glyph_row(2 + i), minigame7_glyphs, i < heading_column_rows ? 30.0f : 180.0f,
                              -78.0f - 30.0f * f32(i % heading_column_rows), alpha);
}

void teardown() {
    task_free_block(g.group_order);
    task_free_block(g.result_glyphs);
    task_free_block(g_minigame7_windows);
    g.group_order = nullptr;
    g.result_glyphs = nullptr;
    g_minigame7_windows = nullptr;
    g.controller = nullptr;
}

} // namespace

void minigame7_result_step(task_header* task) {
    static const ranked_result_game game = { setup, page1, rank_value_count_points, teardown };
    ranked_result_run(reinterpret_cast<actor*>(task), g.result, game);
}

const s32* minigame7_result_glyph_row(s32 row) {
    return g.result_glyphs && row >= 0 && row < result_rows ? glyph_row(row) : nullptr;
}
