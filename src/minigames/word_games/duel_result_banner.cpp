/*
 * Requests and releases the picture groups of a duel, and draws its side labels, column heads,
 * outcome banner and lettered labels. Each group list is walked by one load and one unload
 * function, so a group added to a list is both loaded and released. The result-page drawings each
 * hold an over_panel for their whole body, while the play labels draw in whatever sprite state is
 * current.
 */
#include "duel_result_banner.h"

#include "book_pictures.h"
#include "duel_pictures.h"
#include "layouts.h"
#include "quiz_pictures.h"
#include "rank_draw.h"
#include "rank_pictures.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"

namespace {

constexpr u32 play_groups[] = { book_picture_group, duel_picture_group };
constexpr u32 result_groups[] = { duel_result_picture_group, book_picture_group, duel_picture_group, duel_heading_picture_group,
                                  picture_rank_group_number };
constexpr s32 banner_frames = 32;
constexpr f32 banner_x = 320.0f, banner_y = 380.0f;
constexpr u32 anchor_centre = 0xA, anchor_top_left = 5;
constexpr u32 layer_over_panel = 8;
constexpr s32 depth_always = 8;

// Over the result pages' panel, as their numbers are drawn.
struct over_panel {
    // The destructor puts back fixed values, layer 0 and depth -1, not the ones found here, so an
    // over_panel inside another would end the outer one's state early.
    over_panel() {
        render_set_sprite_layer(layer_over_panel);
        render_override_depth_func(depth_always);
    }
    ~over_panel() {
        render_override_depth_func(-1);
        render_set_sprite_layer(0);
    }
};

} // namespace

void duel_play_groups_load() {
    for (u32 g : play_groups) res_request_picture_group(g);
}
void duel_play_groups_unload() {
    for (u32 g : play_groups) res_request_picture_group_unload(g);
}
// Waits for the pictures itself, unlike duel_play_groups_load, whose caller has to wait before
// drawing.
void duel_result_groups_load() {
    for (u32 g : result_groups) res_request_picture_group(g);
    res_wait_all();
}
void duel_result_groups_unload() {
    for (u32 g : result_groups) res_request_picture_group_unload(g);
    res_wait_all();
}

void duel_labels_draw(u32 sheet, u32 computer) {
    sprite_draw_sheet_row(sheet, quiz_sheet_row_1p, quiz_sheet_rows, 40, 24, 0.0f, 1.0f, anchor_centre);
    sprite_draw_sheet_row(sheet, computer ? quiz_sheet_row_com : quiz_sheet_row_2p, quiz_sheet_rows, 600, 24, 0.0f, 1.0f,
                          anchor_centre);
}

void duel_result_heads_draw(f32 x0, f32 step, f32 y, u32 computer) {
    const over_panel layer;
    sprite_draw(duel_picture_head_1p, 320.0f + x0, 240.0f + y, 0.2f, 1.0f, 1.0f, 0, anchor_top_left);
    sprite_draw(computer ? duel_picture_head_com : duel_picture_head_2p, 320.0f + x0 + step, 240.0f + y, 0.2f, 1.0f, 1.0f, 0,
                anchor_top_left);
}

void duel_result_banner_draw(s32 timer, u32 outcome, u32 computer) {
    const over_panel layer;
    // Clamped at both ends: timer 8 gives 0.25 of the width, 32 and later give 1, and a negative
    // timer gives 0.
    const f32 grown = timer >= banner_frames ? 1.0f : timer <= 0 ? 0.0f : f32(timer) / f32(banner_frames);
    sprite_draw(duel_picture_result_plate, banner_x, banner_y, 0.3f, grown, 1.0f, 0, anchor_centre);
    if (timer < banner_frames) return;
    // An outcome that is neither side 0 nor a draw counts as side 1's, and only then does
    // `computer` matter.
    const u32 words = outcome == duel_outcome_side0   ? duel_picture_result_1p
                      : outcome == duel_outcome_draw ? duel_picture_result_draw
                      : computer                       ? duel_picture_result_com
                                                       : duel_picture_result_2p;
    sprite_draw(words, banner_x, banner_y, 0.2f, 1.0f, 1.0f, 0, anchor_centre);
}

void duel_result_label(const char* text, f32 x, f32 y) {
    const over_panel layer;
    rank_menu_text_draw(rank_text_pixels, 0, text, 320.0f + x, 240.0f + y);
}
