// The ranking pages by scene state, and the pages of the players, the chapter lists and the
// VS Boss lists. Every row and list they read lies in the user data; every byte of it that
// picks a table entry is clamped here or by the widget that takes it.
#include <cstring>

#include "frontend_services.h"
#include "rank_draw.h"
#include "rank_layout.h"
#include "rank_page_cells.h"
#include "rank_pages.h"
#include "rank_screen_pictures.h"
#include "rank_screen_sets.h"
#include "rank_screens.h"
#include "sprites.h"
#include "ui_pages.h"
#include "user_data.h"
#include "wq_kernel.h"

namespace {

constexpr u8 list_page_codes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
constexpr ui_page_list list_pages = { list_page_codes, s32(sizeof list_page_codes / 2) };
// No page frame and no arrows: the headers and pictures stand where they would be.
constexpr u32 list_flip_flags = 0;

constexpr f32 column_x[2] = { 62.0f, 361.0f };
constexpr f32 list_top = 100.0f, list_row_height = 30.0f;
constexpr u32 players_pages = 16;

// A count that may be 0: the page of first_row, or -1 when there is nothing to show.
s32 page_of(s32 first_row, u32 count) {
    if (count == 0) return -1;
    const s32 n = s32(count);
    return ((first_row % n) + n) % n;
}

rank_entry entry_at(u32 offset) {
    rank_entry e;
    std::memcpy(&e, g_user_data + offset, sizeof e);
    return e;
}

// Ten rows of a list: rank, value (4 digits or a time) and name; an empty row shows its rank.
void draw_list(u32 offset, u32 column, bool times, f32 alpha) {
    const f32 x = column_x[column];
    for (u32 row = 0; row < rank_stage_list_rows; ++row) {
        const rank_entry e = entry_at(offset + row * sizeof(rank_entry));
        const f32 y = list_top + list_row_height * f32(row);
        rank_cells_rank(row, x, y, alpha);
        const s32 value = s32(u32(e.value) & rank_value_mask);
        if (value == 0 && e.name[0] == 0) continue;
        if (times) rank_cells_time(value, x + 40.0f, y, alpha);
        else rank_cells_number(value > s32(rank_shown_max) ? s32(rank_shown_max) : value, 4, 0, x + 44.0f, y, alpha);
        rank_cells_name(e.name, x + (times ? 144.0f : 104.0f), y, alpha);
    }
}

// The VS Boss chapters: picture and header; a negative header means its picture mirrored.
struct vsboss_chapter {
    u16 picture;
    s16 header;
};
constexpr vsboss_chapter vsboss_chapters[rank_vsboss_chapters] = {
    { 3151, 3139 }, { 3152, 3139 }, { 3153, 3139 }, { 3154, 3139 }, { 3155, 3139 },
    { 3151, 3139 }, { 3152, 3139 }, { 3153, 3139 }, { 3154, 3139 }, { 3155, 3139 },
};

struct traced_page {
    s32 variant = -1;
    s32 first_row = 0;
};
traced_page last_traced;
constexpr s32 players_trace_variant = 100;   // beside the score tables' 0..2

} // namespace

u32 rank_page_draw_for_state(u32 state, f32 position, s32 first_row, s32 flags) {
    switch (state) {
    case rank_first_page_state + rank_category_arcade: rank_page_draw_table(position, first_row, flags, 0); return 1;
    case rank_first_page_state + rank_category_standard: rank_page_draw_table(position, first_row, flags, 1); return 1;
    case rank_first_page_state + rank_category_players: return rank_page_draw_players(position, first_row, flags);
    case rank_first_page_state + rank_category_chapters: return rank_page_draw_chapters(position, first_row, flags);
    case rank_first_page_state + rank_category_vsboss: return rank_page_draw_vsboss(position, first_row, flags);
    case rank_first_page_state + rank_category_drills: return rank_page_draw_drills(position, first_row, flags);
    case rank_first_page_state + rank_category_courses: return rank_page_draw_courses(position, first_row, flags);
    case rank_first_page_state + rank_category_beginner: rank_page_draw_table(position, first_row, flags, 2); return 1;
    case rank_first_page_state + rank_category_minigames: return rank_page_draw_minigames(position, first_row, flags);
    default: return 0;
    }
}

u32 rank_page_draw_players(f32 position, s32 first_row, s32 flags) {
    const s32 page = page_of(first_row, players_pages);
    const u32 row = u32(page / 2);
    player_evaluation e;
    std::memcpy(&e, g_user_data + rank_players_offset + row * rank_player_row_size, sizeof e);
    rank_panel_draw_player(position, flags, 0, &e, s32(row));
    // Named once a page, as the score tables are, for a test of the real program to read.
    if (last_traced.variant != players_trace_variant || last_traced.first_row != first_row) {
        last_traced = { players_trace_variant, first_row };
        char name[sizeof e.name + 1] = {};
        std::memcpy(name, e.name, sizeof e.name);
        wqTrace("rank page: players row %u: %s %d\n", row, name[0] ? name : "-", e.score);
    }
    return 1;
}

u32 rank_page_draw_chapters(f32 position, s32 first_row, s32 flags) {
    const s32 first = page_of(first_row, rank_stage_list_count);
    const f32 alpha = render_draw_page_flip(&list_pages, position, u32(flags) | list_flip_flags);
    if (!(alpha > 0.0f)) return 1;
    for (u32 column = 0; column < 2; ++column) {
        const u32 c = (u32(first) + column) % rank_stage_list_count;
        sprite_draw_alpha(picture_rank_chapter0 + c, column_x[column], 34.0f, 0.2f, 1.0f, 1.0f, alpha, 5);
        rank_draw_column_header(picture_rank_chapter_header0 + c, s32(column), alpha, 0);
        draw_list(rank_stage_lists_offset + c * rank_stage_list_rows * sizeof(rank_entry), column, false, alpha);
    }
    return 1;
}

u32 rank_page_draw_vsboss(f32 position, s32 first_row, s32 flags) {
    const u32 count = rank_vsboss_list_count();
    const s32 index = page_of(first_row, count);
    if (index < 0) return 0;
    const f32 alpha = render_draw_page_flip(&list_pages, position, u32(flags) | list_flip_flags);
    if (!(alpha > 0.0f)) return 1;
    const u32 columns = count == 1 ? 1 : 2;
    for (u32 column = 0; column < columns; ++column) {
        const s32 chapter = rank_vsboss_list_chapter((u32(index) + column) % count);
        if (chapter < 0 || chapter >= s32(rank_vsboss_chapters)) continue;
        const vsboss_chapter& v = vsboss_chapters[chapter];
        sprite_draw_alpha(v.picture, column_x[column], 34.0f, 0.2f, 1.0f, 1.0f, alpha, 5);
        const s32 header = v.header;
        rank_draw_column_header(u32(header < 0 ? -header : header), s32(column), alpha, header < 0 ? 1 : 0);
        rank_cells_number(chapter + 1, 2, 0, column_x[column] + 160.0f, 80.0f, alpha);
        draw_list(rank_vsboss_lists_offset + u32(chapter) * rank_vsboss_list_rows * sizeof(rank_entry), column, true, alpha);
    }
    return 1;
}

void rank_trace_table_page(u32 variant, s32 first_row) {
    if (variant >= rank_score_table_count) return;
    if (last_traced.variant == s32(variant) && last_traced.first_row == first_row) return;
    last_traced = { s32(variant), first_row };
    for (s32 column = 0; column < 2; ++column) {
        const u32 row = u32(((first_row + column) % 8 + 8) % 8);
        score_row r;
        std::memcpy(&r, g_user_data + user_data_score_tables[variant] + row * sizeof(score_row), sizeof r);
        char name[sizeof r.name + 1] = {};
        std::memcpy(name, r.name, sizeof r.name);
        if (r.checksum == 0) wqTrace("rank page: table %u row %u: - 0\n", variant, row);
        else wqTrace("rank page: table %u row %u: %s %u\n", variant, row, name[0] ? name : "-", u32(r.total));
    }
}

void rank_trace_forget() { last_traced = {}; }
