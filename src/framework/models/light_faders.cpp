/*
 * Fades the fog and tint values of two light records, each with its own set of faders. Script
 * commands set a value, start a fade or stop one; a selector picks the faders and the opcode picks
 * the light. A starting fade takes its current value from the record, and light_task_update then
 * steps the active faders and writes the results back. After stepping both lights, the task passes
 * only light 0's fog range and tint on to the renderer. The faders work in floats even for the fog
 * colours, which the records hold as integers.
 */
#include "light_faders.h"

#include <cmath>
#include <initializer_list>

#include "render_lights.h"
#include "render_states.h"
#include "scene_lights.h"
#include "script_words.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"

light_params g_light_state = {};
light_params g_light_state_b = {};
light_fader g_light_faders[light_fader_count] = {};
light_fader g_light_faders_b[light_fader_count] = {};

namespace {

bool is_colour(u32 fader) { return fader >= light_fader_fog_red && fader < light_fader_tint_red; }

// The record field behind each fader; the three fog colours are integers.
f32* float_field(light_params& l, u32 fader) {
    switch (fader) {
    case light_fader_fog_start: return &l.fog_start;
    case light_fader_fog_end: return &l.fog_end;
    case light_fader_tint_red: return &l.tint_red;
    case light_fader_tint_red + 1: return &l.tint_green;
    case light_fader_tint_red + 2: return &l.tint_blue;
    case light_fader_tint_alpha: return &l.tint_alpha;
    default: return nullptr;
    }
}
s32* colour_field(light_params& l, u32 fader) {
    switch (fader) {
    case light_fader_fog_red: return &l.fog_red;
    case light_fader_fog_red + 1: return &l.fog_green;
    case light_fader_fog_red + 2: return &l.fog_blue;
    default: return nullptr;
    }
}

// colour_field and float_field cover separate indices, so at most one of them returns a pointer
// and the order of the tests does not matter.
f32 field_value(light_params& l, u32 fader) {
    if (s32* c = colour_field(l, fader)) return static_cast<f32>(*c);
    if (f32* f = float_field(l, fader)) return *f;
    return 0.0f;
}

void field_set(light_params& l, u32 fader, f32 value) {
    // Only the record loses the fraction; the fader keeps it, so slow colour fades still advance.
    // From 10 with step 0.25 the record shows 10, 10, 10, then 11.
    if (s32* c = colour_field(l, fader)) *c = light_fader_to_colour(value);
    else if (f32* f = float_field(l, fader)) *f = value;
}

// The faders a selector names: first and count (count 0 for a selector that names nothing).
struct fader_range {
    u32 first;
    u32 count;
};
// A group is returned as a run of neighbouring indices, so red, green and blue must stay next to
// each other in the fader enum.
fader_range faders_of(u32 selector) {
    switch (selector) {
    case light_sel_fog_start: return { light_fader_fog_start, 1 };
    case light_sel_fog_end: return { light_fader_fog_end, 1 };
    case light_sel_fog_red:
    case light_sel_fog_red + 1:
    case light_sel_fog_red + 2: return { light_fader_fog_red + (selector - light_sel_fog_red), 1 };
    case light_sel_fog_rgb: return { light_fader_fog_red, 3 };
    case light_sel_tint_red:
    case light_sel_tint_red + 1:
    case light_sel_tint_red + 2: return { light_fader_tint_red + (selector - light_sel_tint_red), 1 };
    case light_sel_tint_rgb: return { light_fader_tint_red, 3 };
    case light_sel_tint_alpha: return { light_fader_tint_alpha, 1 };
    default: return { 0, 0 };
    }
}

// Opcodes 32..35 address light 0, 36..39 light 1.
struct light_target {
    light_params* record;
    light_fader* faders;
};
light_target light_of(u32 opcode) {
    // Any opcode outside 36..39 falls through to light 0.
    if (opcode >= 36 && opcode <= 39) return { &g_light_state_b, g_light_faders_b };
    return { &g_light_state, g_light_faders };
}

// The command's words when it holds `total` (opcode and selector first); else traced and null.
const u32* command_words(const event_command& c, u32 total) {
    // Longer commands are accepted; only the first `total` words are needed.
    if (c.length >= total) return c.w;
    wqTrace("light command at 0x%08X has %u words, not %u\n", c.address, c.length, total);
    return nullptr;
}

void trace_bad_value(u32 opcode, u32 selector) {
    wqTrace("light command %u, selector %u: a value does not resolve to a number; nothing changed\n", opcode,
            selector);
}

// Fade targets: a float reference, or for the fog colours an unsigned integer word.
u32 fade_target(u32 selector, u32 word, f32* out) {
    if (selector >= light_sel_fog_red && selector <= light_sel_fog_rgb) {
        *out = static_cast<f32>(word);
        return 1;
    }
    return script_float_ref(word, out);
}

// Both fades: the selected faders run from their fields' present values toward the target.
// by_frames: the last word is a frame count and each fader's step spans its own distance.
void fade(const event_command& c, bool by_frames) {
    // Two words are checked first so that the selector can be read. One that names nothing ends
    // the command without a trace, before the full length of four is required.
    const u32* head = command_words(c, 2);
    if (!head) return;
    const u32 opcode = head[0], selector = head[1];
    const fader_range range = faders_of(selector);
    if (range.count == 0) return;
    const u32* w = command_words(c, 4);
    if (!w) return;
    f32 target = 0.0f, step = 0.0f;
    // With by_frames the fourth word is an integer count, so it must not be resolved as a float
    // reference. Both values are checked before any fader is touched.
    const u32 ok = fade_target(selector, w[2], &target) && (by_frames || script_float_ref(w[3], &step));
    if (!ok) {
        trace_bad_value(opcode, selector);
        return;
    }
    const light_target light = light_of(opcode);
    const u32 frames = w[3];
    // A three-colour selector gives all three faders the same target.
    for (u32 i = range.first; i < range.first + range.count; ++i) {
        light_fader& f = light.faders[i];
        f.active = 1;
        f.current = field_value(*light.record, i);
        f.target = target;
        // Dividing each fader's own distance lets a group arrive together: over 50 frames, a
        // distance of 100 gets step 2 and one of 50 gets step 1. A count of 0 skips the division
        // and gives step 0.
        if (by_frames) f.step = frames ? std::fabs(target - f.current) / static_cast<f32>(frames) : 0.0f;
        else f.step = std::fabs(step);   // a negative step would run away from the target for ever
    }
}

} // namespace

// Casting a float outside the s32 range is undefined in C++, so such values are clamped first.
// Inside the range the cast cuts toward zero: 12.9 becomes 12.
s32 light_fader_to_colour(f32 value) {
    // Only NaN differs from itself; it would pass both range tests below and reach the cast.
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return 0x7FFFFFFF;
    if (value <= -2147483648.0f) return s32(-0x7FFFFFFF - 1);
    return static_cast<s32>(value);
}

void light_params_init(light_params* light) {
    if (!light) return;
    *light = light_params{};
    light->fog_start = 65535.0f;
    light->fog_end = 65536.0f;
    light->fog_enabled = 1;
    // By the formula in the header, e = 9 and m = 255 reach 255 * 2^2 = 1020.
    light->fog_packed = 0xFF09;
    light->tint_red = light->tint_green = light->tint_blue = 1.0f;
    light->tint_alpha = 0.7f;
    // Called last, when the angles have already been zeroed along with the rest of the record.
    light_update_direction(light);
}

void light_create_task() {
    task_create(light_task_update, sizeof(task_header));
    for (light_fader* set : { g_light_faders, g_light_faders_b })
        for (u32 i = 0; i < light_fader_count; ++i) {
            // The tint values match the defaults of light_params_init. All faders start inactive,
            // and the light records themselves are not changed here.
            const f32 start = i == light_fader_tint_alpha ? 0.7f : (i >= light_fader_tint_red ? 1.0f : 0.0f);
            set[i] = light_fader{ 0, start, 0.0f, 0.0f };
        }
}

// Returns 1 on the arriving step too, so that the caller stores the exact target; from the next
// call on it returns 0. An overshoot is clamped: 8 with step 5 and target 10 goes to 13, then back
// to 10. The step must not be negative, because the direction comes from comparing target and
// current.
u32 light_fader_step(light_fader* f) {
    if (!f || f->active != 1) return 0;
    if (f->target < f->current) {
        f->current -= f->step;
        if (f->target >= f->current) f->current = f->target, f->active = 0;
    } else {
        f->current += f->step;
        if (f->target <= f->current) f->current = f->target, f->active = 0;
    }
    return 1;
}

void light_task_update(task_header*) {
    // Fields whose fader is inactive are not written, so values stored directly in a record
    // survive the update.
    const light_target lights[2] = { { &g_light_state, g_light_faders }, { &g_light_state_b, g_light_faders_b } };
    for (const light_target& l : lights)
        for (u32 i = 0; i < light_fader_count; ++i)
            if (light_fader_step(&l.faders[i])) field_set(*l.record, i, l.faders[i].current);
    // Whatever light 0's fog-enabled word says: only light_apply_fog honours it.
    light_apply_fog_range(g_light_state.fog_start, g_light_state.fog_end);
    render_set_tint(g_light_state.tint_red, g_light_state.tint_green, g_light_state.tint_blue);
    render_set_tint_alpha(g_light_state.tint_alpha);
}

// Record, fader and renderer change together: a running fade goes on from the new value, and the
// renderer has it without waiting for the next task update.
void light_set_tint_alpha(f32 value) {
    g_light_state.tint_alpha = value;
    g_light_faders[light_fader_tint_alpha].current = value;
    render_set_tint_alpha(value);
}

void light_apply_fog_range(f32 start, f32 end) {
    // The end is raised to 0 before the gap is tested, so the second line has the last word. Start
    // 50 with end 40 becomes 50 to 50.01, which keeps the range from being empty or reversed.
    if (end < 0.0f) end = 0.0f;
    if (end - start < 0.01f) end = start + 0.01f;
    fog_set_range(start, end);
}

void light_apply_fog(const light_params* light) {
    if (light && light->fog_enabled) light_apply_fog_range(light->fog_start, light->fog_end);
}

void light_cmd_set(const event_command& c) {
    const u32* head = command_words(c, 2);
    if (!head) return;
    const u32 opcode = head[0], selector = head[1];
    const fader_range range = faders_of(selector);
    if (range.count == 0) return;
    // One value per selected fader follows the opcode and selector, so a three-colour selector
    // needs five words.
    const u32* w = command_words(c, 2 + range.count);
    if (!w) return;
    const light_target light = light_of(opcode);
    // Colours are signed integer words, every other value a float reference. All values are
    // read before any is stored, so that a bad reference changes nothing.
    f32 values[3] = {};
    s32 colours[3] = {};
    for (u32 k = 0; k < range.count; ++k) {
        if (is_colour(range.first + k)) {
            colours[k] = static_cast<s32>(w[2 + k]);
            values[k] = static_cast<f32>(colours[k]);
        } else if (!script_float_ref(w[2 + k], &values[k])) {
            trace_bad_value(opcode, selector);
            return;
        }
    }
    // The fader keeps running from the new value toward its old target.
    for (u32 k = 0; k < range.count; ++k) {
        const u32 i = range.first + k;
        // Colours are stored from the integer copy because a float holds whole numbers exactly
        // only up to 2^24; the fader gets the float copy.
        if (s32* colour = colour_field(*light.record, i)) *colour = colours[k];
        else field_set(*light.record, i, values[k]);
        light.faders[i].current = values[k];
    }
}

// Here the fourth word is a float reference to the amount moved per update.
void light_cmd_fade_step(const event_command& c) { fade(c, false); }

void light_cmd_fade_frames(const event_command& c) { fade(c, true); }

void light_cmd_stop(const event_command& c) {
    const u32* head = command_words(c, 2);
    if (!head) return;
    const light_target light = light_of(head[0]);
    const fader_range range = faders_of(head[1]);
    // The record keeps the value the fade had reached. An unknown selector has count 0, so the
    // loop does not run.
    for (u32 i = range.first; i < range.first + range.count; ++i) light.faders[i].active = 0;
}
