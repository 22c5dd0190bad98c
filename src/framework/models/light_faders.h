// The scene's two light records and their faders. Light 0 is the light of the scene; light 1
// is the one scenes switch to for some of their models (scene_lights.h). Each record holds a
// direction, a fog colour and range, and a tint; the stage's event script sets or fades every
// parameter, and the per-scene light task runs the faders of both lights once a frame and
// hands light 0's fog range and tint to the renderer.
//
// Main thread only.
#pragma once

#include "script_words.h"
#include "wq_types.h"

struct task_header;

struct light_params {
    f32 world_direction[3];
    f32 view_direction[3];
    s32 x_angle;                // angle16 units
    s32 y_angle;
    s32 fog_red;                // 0..255; the fog hook packs them as red << 16 | green << 8 | blue
    s32 fog_green;
    s32 fog_blue;
    f32 fog_start;
    f32 fog_end;
    u16 fog_enabled;            // non-zero: light_apply_fog hands the range over
    u16 fog_packed;             // low byte e, high byte m: the fog reaches m * 2^(e - 7)
    f32 tint_red;
    f32 tint_green;
    f32 tint_blue;
    f32 tint_alpha;             // also the level of the renderer's ambient colour
};

extern light_params g_light_state;     // light 0
extern light_params g_light_state_b;   // light 1

// A value that moves toward a target by step each frame while active.
struct light_fader {
    u32 active;                 // 1 running
    f32 current;
    f32 target;
    f32 step;                   // never negative
};

// Faders by parameter, one set per light.
enum : u32 {
    light_fader_fog_start = 0,
    light_fader_fog_end = 1,
    light_fader_fog_red = 2,     // 3, 4: green, blue; their fields take the value truncated
    light_fader_tint_red = 5,    // 6, 7: green, blue
    light_fader_tint_alpha = 8,
    light_fader_count = 9,
};
extern light_fader g_light_faders[light_fader_count];
extern light_fader g_light_faders_b[light_fader_count];

// Parameter selectors of the event commands. A selector above 10 names nothing: the command
// ends after it.
enum : u32 {
    light_sel_fog_start = 0,
    light_sel_fog_end = 1,
    light_sel_fog_red = 2,       // 3, 4: green, blue
    light_sel_fog_rgb = 5,
    light_sel_tint_red = 6,      // 7, 8: green, blue
    light_sel_tint_rgb = 9,
    light_sel_tint_alpha = 10,
    light_sel_count = 11,
};

// The defaults: angles 0 (directions computed from them), no fog colour, fog from 65535 to
// 65536, fog enabled, packed distance 0xFF09, white tint at 0.7. Null: nothing.
void light_params_init(light_params* light);

// The light and fog task of a scene tree (header only, under the current task) and all
// eighteen faders stopped at their start values: fog 0, tint 1.0, tint alpha 0.7. The light
// records are not changed.
void light_create_task();
void light_task_update(task_header* task);

// Moves a fader one frame toward its target: 1 when it ran this frame (also on the frame that
// ends it), 0 when it is not active. Null: 0.
u32 light_fader_step(light_fader* fader);

// A fader value as a fog colour field takes it: truncated toward zero; not a number gives 0 and
// values beyond the 32-bit range stop at its ends.
s32 light_fader_to_colour(f32 value);

// Light 0's tint alpha, its fader's current value and the renderer's tint alpha, at once.
void light_set_tint_alpha(f32 value);

// The fog range to the renderer: a negative end becomes 0, and the end stays at least 0.01
// beyond the start.
void light_apply_fog_range(f32 start, f32 end);
// The record's fog range when its fog is enabled, else nothing. Null: nothing.
void light_apply_fog(const light_params* light);

// Event-script commands, given the command as the interpreter sized it (script_words.h):
// opcodes 32..35 act on light 0, 36..39 on light 1. A command shorter than the words its
// selector takes, or a float reference that does not resolve to a finite value, changes
// nothing (traced).
void light_cmd_set(const event_command& c);           // 32, 36: selector, then its value words
void light_cmd_fade_step(const event_command& c);     // 33, 37: selector, target, step per frame
void light_cmd_stop(const event_command& c);          // 34, 38: selector
void light_cmd_fade_frames(const event_command& c);   // 35, 39: selector, target, frame count
