// HUD digits of the book games.
#include "book_hud.h"

#include "minigame_pictures.h"
#include "resource_queue.h"
#include "sprites.h"

namespace {
constexpr u32 hud_flags = 5;
constexpr f32 digit_step = 24.0f, mark_step = 12.0f;
} // namespace

f32 book_hud_time_left(const book_time& t, f32 x, f32 scale) {
    // At scale 1 an hour's digit and colon take 24 + 12 = 36, so x = 100 starts the field at 64
    // and the minutes still begin at 100.
    return t.count == 7 ? x - (digit_step + mark_step) * scale : x;
}

f32 book_hud_time_width(const book_time& t, f32 scale) {
    // Seven digits span 7 * 24 + 3 * 12 = 204, six span 168; less the 36 left of x, both end at x
    // + 168.
    const u32 marks = t.count == 7 ? 3u : 2u;
    return (digit_step * f32(t.count) + mark_step * f32(marks)) * scale;
}

void book_hud_request_pictures() {
    res_request_picture_group(minigame_picture_group);
    res_wait_all();
}

void book_hud_draw_time(const book_time& t, f32 x, f32 y, f32 alpha, f32 scale) {
    // Separators stand after the hours (h:mm:ss.cc), the minutes and the seconds.
    const u32 hours = t.count == 7 ? 1u : 0u;
    // Counts the digits up to the end of the minutes: 1 for five digits, 2 for six, 3 for seven.
    const u32 minutes_end = hours + (t.count == 5 ? 1u : 2u);
    f32 pen = book_hud_time_left(t, x, scale);
    for (u32 i = 0; i < t.count; ++i) {
        // A blank digit still moves the pen, so the others keep their columns.
        if (t.digits[i] != book_blank)
            sprite_draw_alpha(u32(minigame_picture_time_digit0 + t.digits[i]), pen, y, 0.02f, scale, scale, alpha, hud_flags);
        pen += digit_step * scale;
        const bool colon = (hours && i == 0) || i + 1 == minutes_end;
        const bool point = i + 3 == t.count;
        if (colon || point) {
            sprite_draw_alpha(colon ? minigame_picture_time_colon : minigame_picture_time_point, pen - 4.0f * scale, y, 0.02f,
                              scale, scale, alpha, hud_flags);
            pen += mark_step * scale;
        }
    }
}

void book_hud_draw_number(s32 value, s32 digits, f32 x, f32 y, bool all_digits) {
    if (value < 0) value = 0;
    for (s32 k = digits - 1, v = value; k >= 0; --k, v /= 10) {
        // The last digit is drawn even for 0. With four digits, 50 draws 0, then 5, and stops;
        // 1234 in three digits shows 234.
        if (v == 0 && k != digits - 1 && !all_digits) break;   // leading zeros stay blank
        sprite_draw(u32(minigame_picture_score_digit0 + v % 10), x + 16.0f * f32(k), y, 0.02f, 1.0f, 1.0f, 0, hud_flags);
    }
}
