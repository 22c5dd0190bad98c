/*
 * Keeps a table of light records and, through a per-frame task, copies the two player records into
 * renderer slots. The script commands only store switches and an ambient colour; these reach the
 * renderer when light_point_task_update next runs with g_point_lights_on set. That task rebuilds
 * the player records before copying them, so a switch written into them elsewhere does not last.
 */
#include "point_lights.h"

#include "game_state.h"
#include "render_lights.h"
#include "script_words.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "wq_kernel.h"

point_light g_point_lights[point_light_count] = {};
u8 g_point_lights_on = 0;
u8 g_player_lights_on = 0;
f32 g_point_light_ambient[4] = {};

namespace {

constexpr s16 kPlayerStatePlaying = 5;

// The command's words when it holds `count` (opcode first); else traced and null.
const u32* take_words(const event_command& c, u32 count, const char* name) {
    if (c.length >= count) return c.w;
    wqTrace("%s at 0x%08X has %u words, not %u\n", name, c.address, c.length, count);
    return nullptr;
}

} // namespace

u32 light_alloc_point() {
    for (u32 i = point_light_first_lent; i < point_light_count; ++i)
        if (g_point_lights[i].used == 0) {
            g_point_lights[i].used = 1;
            return i;
        }
    return 0;
}

void light_free_point(u32 index) {
    // Clears the mark alone: position, colour and the rest stay until the next borrower overwrites
    // them. Passing back the 0 of a failed allocation only clears record 0's mark, which the
    // search never looks at.
    if (index < point_light_count) g_point_lights[index].used = 0;
}

void light_create_point_task() {
    task_create(light_point_task_update, sizeof(task_header));
    g_point_light_ambient[1] = g_point_light_ambient[2] = g_point_light_ambient[3] = 0.5f;
    g_point_lights_on = 0;
    g_player_lights_on = 0;
    for (u32 i = 0; i < point_light_count; ++i) {
        point_light& p = g_point_lights[i];
        p.used = 0;
        p.slot = static_cast<s16>(i);
        p.on = 0;
        p.type = 0;
        for (u32 k = 0; k < 3; ++k) p.position[k] = p.direction[k] = p.colour[1 + k] = 0.0f;
    }
}

void light_update_player_lights() {
    for (u32 player = 0; player < 2; ++player) {
        point_light& p = g_point_lights[player + 1];
        p.slot = static_cast<s16>(2 + player);
        // Off comes first, so a player who stops playing loses the light on the same run. The
        // older type, direction and colour stay in the record but are not sent while it is off.
        p.on = 0;
        if (g_player_lights_on == 1 && (g_players[player].state == kPlayerStatePlaying || g_scene == scene_demo_play)) {
            p.on = 1;
            p.type = 2;
            p.direction[0] = 0.0f, p.direction[1] = 0.0f, p.direction[2] = -1.0f;
            p.colour[1] = p.colour[2] = p.colour[3] = 0.25f;
        }
    }
}

void light_point_task_update(task_header*) {
    if (!g_point_lights_on) return;
    light_set_point_mode(1);
    light_set_ambient(g_point_light_ambient);
    light_update_player_lights();
    // Slots 0 and 1 carry the scene's directional lights; they go off so that they do not add to
    // the player lights.
    light_set_slot_switch(0, 0);
    light_set_slot_switch(1, 0);
    // The slots stay as left here for the model draws queued after this task: no hand-over.
    for (u32 i = 1; i <= 2; ++i) {
        const point_light& p = g_point_lights[i];
        // The step through u16 makes a slot of -1 into 65535, not 4294967295.
        const u32 slot = static_cast<u32>(static_cast<u16>(p.slot));   // negative: no slot (ignored)
        // The switch is sent before the test below, so a record that is off also turns its slot
        // off.
        light_set_slot_switch(slot, static_cast<u32>(static_cast<u16>(p.on)));
        if (p.on != 1) continue;
        light_set_slot_type(slot, static_cast<u32>(static_cast<u16>(p.type)));
        light_set_slot_position(slot, p.position[0], p.position[1], p.position[2]);
        light_set_slot_direction_raw(slot, p.direction[0], p.direction[1], p.direction[2]);
        light_set_slot_colour(slot, p.colour);
    }
}

void light_event_point_lights(const event_command& c) {
    // Just the low byte is kept: a word of 256 stores 0 and stops the task, while 2 keeps it
    // running.
    if (const u32* w = take_words(c, 2, "point-light switch")) g_point_lights_on = static_cast<u8>(w[1]);
}

void light_event_flag21(const event_command& c) {
    // Here the stored byte must be exactly 1 to light the players; 2 leaves them unlit.
    if (const u32* w = take_words(c, 2, "player-light switch")) g_player_lights_on = static_cast<u8>(w[1]);
}

void light_event_ambient(const event_command& c) {
    const u32* w = take_words(c, 4, "point-light ambient");
    if (!w) return;
    // Gathered in a local first, so a failure on blue does not leave a new red and green behind.
    f32 rgb[3];
    for (u32 k = 0; k < 3; ++k)
        if (!script_float_ref(w[1 + k], &rgb[k])) {
            wqTrace("point-light ambient: a colour does not resolve to a number; nothing changed\n");
            return;
        }
    for (u32 k = 0; k < 3; ++k) g_point_light_ambient[1 + k] = rgb[k];
}
