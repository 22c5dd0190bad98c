// The wandering body (object type 0x20): a word-less zombie body in the scenery that stands,
// turns on the spot or wanders inside a box; a shot that strikes it kills it at once; it goes
// by itself when the camera passes a given point of a path.
//
// Class words of the record it keeps (read from its type data once, at spawn):
//   timer2       camera path id at which it leaves
//   path_value   camera path frame at which it leaves
//   walk_distance, walk_done   variant 2: lowest and highest x
//   jump_target[0], [1]        variant 2: lowest and highest z
//   resume_state latched: game mode 3 area 13 saw event flag 0xF2 set
//   timer        the corpse's countdown
#pragma once

#include "wq_types.h"

struct actor;
struct bone_tree_node;
struct task_header;

constexpr u32 wandering_body_type = 0x20;
// Type data: i8 kind, i8 variant (0 stand, 1 turn, 2 wander), i16 path id and i16 frame at
// which it leaves, i16 motion (0: a random one), f32 lowest and highest x, f32 lowest and
// highest z.
constexpr u32 wandering_body_type_data = 24;
constexpr u32 wandering_body_variants = 3;
constexpr s32 wandering_body_death_motion = 1045;
constexpr s32 wandering_body_corpse_frames = 120;
inline constexpr s32 wandering_body_motions[4] = { 1078, 1080, 1081, 1082 };

void wandering_body_init(task_header* task);   // constructor through the object type table
// The phases' updates.
void wandering_body_alive(task_header* task);
void wandering_body_dying(task_header* task);
void wandering_body_corpse(task_header* task);
void wandering_body_frozen(task_header* task);
void wandering_body_draw_part(const bone_tree_node* node);   // the per-part draw hook

// Variant 2's walk inside its box for one frame: a bound left clamps the position and turns the
// yaw by 0x100; when x and z both leave it in one frame only x is clamped and turns.
void wandering_body_keep_in_box(actor* a);
// The frame's part hits: damage models, effects and the players' shot props; 1 when any part
// was hit.
u32 wandering_body_take_part_hits(actor* a);
