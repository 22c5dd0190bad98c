#include "timeline_rules.h"

const s32 timeline_marks[timeline_mark_count] = { 120, 360, 600, 840, 1080, 1080, 1320, 1560, 1800, 2040, 2280 };

const timeline_sprite_row timeline_sprites[timeline_sprite_count] = {
    { 3452, 120, 36.0f, 194.0f, 0 }, { 3434, 120, 68.0f, 164.0f, 0 }, { 4012, 120, 120.0f, 272.0f, 2 },
    { 4101, 120, 16.0f, 172.0f, 0 }, { 3436, 30, 40.0f, 140.0f, 0 },  { 3437, 30, 40.0f, 140.0f, 0 },
    { 4127, 120, 14.0f, 178.0f, 0 }, { 4013, 120, 66.0f, 82.0f, 1 },  { 3372, 120, 186.0f, 80.0f, 1 },
    { 3933, 120, 140.0f, 274.0f, 2 },
};

timeline_step timeline_step_at(s32 t) {
    timeline_step s{ -1, timeline_pause_keep, 0, 0, -1.0f, 0 };
    const s32* m = timeline_marks;
    if (t == timeline_camera_hold_clock) s.hold_camera = 1;
    // Marks 0..3 and 6..9: a picture each, the pause on for its 120 frames.
    static constexpr u32 shown[] = { 0, 1, 2, 3, 6, 7, 8, 9 };
    for (u32 k : shown) {
        if (t == m[k]) s.sprite = s32(k), s.pause = timeline_pause_on;
        if (t == m[k] + 120) s.pause = timeline_pause_off;
    }
    // Mark 4: pictures 5 and 4 take turns every 30 frames for 150 frames.
    if (t == m[4]) s.sprite = 5, s.pause = timeline_pause_on;
    if (t == m[4] + 30 || t == m[4] + 90) s.sprite = 5;
    if (t == m[4] + 60 || t == m[4] + 120) s.sprite = 4;
    if (t == m[4] + 150) s.pause = timeline_pause_off;
    // After mark 8 the gauge fills, then blinks between 2 and 3 lives shown.
    if (t > m[8] + 120 && t < m[8] + 220) s.gauge = f32(t - m[8] - 120);
    else if (t == m[8] + 220) s.gauge = 100.0f;
    else if (t > m[8] + 220) {
        s.gauge = 99.0f;
        s.lives = (t & 16) ? 2 : 3;
    }
    if (t == m[10]) s.end = 1;
    return s;
}
