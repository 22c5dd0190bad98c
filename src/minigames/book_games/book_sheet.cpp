// The book games' sheet: what they draw from their own picture group and the result groups.
#include "book_sheet.h"

#include "book_hud.h"
#include "book_page_models.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "cutscene_card_content.h"
#include "layout_file.h"
#include "book_pictures.h"
#include "rank_draw.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "text_glyph_models.h"
#include "vs_presenter_content.h"
#include "vs_boss_pictures.h"

namespace {

constexpr u32 anchor_centre = 0xA;
constexpr u32 ranking_group = 481;
constexpr f32 front = 1.0f;
constexpr f32 name_prompt_scale = 0.9f;
constexpr u32 anchor_left_middle = 0x9;   // x at the left edge, y at the middle
// The book's covers and pages (238), the glyph models of the names (240), the result screens'
// shared groups (244, 241); the rank marks are asked for by id as well, and come with 238.
constexpr u32 book_model_groups[] = { book_model_group, text_glyph_model_group, vs_result_model_group, cutscene_card_group };

// A mark centred on screen point (x, y), facing the eye.
void draw_mark(u32 model, f32 x, f32 y, f32 alpha) {
    if (g_focal_scale == 0.0f) return;
    const f32 k = book_mark_depth / g_focal_scale;
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(k * (x - 320.0f), k * (240.0f - y), -book_mark_depth);
    matrix_scale(book_mark_scale, book_mark_scale, book_mark_scale);
    model_draw_alpha(model, alpha);
    matrix_pop(1);
}

} // namespace

void book_sheet_load_book_groups() {
    // The page codes' models and the ranking font's cells come with the layout file.
    layout_tables_load();
    res_request_picture_group(ranking_group);
    for (u32 g : book_model_groups) res_request_model_group(g);
    res_request_picture_group(vs_result_picture_group);
    for (u32 m : book_single_model_ids) res_request_model(m);
    res_request_picture_group(book_picture_group);
    res_wait_all();
}

std::array<u32, 2> book_rank_marks(s32 position) {
    if (position >= 0 && position < 3) return { book_model_ribbon_first + u32(position), book_model_medal_first + u32(position) };
    if (position >= 3 && position < 5) return { book_model_rosette, 0 };
    return { book_model_unranked, 0 };
}

void book_sheet_load() {
    res_request_picture_group(book_picture_group);
    res_wait_all();
}

void book_sheet_draw_backdrop(f32 alpha) {
    render_set_sprite_layer(8);
    sprite_draw_alpha(book_picture_paper, 0.0f, 0.0f, 40.0f, 80.0f, 60.0f, alpha, 5);
    render_set_sprite_layer(0);
}

void book_sheet_draw(u32 picture, f32 x, f32 y, f32 alpha) {
    sprite_draw_alpha(picture, x, y, front, 1.0f, 1.0f, alpha, anchor_centre);
}

void book_sheet_draw_summary(const results_book& b, s32 v) {
    const s32 position = b.rank_position >= 0 && b.rank_position < 5 ? b.rank_position : 5;
    book_sheet_draw(u32(book_picture_rank0 + position), 520.0f, 72.0f, b.page_alpha);
    for (u32 m : book_rank_marks(position)) if (m) draw_mark(m, book_mark_x, book_mark_y, b.page_alpha);
    book_sheet_draw(book_picture_grade, 470.0f, 108.0f, b.page_alpha);
    book_hud_draw_number(b.grade + 1, 1, 520.0f, 96.0f);
    if (v != 1) return;
    rank_draw_history_graph(b.list, 1, b.page_alpha);
    if (b.name_state != 1) return;
    // The prompt's text starts at its picture's left edge: drawn a little smaller from the left
    // page's margin, it stays on that page, clear of the spine.
    sprite_draw_alpha(vs_picture_result_typing, 44.0f, 404.0f, front, name_prompt_scale, name_prompt_scale, 1.0f, anchor_left_middle);
    for (u32 set = 0; set < 3; ++set)
        book_sheet_draw(u32(vs_picture_page_button_first + set + (b.name.charset == set ? 3 : 0)), 180.0f + 140.0f * f32(set),
                        444.0f, 1.0f);
}
