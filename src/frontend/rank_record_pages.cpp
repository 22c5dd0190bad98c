// The pages of the records that keep five best results and a play history: the drills, the
// courses and the mini games, two records a page.
#include <cstring>

#include "game_state.h"
#include "rank_draw.h"
#include "rank_layout.h"
#include "rank_page_cells.h"
#include "rank_screen_pictures.h"
#include "rank_screen_sets.h"
#include "rank_screens.h"
#include "sprites.h"
#include "ui_pages.h"
#include "user_data.h"

namespace {

constexpr u8 record_page_codes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
// Codes are counted in pairs, so ten of them make five entries.
constexpr ui_page_list record_pages = { record_page_codes, s32(sizeof record_page_codes / 2) };
// No page frame and no arrows: the headers and pictures stand where they would be.
constexpr u32 record_flip_flags = 0;

constexpr f32 column_x[2] = { 62.0f, 361.0f };
constexpr f32 plays_y = 116.0f, history_y = 150.0f, rows_top = 290.0f, row_height = 26.0f;
// One more than the number of course records, so the last position repeats the first record; see
// the wrap in rank_page_draw_courses.
constexpr u32 course_pages = 4;

// Gives 0 to n - 1 for negative v too: with n = 4, -1 becomes 3. n must not be 0, so the mini
// games check their count before calling it.
s32 wrap(s32 v, s32 n) { return ((v % n) + n) % n; }

// Copies the whole record out of the raw bytes, so drawing works on a properly typed object of its
// own.
rank_record record_at(u32 offset) {
    rank_record r;
    std::memcpy(&r, g_user_data + offset, sizeof r);
    return r;
}

// What every record column shows: plays, history graph and the five rows. Course values of
// kind 1 are times in frames, the others numbers of up to 5 digits.
enum class value_style { by_kind, course };
// The meaning of kind depends on style: by_kind hands it to rank_cells_value, while course only
// tells times (1) from plain numbers.
void draw_record(const rank_record& r, u32 column, u32 kind, value_style style, f32 alpha) {
    const f32 x = column_x[column];
    if (alpha >= 1.0f) {   // the menu letters have no alpha of their own: shown once the page lies open
        rank_menu_text_draw(rank_text_pixels, 0, "Plays", x, plays_y);
        rank_menu_text_draw(rank_text_pixels, 0, "History", x, history_y);
    }
    rank_cells_plays(r.plays, x + 96.0f, plays_y, alpha);
    rank_draw_history_graph(&r, s32(column), alpha);
    for (u32 row = 0; row < rank_record_rows; ++row) {
        const rank_entry& e = r.rows[row];
        const f32 y = rows_top + row_height * f32(row);
        rank_cells_rank(row, x, y, alpha);
        // Only a row with neither value nor name is empty. Its rank is already drawn, so the list
        // keeps all its rank numbers, and a named row with value 0 is still shown.
        if (e.value == 0 && e.name[0] == 0) continue;
        if (style == value_style::by_kind) {
            // Passed unmasked because rank_cells_value applies the mask itself; the frame count
            // drives the blinking separators.
            rank_cells_value(kind, e.value, x + 40.0f, y, alpha, g_frame_count);
        } else {
            // The cells used for courses do not mask, so it is done here, before the value is read
            // as a time or capped at five digits.
            const s32 v = s32(u32(e.value) & rank_value_mask);
            if (kind == 1) rank_cells_time(v, x + 40.0f, y, alpha);
            else rank_cells_number(v > 99999 ? 99999 : v, 5, 0, x + 40.0f, y, alpha);
        }
        // Names start at the same x whatever the kind of value, which keeps them in one line down
        // the column.
        rank_cells_name(e.name, x + 154.0f, y, alpha);
    }
}

f32 open_page(f32 position, s32 flags) {
    return render_draw_page_flip(&record_pages, position, u32(flags) | record_flip_flags);
}

} // namespace

u32 rank_page_draw_drills(f32 position, s32 first_row, s32 flags) {
    const f32 alpha = open_page(position, flags);
    // A faded-out page still returns 1: it exists, there is just nothing to draw at this moment.
    if (!(alpha > 0.0f)) return 1;
    const s32 first = wrap(first_row, s32(rank_drills_shown));
    for (u32 column = 0; column < 2; ++column) {
        // The second column wraps as well, so the last drill is paired with the first.
        const u32 d = (u32(first) + column) % rank_drills_shown;
        rank_draw_column_header(picture_rank_drill_header, s32(column), alpha, 0);
        // The label follows the same rule as the menu text in draw_record and waits for full
        // alpha, while the number beside it fades with the page.
        if (alpha >= 1.0f) rank_menu_text_draw(rank_text_pixels, 0, "No", column_x[column], 56.0f);
        rank_cells_number(s32(d + 1), 2, 0, column_x[column] + 40.0f, 56.0f, alpha);
        draw_record(record_at(rank_drills_offset + d * sizeof(rank_record)), column, rank_drill_value_kinds[d],
                    value_style::by_kind, alpha);
    }
    return 1;
}

u32 rank_page_draw_courses(f32 position, s32 first_row, s32 flags) {
    // Picture, header, stored record and value kind share the index k, so these tables must keep
    // the order of the records in the user data.
    static constexpr u16 pictures[rank_course_record_count] = { 2095, 2094, 2096 };
    static constexpr u16 headers[rank_course_record_count] = { 2092, 2091, 2093 };
    const f32 alpha = open_page(position, flags);
    if (!(alpha > 0.0f)) return 1;
    // Wrapped to four positions first, then to three records: first_row 0, 1, 2, 3 start at
    // records 0, 1, 2, 0, and -1 starts at record 0 by way of 3.
    const u32 first = u32(wrap(first_row, s32(course_pages))) % rank_course_record_count;
    for (u32 column = 0; column < 2; ++column) {
        const u32 k = (first + column) % rank_course_record_count;
        sprite_draw_alpha(pictures[k], column_x[column], 34.0f, 0.2f, 1.0f, 1.0f, alpha, 5);
        rank_draw_column_header(headers[k], s32(column), alpha, 0);
        draw_record(record_at(rank_courses_offset + k * sizeof(rank_record)), column, rank_course_value_kinds[k],
                    value_style::course, alpha);
    }
    return 1;
}

u32 rank_page_draw_minigames(f32 position, s32 first_row, s32 flags) {
    const u32 count = rank_minigame_list_count();
    // Returns 0 for an empty list, and must come before the wrap and the modulo below, which
    // divide by count.
    if (count == 0) return 0;
    const f32 alpha = open_page(position, flags);
    if (!(alpha > 0.0f)) return 1;
    const u32 index = u32(wrap(first_row, s32(count)));
    // With a single entry the modulo would put the same record in both columns, so only the left
    // one is drawn.
    const u32 columns = count == 1 ? 1 : 2;
    for (u32 column = 0; column < columns; ++column) {
        const rank_minigame_entry* e = rank_minigame_list_entry((index + column) % count);
        // The slot picks the record in the user data, so an entry without a valid slot leaves its
        // column blank.
        if (!e || e->slot >= rank_minigame_record_count) continue;
        // Menu index 1's ten levels share the first header; the other games have one each.
        u32 header = 0;
        // The offset found here picks both header and icon: menu index 7 takes the fourth of each.
        // Indexes not listed use the first.
        switch (e->menu_index) {
        case 2: header = 1; break;
        case 3: header = 2; break;
        case 7: header = 3; break;
        case 8: header = 4; break;
        default: break;
        }
        const f32 x = column_x[column];
        rank_draw_column_header(picture_rank_minigame_header0 + header, s32(column), alpha, 0);
        sprite_draw_alpha(picture_rank_minigame_icon0 + header, x + 8.0f, 44.0f, 0.2f, 1.0f, 1.0f, alpha, 5);
        if (e->menu_index == 1) {
            // The first level sits in slot 1 and the others follow from slot 14: slot 1 shows 1,
            // slot 14 shows 2 and slot 22 shows 10.
            const s32 level = e->slot == 1 ? 0 : s32(e->slot) - 13;
            sprite_draw_alpha(picture_rank_level_plate, x + 48.0f, 52.0f, 0.2f, 1.0f, 1.0f, alpha, 5);
            rank_cells_number(level + 1, 2, 0, x + 82.0f, 52.0f, alpha);
        }
        // Read by slot and not by place in the list, so the order of the list does not affect
        // which record is shown.
        draw_record(record_at(rank_minigames_offset + u32(e->slot) * sizeof(rank_record)), column, e->value_kind,
                    value_style::by_kind, alpha);
    }
    return 1;
}
