// The stage's look and the zombies' approach bands: sky, rain, ground, letterbox, lights, the
// collision mesh lists and the scenery areas.
#include <cmath>
#include <cstring>

#include "actor_registry.h"
#include "collision_manager.h"
#include "event_script.h"
#include "frame_present.h"
#include "game_state.h"
#include "light_faders.h"
#include "point_lights.h"
#include "scene_lights.h"
#include "script_command.h"
#include "script_words.h"
#include "stage_services.h"
#include "stage_view_camera.h"

namespace {

// Applies the script's look commands by writing shared globals or calling the light, collision and
// scenery code. Operands are plain words, float bits held in the word itself, or references that
// script_float_ref resolves. The band, sky and ground height commands check their floats before
// storing anything, so a halt leaves the old look in place. This helper copies bits and does not
// convert: 0x3F800000 gives 1.0, not a large number.
f32 inline_float(u32 word) {
    f32 v;
    std::memcpy(&v, &word, sizeof v);
    return v;
}

// Every float reference among the words resolves to a finite value.
bool float_refs_resolve(const u32* words, u32 count) {
    // The resolved values are discarded, since only success matters here. A count of 0 passes.
    f32 v;
    for (u32 i = 0; i < count; ++i)
        if (!script_float_ref(words[i], &v)) return false;
    return true;
}

// The band counts of 15 and 18: the first three are stored; each one past them is reported on
// the debug console with its running number and dropped.
void store_band_counts(const event_command& c, const char* format) {
    // The loop stops before the command's last word, which is never taken for a count: with length
    // 5, words 1 to 3 fill slots 0 to 2.
    for (u32 i = 1; i + 1 < c.length; ++i) {
        if (i - 1 < event_band_counts) {
            g_zombie_band_counts[i - 1] = c.w[i];
        } else {
            render_debug_locate(20, 20);
            render_debug_print(format, s32(i));
        }
    }
}

} // namespace

event_step cmd_bands(const event_command& c) {
    const u32 row = c.w[1];
    if (row >= event_band_rows) return script_halt(c, "approach band row out of range");
    // Gathered in a local first, so a bad third distance cannot leave the row half written.
    f32 bands[3];
    for (u32 k = 0; k < 3; ++k) {
        bands[k] = inline_float(c.w[2 + k]);
        if (!std::isfinite(bands[k])) return script_halt(c, "approach band distance is not a number");
    }
    for (u32 k = 0; k < 3; ++k) g_event_points[row][k] = bands[k];
    return event_step::next;
}

event_step cmd_band_counts(const event_command& c) {
    if (c.w[0] == 15) {
        store_band_counts(c, "error:Event_ZXAT:%2d\n");
    } else {
        store_band_counts(c, "error:Event_ZXAT2:%2d\n");
        // Added after the store, so it builds on the script's fresh number: a first count of 2
        // becomes 3 with two players.
        if (g_player_count == 2) g_zombie_band_counts[0] += 1;
    }
    return event_step::next;
}

event_step cmd_collision_meshes(const event_command& c) {
    // The list lies whole in the loaded data, its end included (the command was sized to it).
    collide_set_mesh_source(c.w[0] == 16 ? 0 : 1, reinterpret_cast<const s32*>(c.w + 1));
    return event_step::next;
}

event_step cmd_sky_light(const event_command& c) {
    const u32 items = c.length - 2;
    // items leaves out the opcode and the last word; the first item is the switch and up to four
    // references follow. Length 7 gives 5 items and 4 references, length 5 gives 3 and 2. Colour
    // parts without a reference keep their old value.
    const u32 refs = items > 5 ? 4 : (items > 1 ? items - 1 : 0);
    if (!float_refs_resolve(c.w + 2, refs)) return script_halt(c, "a sky light colour does not resolve");
    if (items >= 1) g_sky_light_on = c.w[1];
    f32* targets[4] = { &g_sky_light_colour[0], &g_sky_light_colour[1], &g_sky_light_colour[2], &g_sky_light_alpha };
    // The results can be ignored because the same references were resolved above.
    for (u32 k = 0; k < refs; ++k) script_float_ref(c.w[2 + k], targets[k]);
    return event_step::next;
}

event_step cmd_look_word(const event_command& c) {
    const u32 v = c.w[1];
    // Only 26 takes a float reference; the others store the word itself, cut to 16 bits for 30 and
    // to 8 bits for 31.
    switch (c.w[0]) {
    case 26: {
        f32 height;
        if (!script_float_ref(v, &height)) return script_halt(c, "the ground height does not resolve");
        g_ground_height = height;
        break;
    }
    case 27: g_sky_kind = v; break;
    case 28: g_sky_mode = v; break;
    case 29: g_rain_on = v; break;
    case 30: g_rain_word = s16(v); break;
    default: g_stage_phase = u8(v); break;
    }
    return event_step::next;
}

event_step cmd_light(const event_command& c) {
    const u32 op = c.w[0];
    if (op == 22 && !float_refs_resolve(c.w + 1, 3)) return script_halt(c, "an ambient colour does not resolve");
    if (op >= 32) {
        // The values' kind follows the selector: check the float references before the light reads them.
        const u32 selector = c.w[1];
        // 32 to 39 are two runs of four, so 37 falls in family 1 just as 33 does: 0 sets, 1 fades
        // by step, 2 stops, 3 fades by frames.
        const u32 family = (op - 32) % 4;
        if (event_light_value_kind(selector) == operand_float_ref && c.length > 2) {
            // A set checks every word after the selector, a step fade checks value and step, a
            // frame fade only the value, and a stop nothing.
            const u32 refs = family == 0 ? c.length - 2 : (family == 1 ? 2 : (family == 3 ? 1 : 0));
            if (!float_refs_resolve(c.w + 2, refs)) return script_halt(c, "a light value does not resolve");
        } else if (family == 1 && c.length == 4 && !float_refs_resolve(c.w + 3, 1)) {
            // A four-word step fade carries its step as a float reference even when the light's
            // value is of another kind.
            return script_halt(c, "a light fade step does not resolve");
        }
    }
    switch (op) {
    case 20: light_event_point_lights(c); break;
    case 21: light_event_flag21(c); break;
    case 22: light_event_ambient(c); break;
    case 23: light_start_turn(s32(c.w[1]), s32(c.w[2]), s32(c.w[3])); break;
    case 24: light_set_angles_clamped(&g_light_state, s32(c.w[1]), s32(c.w[2])); break;
    case 25: light_set_angles_clamped(&g_light_state_b, s32(c.w[1]), s32(c.w[2])); break;
    default:
        // Both runs share these handlers, which receive the whole command and with it the opcode.
        switch ((op - 32) % 4) {
        case 0: light_cmd_set(c); break;
        case 1: light_cmd_fade_step(c); break;
        case 2: light_cmd_stop(c); break;
        default: light_cmd_fade_frames(c); break;
        }
        break;
    }
    return event_step::next;
}

event_step cmd_scenery(const event_command& c) {
    // The mask comes before the sign conversion, so 0xFFFF means area 65535, not -1.
    const s32 area = s32(c.w[1] & 0xFFFF);
    if (c.w[0] == 40) area_scenery_preload(area);
    else area_scenery_switch(area);
    return event_step::next;
}

event_step cmd_targets_clear(const event_command&) {
    target_slots_clear();
    return event_step::next;
}
