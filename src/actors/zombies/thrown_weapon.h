// The weapon a zombie throws: an actor of its own (the full record) that flies from the
// thrower's hand to a point in front of the camera, carries a word of its own, and hurts its
// victim on arrival unless that word is typed first; a shot weapon spins away.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct task_header;

// Its work fields, in words of the record that a weapon has no other use for.
inline actor_ref& thrown_weapon_thrower(actor& w) { return w.carrier; }
inline s32& thrown_weapon_part(actor& w) { return w.attack_quota; }      // 5 or 8
inline s32& thrown_weapon_spin(actor& w) { return w.carry_yaw; }         // angle16 per frame
inline s32& thrown_weapon_typists(actor& w) { return w.leap_phase; }     // g_typist_count at the throw
inline f32& thrown_weapon_speed(actor& w) { return w.walk_distance; }
inline f32& thrown_weapon_frames(actor& w) { return w.walk_done; }       // frames of flight left
inline f32* thrown_weapon_hover_point(actor& w) { return w.leap_start; }
inline f32* thrown_weapon_away_point(actor& w) { return w.leap_end; }    // where a shot weapon flies
inline u32& thrown_weapon_model(actor& w) { return w.base_motion; }

// Sub-states.
enum : s16 {
    thrown_weapon_straight = 1,
    thrown_weapon_curved = 2,
    thrown_weapon_shot = 3,
};

constexpr u32 thrown_weapon_word_class = 0x38000A12;

// Models 631..638 fly straight and hover lower.
inline bool thrown_weapon_is_blade(u32 model) { return model >= 631 && model <= 638; }

void thrown_weapon_update(task_header* task);
// The point in front of the camera where the weapon stops, into its hover point.
void thrown_weapon_hover(actor* w);
// A sideways curve from pos to the hover point under the acceleration a along the axis across
// the throw: sets vel and accel and gives the whole frames of flight.
void thrown_weapon_curve_setup(actor* w, f32 a, f32 speed, f32* out_frames);
