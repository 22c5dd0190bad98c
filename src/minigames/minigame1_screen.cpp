// What the picture quiz draws: the tiled background, the growing question picture on its
// board, the drifting question box, the HUD, the answer panels, the shown answer and the two
// result pages. The HUD, panels and result pages are shared with the card quiz.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "framework_services.h"
#include "hud_layout.h"
#include "matrix_transforms.h"
#include "minigame1.h"
#include "model_bank.h"
#include "layouts.h"
#include "quiz_pictures.h"
#include "render_states.h"
#include "screen_rect.h"
#include "sprites.h"
#include "typing_score.h"
#include "wq_math.h"

namespace {

// Draws the picture quiz from g_minigame1 and g_quiz, from the background behind the question to
// the winner's picture at the end. Board and question picture share one zoom, worked out from the
// time left, so they grow together about the same centre. The question box is moved by the call
// that draws it, so that call belongs once in a frame. The quiz_ functions take their values from
// parameters and g_quiz instead of g_minigame1, which lets another quiz use them. Questions, typed
// answers and the shown answer go through one glyph row routine.
constexpr u32 anchor_centre = 0xA;
constexpr u32 depth_always = 0x700;   // sprite depth test 7: drawn over the street in its queue place
constexpr u32 background_first = 4164;
constexpr f32 glyph_depth = 80.0f;
constexpr f32 glyph_step = 26.0f;
constexpr f32 picture_x0 = 150.0f, picture_y0 = 180.0f;   // the picture's place on its sheet
constexpr f32 picture_size = 2.0f;                        // 128-pixel pictures shown at 256 at full zoom
constexpr f32 box_line_step = 34.0f;
constexpr f32 two_pi = 6.2831853f;
constexpr u16 line_break = 0x814F;                        // ＾ breaks the question into lines

u16 sjis_at(const char* text, u32 i) { return u16(u8(text[2 * i]) << 8 | u8(text[2 * i + 1])); }

s32 random_value() { return wqRand(0, 32767); }

// Without leading zeros a value of 0 has its own branch, which draws one zero in the last cell:
// four digits from x 176 put it at 176 + 48 = 224. Negative values are shown as 0.
void draw_digits(s32 value, s32 digits, f32 x, f32 y, f32 depth, f32 alpha, bool leading_zeros) {
    if (value < 0) value = 0;
    if (leading_zeros) sprite_draw_number(u32(value), digits, 16, quiz_picture_digit0, x, y, depth, 1.0f, 1.0f, alpha, anchor_centre);
    else if (value == 0) sprite_draw_alpha(quiz_picture_digit0, x + 16.0f * f32(digits - 1), y, depth, 1.0f, 1.0f, alpha, anchor_centre);
    else sprite_draw_number_trim(u32(value), digits, 16, quiz_picture_digit0, x, y, depth, 1.0f, 1.0f, alpha, anchor_centre);
}

// There are as many marks as right answers needed for a majority: 5 questions give (5 + 1) / 2 =
// 3. Right answers beyond that number change nothing, since the loop ends at the last mark.
void draw_marks(f32 x, f32 y, s32 count, u32 right, f32 alpha) {
    for (s32 i = 0; i < (count + 1) / 2; ++i) {
        const u16 picture = u32(i) < right ? quiz_picture_mark_full : quiz_picture_mark_empty;
        sprite_draw_alpha(picture, x + 20.0f * f32(i), y, 1.99f, 1.0f, 1.0f, alpha, anchor_centre);
    }
}

// The question text's lines: where each begins in the glyph list and how many glyphs it has.
u32 question_lines(u32 first[3], u32 length[3]) {
    const minigame1_state& g = g_minigame1;
    const u32 chars = u32(strnlen(g.question, minigame1_text_size) / 2);
    u32 lines = 0, start = 0;
    // i runs up to chars itself, so the end of the text closes the last line as a break would. An
    // empty question therefore still gives one line, of length 0, and text after a third line is
    // left out.
    for (u32 i = 0; i <= chars && lines < 3; ++i) {
        if (i == chars || sjis_at(g.question, i) == line_break) {
            first[lines] = start;
            length[lines] = i - start;
            ++lines;
            // The break takes up a place in the glyph list too, so the next line begins one after
            // it: with a break at character 5, the first line is glyphs 0 to 4 and the second
            // starts at 6.
            start = i + 1;
        }
    }
    return lines;
}

} // namespace

// The scale goes from 0.2 to 1.0 as the time is used up: with 900 of 1800 frames left it is 0.2 +
// 0.8 * 0.5 = 0.6. A time limit of 0 leaves it at 0.2 instead of dividing by it.
f32 minigame1_picture_scale() {
    const minigame1_state& g = g_minigame1;
    if (g.state > 8) return 1.0f;
    f32 s = 0.2f;
    if (g.state >= 1 && g.state <= 7 && g.time_limit > 0)
        s = 0.2f + 0.8f * f32(g.time_limit - (g.remaining > 0 ? g.remaining : 0)) / f32(g.time_limit);
    // State 7 closes what is left of the gap to full size over 102 frames, starting from the size
    // the picture had reached: from 0.6, timer 51 gives 0.6 + 0.4 * 0.5 = 0.8.
    if (g.state == 7 && g_current_actor) s += (1.0f - s) * f32(g_current_actor->timer) / 102.0f;
    if (g.state == 8) s = 1.0f;
    return s > 1.0f ? 1.0f : s;
}

minigame1_zoom minigame1_picture_zoom() {
    const f32 s = minigame1_picture_scale();
    // k is the share of the zoom already done, 0 at scale 0.2 and 1 at full size, and moves the
    // centre from the picture's place on the sheet to the middle of the screen. Scale 0.6 gives k
    // 0.5 and the centre (235, 210).
    const f32 k = (s - 0.2f) / 0.8f;
    return { s, picture_x0 + (320.0f - picture_x0) * k, picture_y0 + (240.0f - picture_y0) * k };
}

void minigame1_countdown_hook(actor* a) {
    minigame1_state& g = g_minigame1;
    f32 alpha = 1.0f;
    if (g.state > 8) {
        // The fade-out of the result states is counted in the computer player's key timer, one
        // step per call: 15 gives alpha 0.5, and from 30 on it stays at 0. A second call in the
        // same frame would double the speed.
        const s32 counter = ++g_quiz.com.key_timer;
        alpha = f32(30 - counter) / 30.0f;
        if (alpha < 0) alpha = 0;
    } else if (g.state == 2 && g.q > 0 && a) {
        // Later questions fade in over the 90 frames of state 2; the first one has its fade in
        // state 0, counted by frame_counter below.
        alpha = f32(a->timer) / 90.0f;
    } else if (g.state == 0) {
        ++g.frame_counter;
        alpha = f32(g.frame_counter) / 90.0f;
    }
    if (alpha > 1.0f) alpha = 1.0f;
    if (g.state != 0) render_set_sprite_layer(8);
    // Twenty tiles of 128 pixels in five columns and four rows cover 640 x 512, a little more than
    // the 640 x 480 screen.
    for (u32 i = 0; i < 20; ++i)
        sprite_draw_alpha(background_first + i, 128.0f * f32(i % 5), 128.0f * f32(i / 5), 200.0f, 1.0f, 1.0f, alpha * 0.7f, 5);
    render_set_sprite_layer(0);
    if (g.state > 7) return;
    const minigame1_zoom z = minigame1_picture_zoom();
    // The depths 200, 199.99, 199.985 and 199.98 stack background, board, question picture and
    // question box, so a new layer has to fit between them. The factor 1.2 over the picture's
    // scale keeps a rim of the board in view.
    sprite_draw_alpha(quiz_picture_board, z.x, z.y, 199.99f, picture_size * z.scale * 1.2f, picture_size * z.scale * 1.2f, alpha,
                      anchor_centre);
}

void minigame1_box_start() {
    minigame1_box& b = g_minigame1.box;
    // The direction is one of 100 steps of a full turn and the speed lies between 0.8 and 4.72
    // pixels a frame before the factor 0.75. The box keeps its position, so a restart in
    // mid-flight only bends its path.
    b.angle = two_pi * f32(random_value() % 100) / 100.0f;
    b.speed = f32(10 + random_value() % 50) / 100.0f * 480.0f / 60.0f;
    b.changes = s32(f32(30 + random_value() % 70) / 100.0f * 3.0f * 60.0f);
    b.vx = std::cos(b.angle) * b.speed * 0.75f;
    b.vy = std::sin(b.angle) * b.speed * 0.75f;
}

void minigame1_box_move(f32 w, f32 h) {
    minigame1_box& b = g_minigame1.box;
    b.x += b.vx;
    b.y += b.vy;
    // Box positions are offsets from the screen centre, and lx and ly are how far the centre may
    // go with the whole box still on the screen: a box 292 wide gives lx = 320 - 146 = 174.
    const f32 lx = 320.0f - w / 2, ly = 240.0f - h / 2;
    switch (b.mode) {
    case 0: {
        // At an edge the velocity part turns inwards, truncated to whole pixels.
        if (b.x > lx) b.x = lx, b.vx = -std::trunc(std::fabs(b.vx));
        if (b.x < -lx) b.x = -lx, b.vx = std::trunc(std::fabs(b.vx));
        if (b.y > ly) b.y = ly, b.vy = -std::trunc(std::fabs(b.vy));
        if (b.y < -ly) b.y = -ly, b.vy = std::trunc(std::fabs(b.vy));
        // changes starts at a random value of about 54 to 178, so the next new direction at a
        // multiple of 120 comes after a varying time: from 100 it takes 20 frames.
        ++b.changes;
        if (b.changes % 120 == 0) minigame1_box_start();
        // At multiples of 60 there is a one in four chance that the box leaves the screen. Both
        // velocity parts must exceed 0.25, because mode 1 ends only when the box has moved right
        // out, which would take very long at a crawl.
        if (b.changes % 60 == 0 && random_value() % 100 < 25 && std::fabs(b.vx) > 0.25f && std::fabs(b.vy) > 0.25f) b.mode = 1;
        break;
    }
    case 1:
        // Once no part of the box is on the screen, its position is mirrored through the centre
        // with the velocity unchanged, so it drifts in again from the opposite side.
        if (b.x < -320.0f - w / 2 || b.x > 320.0f + w / 2 || b.y < -240.0f - h / 2 || b.y > 240.0f + h / 2) {
            b.x = -b.x, b.y = -b.y;
            b.wrap_x = b.wrap_y = 1;
            b.mode = 2;
        }
        break;
    default:
        // Each axis waits until the box is back within its limits, and only then do the edge
        // checks of mode 0 return. Going back earlier would make them snap the box to the edge in
        // one frame.
        if (b.wrap_x && std::fabs(b.x) <= lx - 5.0f) b.wrap_x = 0;
        if (b.wrap_y && std::fabs(b.y) <= ly) b.wrap_y = 0;
        if (!b.wrap_x && !b.wrap_y) b.mode = 0;
        break;
    }
}

void minigame1_draw_glyph_row(const u16* list, f32 x, f32 y, u32 count) {
    if (g_focal_scale == 0) return;
    // x and y are the top left corner of the first cell. The row ends at a zero glyph, and a glyph
    // whose model is not loaded leaves its cell blank without shifting those after it. A failed
    // push skips the glyph before the pop, which keeps the matrix stack balanced.
    for (u32 i = 0; i < count && i < quiz_glyph_count && list[i]; ++i) {
        if (!model_slot_loaded(list[i]) || !matrix_push(nullptr)) continue;
        const f32 sx = x + glyph_step * f32(i) + 12.0f, sy = y + 12.0f;
        matrix_identity();
        // Screen to view space at the glyph depth: y grows upwards there.
        matrix_translate((sx - 320.0f) * glyph_depth / g_focal_scale, (sy - 240.0f) * -glyph_depth / g_focal_scale, -glyph_depth);
        matrix_rotate_x(16384);
        matrix_scale(3.4667f, 4.5333f, 4.5333f);
        render_override_depth_func(8);   // over the street, whatever stands in front
        model_draw_alpha(list[i], 1.0f);
        render_override_depth_func(-1);
        matrix_pop(1);
    }
}

namespace {

// The box's size from the question's lines.
void question_box_size(f32* w, f32* h, u32 first[3], u32 length[3], u32* lines) {
    *lines = question_lines(first, length);
    // The width follows the longest line, with 16 pixels of margin on either side: 10 glyphs give
    // 26 * 10 + 32 = 292. The height is the same for one, two or three lines.
    u32 longest = 0;
    for (u32 i = 0; i < *lines; ++i) longest = length[i] > longest ? length[i] : longest;
    *w = 26.0f * f32(longest) + 32.0f;
    *h = 128.0f;
}

} // namespace

// Outside states 4 to 7 the result is 0 and out stays untouched, so the caller has to test the
// result first. The box is measured where it stands; moving it is left to
// minigame1_draw_question_box.
u32 minigame1_question_box_rect(screen_rect* out) {
    const minigame1_state& g = g_minigame1;
    if (!out || g.state < 4 || g.state > 7) return 0;
    u32 first[3] = {}, length[3] = {}, lines = 0;
    f32 w = 0, h = 0;
    question_box_size(&w, &h, first, length, &lines);
    *out = screen_rect_centred(320.0f + g.box.x, 240.0f + g.box.y, w, h);
    return 1;
}

void minigame1_draw_question_box(actor* a) {
    minigame1_state& g = g_minigame1;
    if (g.state < 4 || g.state > 7) return;
    u32 first[3] = {}, length[3] = {}, lines = 0;
    f32 w = 0, h = 0;
    question_box_size(&w, &h, first, length, &lines);
    if (g.state == 7) {
        // Clearing the box puts it in the middle of the screen with no velocity, so in state 7 the
        // two rectangles below are the same.
        g.box = minigame1_box{};
    } else {
        if (g.state == 4 && a && a->timer == 0) minigame1_box_start();
        minigame1_box_move(w, h);
    }
    const f32 cx = 320.0f + g.box.x, cy = 240.0f + g.box.y;
    // Words keep clear of the box where it stands now and where it moves next frame, whichever
    // of the HUD and the game runs first.
    const screen_rect now = screen_rect_centred(cx, cy, w, h);
    const screen_rect next = screen_rect_centred(cx + g.box.vx, cy + g.box.vy, w, h);
    hud_overlay_set(screen_rect_union(now, next));
    sprite_draw_alpha(quiz_picture_box, cx, cy, 199.98f, w / 64.0f, h / 64.0f, 0.85f, anchor_centre | depth_always);
    // Fewer than three lines are moved down towards the middle: two lines by 34 / 2 = 17 pixels, a
    // single one by 34.
    const f32 top = cy - h / 2 + 10.0f + (lines < 3 && lines > 0 ? box_line_step / f32(lines) : 0.0f);
    for (u32 i = 0; i < lines; ++i)
        minigame1_draw_glyph_row(g.question_glyphs + first[i], cx - w / 2 + 16.0f, top + box_line_step * f32(i), length[i]);
    // The picture shows for 16 frames and is gone for the next 16. A picture number out of range
    // falls back to the first picture, so no sprite outside the question pictures is drawn.
    if (g.frame_counter & 16) {
        const minigame1_zoom z = minigame1_picture_zoom();
        const u32 item = g.picture >= 0 && g.picture < quiz_question_pictures ? u32(g.picture) : 0;
        sprite_draw_alpha(quiz_picture_first + item, z.x, z.y, 199.985f, picture_size * z.scale, picture_size * z.scale, 1.0f,
                          anchor_centre);
    }
}

void quiz_draw_hud(const quiz_hud_view& v) {
    render_set_sprite_layer(8);
    sprite_draw_sheet_row(quiz_picture_time, quiz_sheet_row_time, quiz_sheet_rows, 280, 28, 1.99f, 1.0f, anchor_centre);
    // Frames are rounded up to seconds, so the clock shows 1 until the last frame is used: 61
    // frames left give 2, 1 gives 1 and 0 gives 0.
    draw_digits((v.remaining + 59) / 60, 3, 320.0f, 28.0f, 1.99f, 1.0f, true);
    sprite_draw_alpha(quiz_picture_label_1p, 48.0f, 28.0f, 1.99f, 1.0f, 1.0f, 1.0f, anchor_centre);
    sprite_draw_alpha(v.computer ? quiz_picture_label_com : quiz_picture_label_2p, 592.0f, 28.0f, 1.99f, 1.0f, 1.0f, 1.0f,
                      anchor_centre);
    draw_marks(96.0f, 28.0f, v.count, g_quiz.players[0].right_answers, 1.0f);
    // The right player's row starts further left the more marks it has, which keeps its last mark
    // at x 544: 5 questions give 3 marks at 504, 524 and 544.
    draw_marks(544.0f - 20.0f * f32((v.count + 1) / 2 - 1), 28.0f, v.count, g_quiz.players[1].right_answers, 1.0f);
    render_set_sprite_layer(0);
}

void minigame1_draw_hud() {
    const minigame1_state& g = g_minigame1;
    quiz_draw_hud({ g.remaining, g.count, g_quiz.com.on, g_quiz.length_limit, g.frame_counter, g.state == 5 });
}

void minigame1_draw_question_count_of(s32 count, s32 q) {
    sprite_draw_alpha(quiz_picture_count_frame, 300.0f, 240.0f, 0.01f, 1.0f, 1.0f, 1.0f, anchor_centre);
    // The number is the questions still to come, counting the present one: with 5 questions and q
    // at 0 it is 5.
    draw_digits(count - q, 1, 420.0f, 240.0f, 0.01f, 1.0f, false);
}

void minigame1_draw_question_count() { minigame1_draw_question_count_of(g_minigame1.count, g_minigame1.q); }

void quiz_draw_answer_panels(const quiz_hud_view& v) {
    // The row is 300 pixels wide in either case, so a limit above 9 makes the cells narrower: 300
    // / 16 = 18.75 pixels instead of 33.3.
    const u32 boxes = v.limit > 9 ? 16 : 9;
    for (u32 p = 0; p < 2; ++p) {
        const quiz_player& q = g_quiz.players[p];
        const f32 cx = p == 0 ? 160.0f : 480.0f, cy = 430.0f;
        if (q.state == quiz_idle) {
            if (v.question_open && (v.blink / 30) % 2 == 0)
                sprite_draw_alpha(quiz_picture_prompt, cx, cy, 1.5f, 1.0f, 1.0f, 1.0f, anchor_centre);
            continue;
        }
        sprite_draw_alpha(quiz_picture_panel, cx, cy, 1.6f, 1.2f, 1.0f, 0.9f, anchor_centre);
        const f32 step = 300.0f / f32(boxes);
        const f32 left = cx - 150.0f;
        if (q.state == quiz_answering) {
            for (u32 i = 0; i < q.line.length && i < boxes; ++i)
                sprite_draw_alpha(quiz_picture_typed_box, left + step * (f32(i) + 0.5f), cy, 1.55f, step / 32.0f, 1.0f, 1.0f,
                                  anchor_centre);
        } else if (v.blink & 16) {
            sprite_draw_alpha(q.state == quiz_right ? quiz_picture_right : quiz_picture_wrong, cx + 130.0f, cy - 24.0f, 1.5f,
                              1.0f, 1.0f, 1.0f, anchor_centre);
        }
        u16 row[quiz_glyph_count] = {};
        std::memcpy(row, q.glyphs, sizeof row);
        for (u32 i = 0; i < boxes && row[i]; ++i) {
            // Glyphs go out one at a time because these cells are not glyph_step apart. Taking 12
            // off x and y cancels the 12 that minigame1_draw_glyph_row adds, so the glyph's centre
            // falls on the cell's centre.
            const u16 one[2] = { row[i], 0 };
            minigame1_draw_glyph_row(one, left + step * (f32(i) + 0.5f) - 12.0f, cy - 12.0f, 1);
        }
    }
}

void minigame1_draw_answer_panels() {
    const minigame1_state& g = g_minigame1;
    // The question counts as open in state 5 alone, so only then does an idle player's prompt
    // blink.
    quiz_draw_answer_panels({ g.remaining, g.count, g_quiz.com.on, g_quiz.length_limit, g.frame_counter, g.state == 5 });
}

void minigame1_draw_answer() {
    const minigame1_state& g = g_minigame1;
    u32 chars = 0;
    while (chars < quiz_glyph_count && g.answer_glyphs[chars]) ++chars;
    // The glyphs are counted first because the row is centred by its length: 4 glyphs are 104
    // pixels wide and start at x 268.
    const f32 x = (640.0f - 26.0f * f32(chars)) / 2.0f;
    minigame1_draw_glyph_row(g.answer_glyphs, x, g.state >= 7 ? 308.0f : 412.0f, chars);
}

void quiz_draw_result_common(s32 count, f32 alpha) {
    // Centred where its 64 rows keep below the frame line of the panel behind the page (panel 3,
    // whose inside starts at y 48).
    sprite_draw_alpha(quiz_picture_result, 320.0f, 80.0f, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
    sprite_draw_alpha(quiz_picture_label_1p, 200.0f, 140.0f, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
    sprite_draw_alpha(g_quiz.com.on ? quiz_picture_label_com : quiz_picture_label_2p, 440.0f, 140.0f, 15.2f, 1.0f, 1.0f, alpha,
                      anchor_centre);
    draw_marks(160.0f, 180.0f, count, g_quiz.players[0].right_answers, alpha);
    draw_marks(400.0f, 180.0f, count, g_quiz.players[1].right_answers, alpha);
}

void minigame1_draw_result_page1() {
    const f32 alpha = g_minigame1.result_fade;
    sprite_draw_alpha(quiz_picture_points, 80.0f, 260.0f, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
    sprite_draw_alpha(quiz_picture_rate, 80.0f, 320.0f, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
    for (u32 p = 0; p < 2; ++p) {
        s32 points = 0;
        for (u32 kind = 1; kind <= 6; ++kind) points += score_points_of_kind(p, kind);
        const f32 x = p == 0 ? 176.0f : 416.0f;
        draw_digits(points, 4, x, 260.0f, 15.2f, alpha, false);
        // The rate has three digits and the points four, so it starts one 16-pixel cell further
        // right and both end in the same column.
        draw_digits(score_accuracy(p), 3, x + 16.0f, 320.0f, 15.2f, alpha, false);
    }
}

void quiz_draw_result_winner(u32 outcome, s32 timer, f32 alpha) {
    // The picture comes in from the right by 24 pixels every two frames: timer 0 puts it 17 * 24 =
    // 408 pixels off, timer 10 still 288, and from 34 on it stands in place.
    const s32 steps = timer / 2 < 17 ? timer / 2 : 17;
    const f32 slide = f32(17 - steps) * 24.0f;
    if (outcome == 2) {
        sprite_draw_alpha(quiz_picture_draw, 320.0f + slide, 300.0f, 15.1f, 1.0f, 1.0f, alpha, anchor_centre);
        return;
    }
    const f32 x = outcome == 0 ? 200.0f : 440.0f;
    sprite_draw_alpha(quiz_picture_wins, x + slide, 300.0f, 15.1f, 1.0f, 1.0f, alpha, anchor_centre);
}

void minigame1_draw_result_page2(actor* a) {
    const u32 r0 = g_quiz.players[0].right_answers, r1 = g_quiz.players[1].right_answers;
    u32 outcome = r0 > r1 ? 0 : r1 > r0 ? 1 : 2;
    const f32 alpha = g_minigame1.result_fade;
    if (outcome == 2) {
        // Equal right answers: the stage totals decide, and both are shown under their label.
        const s32 t0 = score_stage_total(0), t1 = score_stage_total(1);
        // Only when the totals are equal as well does the outcome stay 2, which shows the draw
        // picture.
        outcome = t0 > t1 ? 0 : t1 > t0 ? 1 : 2;
        sprite_draw_alpha(quiz_picture_total, 80.0f, 240.0f, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
        draw_digits(t0, 4, 176.0f, 240.0f, 15.2f, alpha, false);
        draw_digits(t1, 4, 416.0f, 240.0f, 15.2f, alpha, false);
    }
    quiz_draw_result_winner(outcome, a ? a->timer : 0, alpha);
}
