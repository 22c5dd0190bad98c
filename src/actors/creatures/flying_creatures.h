// Flying creatures (object type 0x46) and the passing flyer (object type 0x48): winged
// creatures (model type 30, flying motion 1088) each carrying a companion on its back (model
// type 31, motion 1087). Type 0x46 variant 0 is one creature of a numbered group that flies in
// along a fixed path, weaving, and dives at the camera; variant 1 a flock of 25 that rises and
// flies away, shot down for the sight alone; variant 2 a group that circles a point and dives
// one after another. A dive that reaches the camera hurts the player; a finished word, or any
// hit, knocks the creature down. Type 0x48 is one word-less creature that flies straight
// along -z past the camera.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

constexpr u32 flyer_type = 0x46;
constexpr u32 passing_flyer_type = 0x48;
constexpr s16 flyer_model_type = 30;
constexpr s16 flyer_companion_model_type = 31;
constexpr s32 flyer_motion = 1088;
constexpr s32 flyer_companion_motion = 1087;
constexpr u32 flyer_variants = 3;
constexpr u32 flyer_group_size = 25;
constexpr u32 flyer_path_sets = 4;
constexpr u32 flyer_word_class = 0x20000014;
constexpr u32 flyer_follow_word_class = 0x20100024;
constexpr u32 flyer_fall_cue = 0x4616a9;
constexpr u32 drop_splash_first_model = 5036;
constexpr s32 drop_splash_frames = 30;

enum : s8 { flyer_waiting = 0, flyer_flying = 1, flyer_falling = 2, flyer_fallen = 4 };

// Path sets: [set][path][point] world (x, y, z); variant 0 flies path set x 3 + index mod 3.
extern const s16 type46_paths[flyer_path_sets][3][4][3];

// Work of a creature and of a companion (the companion uses variant, index and source).
struct flyer_work {
    f32 home[3];               // variant 2: centre of the circle; variants 0 and 2: start of the dive
    f32 vel[3];                // variant 1: velocity; all: drift after a hit
    f32 prev_x, prev_z;        // position at the end of the previous move
    s32 circle_phase;          // angle16
    s32 radius_phase;          // angle16
    s8 variant;
    s8 path_set;
    s8 state;
    s8 index;                  // 0..24
    s32 wobble;                // angle16 of the weave; frame counter while falling
    f32 dive_t;                // progress of the dive; variant 2: radius while circling
    f32 weave;                 // 1.0, falling to 0 over the last fifth of a dive
    s32 path_step;             // variant 0: segment 0, 1; 2 and up diving
    s32 delay;
    f32 path_t;
    u8 follow_mode;            // the mini game's single creature
    u8 seen_in_window;
    actor_ref source;          // a companion's creature (type 0x48's; type 0x46 reads the table)
};

struct flyer {
    actor body;
    flyer_work w;
};

// The live creatures of type 0x46 by (variant, index): checked, emptied when one ends.
extern actor_ref g_flyer_table[flyer_variants][flyer_group_size];
extern actor_ref g_flyer_single;   // the live type 0x48 creature
// The stage's spawn variation (the event script's spawn groups): each step makes passing
// actors 0.02 faster. 0 until the script's command that sets it exists.
extern s8 g_spawn_variation;

void enemy_type46_init(task_header* task);   // constructors through the object type table
void enemy_type48_init(task_header* task);
void enemy_type46_single_update(task_header* task);
void enemy_type46_flock_update(task_header* task);
void enemy_type46_circle_update(task_header* task);
// The companion on the creature's back: it takes the creature's variant and index and ends the
// frame after the creature's table entry empties (type 0x48: after g_flyer_single does).
void enemy_type46_companion_spawn(flyer& creature);
void enemy_type48_companion_spawn(actor& creature);
void enemy_type46_companion_update(task_header* task);
void enemy_type48_update(task_header* task);
void enemy_type48_companion_update(task_header* task);
void drop_splash_spawn(f32 x, f32 z);
void drop_splash_update(task_header* task);
void flyer_part_draw(const bone_tree_node* node);

// Mini game 17's formation carriers: one word-carrying creature of variant 2 at `pos` (world)
// that hovers where its goal is set each frame; `index` 0..24 keeps each member's companion on
// it. Null without task memory or an index outside the group.
actor* enemy_type46_member_create(const f32 pos[3], s32 index);
// The member's goal this frame (world) and the view point its word panel aims at.
void enemy_type46_member_follow(actor* member, const f32 goal[3], const f32 aim_view[3]);
// The member's flight is over: its word goes, it is counted off, and it ends on its next update.
void enemy_type46_member_finish(actor* member);
