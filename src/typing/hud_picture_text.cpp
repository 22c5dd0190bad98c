// Picture text, the shared gauge, the sound repeat and the tile backdrop.
#include "hud_picture_text.h"

#include <cstring>

#include "framework_services.h"
#include "loading_backdrop_pictures.h"
#include "stage_services.h"
#include "typing_services.h"

// Turns ASCII strings into rows of sprites, runs two small per-frame tasks and covers the screen
// with tiles. Text goes character by character through one lookup to a picture number, and x moves
// on by a fixed advance whether or not a picture was found. The gauge task is steered from outside
// through this one float: spawning sets it to 1.0, other code changes it, and the task moves its
// own shown and trail values after it until 0.0 or -1.0 brings the task to its end. The sound task
// carries its own countdown and needs no further calls.
f32 g_boss_gauge = -1.0f;

namespace {

constexpr u32 picture_digit_0 = 1855;
constexpr u32 picture_lower_a = 1895;
constexpr u32 picture_upper_t = 1921;
// A to S; T to Z follow one another from 1921.
constexpr u32 picture_upper[19] = { 1865, 1867, 1871, 1874, 1875, 1876, 1877, 1878, 1880, 1882,
                                    1883, 1885, 1886, 1887, 1888, 1889, 1892, 1893, 1894 };
constexpr f32 gauge_length = 172.8f;
// 172.8 / 10.8 makes the bar picture 16 pixels wide at scale 1, so the two constants must change
// together.
constexpr f32 gauge_scale = 10.8f;     // the bar picture's scale for the whole length
constexpr f32 gauge_fill_step = 0.01f;
constexpr f32 gauge_trail_step = 0.001f;

void draw_text_row(f32 x, f32 y, const char* text, u32 flags) {
    for (const char* c = text; *c; ++c, x += hud_text_advance)
        if (const u32 picture = hud_text_picture(*c))
            sprite_draw(picture, x, y, 1.0f, hud_text_scale, hud_text_scale, 0, flags);
}

void draw_centred(f32 x_offset, f32 y, const char* text, u32 flags) {
    if (!text) return;
    // Each byte counts as one advance, so a text of five characters takes 56 pixels and starts at
    // 320 - 28 = 292.
    const f32 x = 320.0f - hud_text_advance * f32(std::strlen(text)) / 2 + x_offset;
    draw_text_row(x, y, text, flags);
}

} // namespace

// Digits, small letters and T to Z are unbroken runs, so an offset from the first is enough ('c'
// gives 1895 + 2 = 1897). A to S have gaps, some of them filled by punctuation, and need the
// table.
u32 hud_text_picture(char c) {
    if (c >= '0' && c <= '9') return picture_digit_0 + u32(c - '0');
    if (c >= 'a' && c <= 'z') return picture_lower_a + u32(c - 'a');
    if (c >= 'A' && c <= 'S') return picture_upper[c - 'A'];
    if (c >= 'T' && c <= 'Z') return picture_upper_t + u32(c - 'T');
    switch (c) {
    case '!': return 1868;
    case '\'': return 1866;
    case ',': return 1884;
    case '-': return 1870;
    case '.': return 1890;
    case '?': return 1879;
    case '~': return 1872;
    default: return 0;
    }
}

void hud_draw_text_centred(f32 x_offset, f32 y, const char* text) { draw_centred(x_offset, y, text, 0); }

void hud_draw_text_colored(f32 x_offset, f32 y, const char* text, f32 red, f32 green, f32 blue) {
    // The tint is shared drawing state: it is set before the sprites that carry the tint flag and
    // put back afterwards, or later tinted drawing would take this colour.
    render_set_tint(red, green, blue);
    draw_centred(x_offset, y, text, tex_flag_tint);
    light_restore_scene_tint();
}

void hud_draw_text_lines(f32 x, f32 y, const char* text) {
    if (!text) return;
    f32 cx = x;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            cx = x;
            y += hud_text_line_height;
            continue;
        }
        if (const u32 picture = hud_text_picture(*c)) sprite_draw(picture, cx, y, 1.0f, hud_text_scale, hud_text_scale, 0, 0);
        cx += hud_text_advance;
    }
}

void hud_shared_gauge_run(task_header* task) {
    hud_gauge_task& g = *reinterpret_cast<hud_gauge_task*>(task);
    if (g_boss_gauge == -1.0f) {
        task_end_current();
        return;
    }
    // A rise climbs 0.01 a frame, about 100 frames from 0 to 1.0, and takes the trail along so
    // that no lost part shows.
    if (g.shown < g_boss_gauge) {
        g.shown += gauge_fill_step;
        if (g.shown > g_boss_gauge) g.shown = g_boss_gauge;
        g.trail = g.shown;
    } else {
        g.shown = g_boss_gauge;   // a loss shows at once; the trail follows slowly
    }
    g.trail -= gauge_trail_step;
    // The trail must not fall below shown, or picture 352 would get a negative width. After a loss
    // from 1.0 to 0.75 it needs about 250 frames to catch up.
    if (g.trail < g.shown) g.trail = g.shown;
    // Once empty, the bar blinks to its end even if the gauge rises again meanwhile.
    if (g.blink == 0 && g_boss_gauge == 0.0f) g.blink = 1;
    if (g.blink != 0) {
        if (g.blink == hud_gauge_blink_frames) {
            task_end_current();
            return;
        }
        ++g.blink;
        // The bar is hidden while the last digit of blink is 0 to 4 and drawn from 5 to 9.
        if (g.blink % 10 < 5) return;
    }
    // Three strips meet end to end and always add up to the whole length. With shown 0.5 and trail
    // 0.75, picture 350 covers the first 86.4 pixels, 352 the next 43.2 and 351 the last 43.2.
    const f32 left = g.x - gauge_length / 2;
    sprite_draw(351, left + gauge_length * g.trail, g.y, 0.0093f, gauge_scale * (1 - g.trail), 0.8f, 0, 41);
    sprite_draw(352, left + gauge_length * g.shown, g.y, 0.0092f, gauge_scale * (g.trail - g.shown), 0.8f, 0, 41);
    sprite_draw(350, left, g.y, 0.0091f, gauge_scale * g.shown, 0.8f, 0, 41);
    sprite_draw(353, g.x, g.y, 0.0094f, 0.72f, 0.8f, 0, 10);
}

void hud_spawn_shared_gauge(f32 x, f32 y) {
    task_header* task = task_create(hud_shared_gauge_run, sizeof(hud_gauge_task));
    if (!task) return;
    task_clear_work(task);
    hud_gauge_task& g = *reinterpret_cast<hud_gauge_task*>(task);
    g.x = x;
    g.y = y + 8.0f;
    g.shown = 0.0f;
    g.trail = 1.0f;
    g.blink = 0;
    // Without this, a gauge still at -1.0 would end the new task on its first run.
    g_boss_gauge = 1.0f;
}

void hud_sound_repeat_run(task_header* task) {
    hud_sound_repeat_task& r = *reinterpret_cast<hud_sound_repeat_task*>(task);
    if (r.remaining == 0 || g_event_skip || g_skip_prompt_used) {
        task_end_current();
        return;
    }
    if (r.counter == r.interval) {
        r.counter = 0;
        sound_play_cue(r.cue);
        --r.remaining;
    }
    ++r.counter;
}

void hud_sound_repeat(u32 cue, u16 count, u16 interval) {
    // A count of 0 would leave 65,535 plays pending.
    if (count == 0) return;
    sound_play_cue(cue);
    task_header* task = task_create(hud_sound_repeat_run, sizeof(hud_sound_repeat_task));
    if (!task) return;
    task_clear_work(task);
    hud_sound_repeat_task& r = *reinterpret_cast<hud_sound_repeat_task*>(task);
    r.cue = cue;
    // The first play is already done. With count 3 and interval 10 the task plays on its 10th and
    // 20th runs and ends on the 21st.
    r.remaining = u16(count - 1);
    // An interval of 0 would never meet the counter, which starts at 1, before it wraps.
    r.interval = interval == 0 ? 1 : interval;
    r.counter = 1;
}

void hud_draw_tile_backdrop() {
    sprite_params p{};
    p.depth = 0.9999f;
    p.scale_x = p.scale_y = 1.0f;
    p.u0 = p.v0 = 0.0f;
    p.u1 = p.v1 = 1.0f;
    p.colour = 0;
    p.alpha = 1.0f;
    p.blend = -1;
    p.flags = 5;
    for (u32 row = 0; row < loading_backdrop_rows; ++row)
        for (u32 column = 0; column < loading_backdrop_columns; ++column) {
            p.picture = s32(loading_backdrop_tile_picture(loading_backdrop_columns * row + column));
            p.x = f32(loading_backdrop_tile_side * column);
            p.y = f32(loading_backdrop_tile_side * row);
            sprite_draw_params(p);
        }
}
