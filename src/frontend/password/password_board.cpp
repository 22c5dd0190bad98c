#include "password_board.h"

#include "keyboard_input.h"
#include "password_codes.h"
#include "password_pictures.h"
#include "password_unlocks.h"
#include "resource_queue.h"
#include "sprites.h"

s32 g_password_awarded = password_none;
s32 g_password_fade = 0;

namespace {

constexpr u32 centred = 10;
constexpr f32 frame_depth = 2.0f, text_depth = 1.0f;

// The line at the board's foot says what the code opens.
u32 line_picture(s32 index) {
    switch (index) {
    case 20: return picture_password_line_expert;
    case 22: return picture_password_line_attack;
    case 23: return picture_password_line_arcade;
    case 24: return picture_password_line_story;
    default: return picture_password_line_any;
    }
}

void draw(u32 picture, f32 x, f32 y, f32 depth, f32 alpha) {
    sprite_draw_alpha(picture, x, y, depth, 1.0f, 1.0f, alpha, centred);
}

void draw_board(s32 index, f32 alpha) {
    for (u32 k = 0; k < 5; ++k)
        draw(picture_password_frame0 + k, password_strip_first_x + f32(k) * password_strip_step, password_board_y,
             frame_depth, alpha);
    draw(picture_password_title, password_title_x, password_title_y, text_depth, alpha);
    draw(picture_password_caption, password_caption_x, password_caption_y, text_depth, alpha);
    const char* code = unlock_code_table[index];
    for (u32 i = 0; i < password_code_length && code[i]; ++i) {
        const char c = code[i];
        if (c < 'A' || c > 'Z') continue;
        draw(password_letter_pictures[c - 'A'], password_letter_first_x + f32(i) * password_letter_step,
             password_board_y, text_depth, alpha);
    }
    draw(line_picture(index), password_line_x, password_line_y, text_depth, alpha);
}

// The board's alpha at a counter value and the counter after this frame: up by one a frame
// to full, held there until a confirm, then up again to the end.
struct fade_step {
    f32 alpha;
    s32 next;
    bool finished;
};
fade_step fade_advance(s32 counter, bool confirmed) {
    constexpr s32 full = password_fade_frames, gone = 2 * password_fade_frames;
    if (counter < full) return { f32(counter < 0 ? 0 : counter) / f32(full), counter + 1, false };
    if (counter == full) return { 1.0f, confirmed ? full + 1 : full, false };
    return { 1.0f - f32(counter - full) / f32(full), counter + 1, counter + 1 >= gone };
}

} // namespace

void password_award(s32 index) {
    if (password_content_unlocked(index)) return;
    g_password_awarded = index;
}

u32 password_is_awarded(s32 index) { return g_password_awarded == index ? 1 : 0; }

// Loaded before the board's first frame, as the name entry's pictures are: a board drawn while
// its group still loads would draw pictures that have no texture yet.
void password_sprites_load() {
    res_request_picture_group(picture_password_board_group_number);
    res_wait_all();
    g_password_fade = 0;
}

void password_sprites_release() {
    g_password_awarded = password_none;
    res_request_picture_group_unload(picture_password_board_group_number);
}

u32 password_draw_awarded(u32) {
    const s32 index = g_password_awarded;
    if (index < 0 || u32(index) >= password_code_count) return 1;
    const fade_step s = fade_advance(g_password_fade, (g_pad_pressed & password_confirm_bits) != 0);
    g_password_fade = s.next;
    if (s.finished) return 1;
    draw_board(index, s.alpha);
    return 0;
}
