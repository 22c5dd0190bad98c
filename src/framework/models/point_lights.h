// Point lights: sixteen light records, of which records 1 and 2 light the two players' models
// from renderer slots 2 and 3 while the stage's point lights are on, and records 3..15 are lent
// to stage objects (record 0 is never handed out). The point-light task of a stage tree hands
// the players' records to the renderer's slots every frame; the stage's event script switches
// it and sets its ambient colour.
//
// The lent records 3..15 reach no renderer slot, by choice: the draw library lights with
// directional lights only, three at once, so a record's position, range and falloff terms have
// nothing there to light with, and handing one over would take a slot the scene's own lights
// need. The borrowers (stage lights, the lantern) keep their records filled and give them
// back; a light the player should see shows through its own model (the lantern is modelled
// lit: warm bright panes inside a translucent glow).
//
// Main thread only.
#pragma once

#include "script_words.h"
#include "wq_types.h"

struct task_header;

struct point_light {
    u16 used;               // 1: handed out by light_alloc_point
    s16 slot;               // renderer light slot the record drives
    s16 on;                 // 1 switched on
    s16 type;               // renderer light type (light_set_slot_type)
    f32 position[3];
    f32 direction[3];
    f32 colour[4];          // elements 1..3 red, green, blue; element 0 unused
    f32 extra[5];           // the borrowing stage object's own values
};

constexpr u32 point_light_count = 16;
constexpr u32 point_light_first_lent = 3;

extern point_light g_point_lights[point_light_count];
extern u8 g_point_lights_on;          // the point-light task works only while non-zero
extern u8 g_player_lights_on;         // 1: the players' lights may be switched on
extern f32 g_point_light_ambient[4];  // elements 1..3: the ambient colour while point lights are on

// The index (3..15) of the first free lent record, now marked used; 0 when all are in use.
u32 light_alloc_point();
// Gives a record back; an index outside the table is ignored.
void light_free_point(u32 index);

// The point-light task under the current task, and every record, flag and the ambient reset.
void light_create_point_task();
void light_point_task_update(task_header* task);
// Records 1 and 2 from the players: slot 2 + player, on for a playing player (state 5, or the
// demo-play scene) while g_player_lights_on is 1.
void light_update_player_lights();

// Event-script commands, given the command as the interpreter sized it (script_words.h). A
// command shorter than its words, or a colour that does not resolve, changes nothing (traced).
void light_event_point_lights(const event_command& c);   // 20: one word, its low byte to g_point_lights_on
void light_event_flag21(const event_command& c);         // 21: one word, its low byte to g_player_lights_on
void light_event_ambient(const event_command& c);        // 22: three float references, the ambient red, green, blue
