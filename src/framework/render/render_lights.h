// Renderer lights, the view for lights and the fog set-up. The game keeps four light slots of
// its own, mirrored onto four draw-library lights: scene code fills them, every model draw
// copies all four into its draw record, and the record's kind picks the pair that lights it.
// The slots also hold the ambient colour that scales each part's ambient light. Directions
// are turned by the inverse of the view the camera set up last. Fog distances of the game are
// half the draw library's.
//
// The draw library lights at most three lights at once: every hand-over switches lights off
// before it switches others on. Slot numbers above 3 are ignored.
//
// Main thread only.
#pragma once

#include "wq_types.h"

struct WqDrawLight;

constexpr u32 light_slot_count = 4;

// 48 bytes; the first ten words are the draw library's light initialisation record.
struct light_slot {
    u32 type;             // 0 for every light the game sets
    f32 position[3];
    f32 direction[3];
    f32 colour[3];        // red, green, blue
    u32 reserved[2];
};
static_assert(sizeof(light_slot) == 48);

struct render_light_state {
    light_slot slot[light_slot_count];
    u32 on[light_slot_count];                  // 0 off, 1 on
    WqDrawLight* handle[light_slot_count];     // the draw library's lights, made once
    f32 ambient[4];                            // red, green, blue (0.2..0.7 once set), 1.0
    f32 view_for_lights[16];                   // inverse of the view at the last light_set_view
    u32 point_mode;
};
extern render_light_state g_lights;

void light_init_slots();   // model bank set-up: slots and switches reset, lights made the first time
void light_set_slot_switch(u32 slot, u32 on);
void light_set_slot_type(u32 slot, u32 type);   // 2 and 3: type word 0; any other type: slot off
void light_set_slot_position(u32 slot, f32 x, f32 y, f32 z);
void light_set_slot_direction_raw(u32 slot, f32 x, f32 y, f32 z);
void light_set_slot_direction(u32 slot, const f32* direction);   // turned by the view for lights
void light_set_slot_colour(u32 slot, const f32* colour);          // elements 1, 2, 3
void light_set_ambient(const f32* colour);                        // elements 1, 2, 3 clamped to 0.2..0.7
// The top of the game's matrix stack becomes the view that light directions are turned by. A
// singular top keeps the previous view.
void light_set_view();
void light_apply_slots();     // the four slots to the draw library, then its light update
void light_save_slots();      // slots, switches and tint into the save area
void light_restore_slots();   // back, and applied as light_apply_slots does
void light_set_point_mode(u32 value);

// One draw-library light set from a slot's values: switched on when `on` is non-zero,
// otherwise only switched off.
void light_hand_over(WqDrawLight* light, const light_slot& slot, u32 on);

void fog_set_colour_argb(u32 argb);
void fog_set_range(f32 near_z, f32 far_z);     // doubled, ordered
void fog_set_range_packed(u16 value);          // low byte e, high byte m: far = m x 2^(e - 7)
