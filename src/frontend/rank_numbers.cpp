/*
 * Splits frame counts and hundredths of a second into digit groups and shows them by linking parts
 * of a sprite layout to digit cells. The layout setters only prepare the parts and leave the
 * drawing to the caller, while the draw functions go through rank_draw_digits, which links and
 * draws at once. Both ways write into the caller's layout.
 */
#include "rank_numbers.h"

// 3725 frames give 1 minute, 2 seconds and 5 frames left, which make (500 + 30) / 60 = 8
// hundredths. The most is 98, so the rounding never carries into the seconds.
rank_time_fields rank_time_split(s32 frames) {
    if (frames < 0) frames = 0;
    const s32 minutes = frames / 3600;
    const s32 r = frames - minutes * 3600;
    const s32 seconds = r / 60;
    // trunc(f x 100 / 60 + 0.5) for f = 0..59, in integers.
    const s32 hundredths = ((r - seconds * 60) * 100 + 30) / 60;
    return { minutes, seconds, hundredths };
}

void rank_layout_set_time(sprite_layout* layout, s32 first, const sprite_layout* digits, s32 frames) {
    // Without the cap 215999 would read 59:59:98, and one frame more would show 60 minutes.
    const rank_time_fields t = frames >= rank_time_cap_frames ? rank_time_fields{ 59, 59, 99 } : rank_time_split(frames);
    sprite_set_part_digits(layout, first, 2, 0, digits, u32(t.minutes));
    // Part first + 2 is left free, as is first + 5 below: rank_cells_time puts its separators
    // there.
    sprite_set_part_digits(layout, first + 3, 2, 1, digits, u32(t.seconds));
    sprite_set_part_digits(layout, first + 6, 2, 1, digits, u32(t.hundredths));
}

void rank_layout_set_time_parts(sprite_layout* layout, s32 minutes_part, s32 seconds_part, s32 hundredths_part,
                                const sprite_layout* digits, s32 frames) {
    const rank_time_fields t = rank_time_split(frames);
    sprite_set_part_digits(layout, minutes_part, 2, 0, digits, u32(t.minutes));
    sprite_set_part_digits(layout, seconds_part, 2, 1, digits, u32(t.seconds));
    sprite_set_part_digits(layout, hundredths_part, 2, 1, digits, u32(t.hundredths));
}

s32 rank_frames_to_centiseconds(s32 frames) {
    // trunc(f x 100 / 60 + 0.5) is trunc((100 f + 30) / 60): exact in 64-bit integers.
    const s64 c = (s64(frames) * 100 + 30) / 60;
    if (c > 2147483647) return 2147483647;
    if (c < -2147483647 - 1) return -2147483647 - 1;
    return s32(c);
}

void rank_draw_digits(const rank_number_place& at, s32 first, s32 digits, s32 value, u32 zero_pad) {
    if (!at.layout || digits <= 0 || digits > 10) return;
    sprite_set_part_digits(at.layout, first, digits, zero_pad, at.digits, u32(value < 0 ? 0 : value));
    for (s32 part = first; part < first + digits; ++part) {
        if (part < 0 || part >= at.layout->part_count || !at.layout->parts[part].visible) continue;
        // The offset draw adds the layouts' depth 15.2 and steps part k forward by k x 0.00001:
        // depth 15 - k x 0.00001.
        sprite_draw_part_offset(at.picture, at.layout, part, at.alpha, at.dx, 0.0f, 15.0f - 15.2f);
    }
}

// 366105 shows as 1, 01, 01, 05; the hours wrap at 24.
void rank_time_draw_hours(const rank_number_place& at, s32 first, s32 centiseconds) {
    const s32 v = centiseconds < 0 ? 0 : centiseconds;
    rank_draw_digits(at, first, 1, (v / 360000) % 24, 0);
    rank_draw_digits(at, first + 1, 2, (v / 6000) % 60, 1);
    rank_draw_digits(at, first + 3, 2, (v / 100) % 60, 1);
    rank_draw_digits(at, first + 5, 2, v % 100, 1);
}

// The minutes wrap at 60, so 360000 would show as 0 minutes; draw_centiseconds takes the hour form
// from there on.
void rank_time_draw_minutes(const rank_number_place& at, s32 first, s32 centiseconds) {
    const s32 v = centiseconds < 0 ? 0 : centiseconds;
    rank_draw_digits(at, first, 2, (v / 6000) % 60, 0);
    rank_draw_digits(at, first + 2, 2, (v / 100) % 60, 1);
    rank_draw_digits(at, first + 4, 2, v % 100, 1);
}

// 12345 shows as 12 and 345; 123456 wraps to 23 and 456.
void rank_value_draw_thousandths(const rank_number_place& at, s32 first, s32 value) {
    const s32 v = value < 0 ? 0 : value;
    rank_draw_digits(at, first, 2, (v / 1000) % 100, 0);
    rank_draw_digits(at, first + 2, 3, v % 1000, 1);
}
