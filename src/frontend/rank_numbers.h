// Numbers and times of the rankings, shown by linking layout parts to digit cells: times as
// minutes, seconds and hundredths from frames (60 a second), and the mini-game page's values.
#pragma once

#include "layouts.h"
#include "wq_types.h"

constexpr s32 rank_time_cap_frames = 215999;   // shown as 59:59:99 from here on

// A time split from frames: minutes and seconds truncated, hundredths rounded half up from the
// remaining frames (59 frames give 98). A negative time splits as 0.
struct rank_time_fields {
    s32 minutes, seconds, hundredths;
};
rank_time_fields rank_time_split(s32 frames);

// Minutes (two digits, not zero-padded) at part first, seconds at first + 3 and hundredths at
// first + 6 (two digits, zero-padded); 59:59:99 from 215999 frames on.
void rank_layout_set_time(sprite_layout* layout, s32 first, const sprite_layout* digits, s32 frames);
// The same three fields at parts of their own, without the cap.
void rank_layout_set_time_parts(sprite_layout* layout, s32 minutes_part, s32 seconds_part, s32 hundredths_part,
                                const sprite_layout* digits, s32 frames);

// trunc(frames x 100 / 60 + 0.5), clamped to the s32 range.
s32 rank_frames_to_centiseconds(s32 frames);

// The mini-game page's numbers, drawn at once: `digits` digits of value at parts first ..
// first + digits - 1 of the layout, linked to the digit layout, moved right by dx, at depth
// 15 - part x 0.00001 with the given alpha; leading zeros left out unless zero_pad (the last
// digit is always drawn). A negative value draws as 0.
struct rank_number_place {
    sprite_layout* layout;
    const sprite_layout* digits;
    u32 picture;
    f32 dx;
    f32 alpha;
};
void rank_draw_digits(const rank_number_place& at, s32 first, s32 digits, s32 value, u32 zero_pad);
// Hundredths of a second as h (part first), mm (first + 1), ss (first + 3), cc (first + 5).
void rank_time_draw_hours(const rank_number_place& at, s32 first, s32 centiseconds);
// Hundredths of a second as mm (part first, leading zero left out), ss (first + 2), cc (first + 4).
void rank_time_draw_minutes(const rank_number_place& at, s32 first, s32 centiseconds);
// (v / 1000) % 100 at part first (leading zero left out) and v % 1000 in three zero-padded
// digits at first + 2.
void rank_value_draw_thousandths(const rank_number_place& at, s32 first, s32 value);
