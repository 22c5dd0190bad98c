// What every stage prop leans on: how a prop ends and leaves the word-target table, the rule
// that ties a prop to the script sections it lives through, the count of the shots players
// put into props, the fading draw of a broken bonus figure, the one-time group flags, the
// 15-piece debris burst of a breaking prop, the ground contact of tumbling props, and the
// short flipbook effects (spark, flash, blast, explosion) and the picture flash.
//
// Ending the running prop (prop_end, prop_end_release_word, prop_check_section_limit when it
// ends) leaves the update through task_end_current: call them from the prop's own update.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct bone_tree_node;
struct prop_record;

constexpr u32 prop_once_group_count = 12;
extern u8 g_prop_once_flags[prop_once_group_count];   // 1: the group's one-time event is still to come
void prop_once_flags_reset();                          // all twelve to 1 (declared in stage_services.h too)

// Drops the word target, clears the alive bit, sets 0x80008000, empties the word-target entry
// it holds and ends the running task. A prop other than the running task (ended from another
// task's update) is ended at its own next update instead, and the call returns.
void prop_end(prop_record* p);
// Releases the word and the table entry of a prop that carries a word target, then as prop_end
// (without dropping the word target).
void prop_end_release_word(prop_record* p);
// The section rule with the prop's value as limit; on stage 1 while event flag 119 is set the
// prop ends at once.
void prop_check_section_limit(prop_record* p);

// One prop shot for the shooter of the flags (bit 1 player 0, bit 2 player 1, both: a random
// one, neither: player 1), counted while no event script holds the words or in game mode 3.
// The award switch has no effect.
void prop_count_shot(u32 flags, u32 award);

// Draw hook of breakable figures (a skeletal model's per-bone draw): the bone's part model drawn
// plain while the current actor's flipbook counter is below 25, then with alpha
// 1 - counter x 0.02. The flipbook counter of an actor is its part_timer.
void prop_draw_fading(const bone_tree_node* node);
inline s32& prop_flipbook_counter(actor& a) { return a.part_timer; }
inline s32 prop_flipbook_counter(const actor& a) { return a.part_timer; }

// The 15-piece debris of a prop drawn with model tree 0 (piece set A) or 6 (set B).
void debris_spawn(const prop_record* p);
constexpr s32 debris_frames = 73;

// Tumbling contact over a hull of `count` points (i16 triples in thousandths, at most 128 read),
// turned by the prop's angles z, yaw, x. A point counts as touching when its height is below the
// prop's floor less 0.1; 1 when any point touches. By the state (contact mode):
//   1 falling: a touching point becomes the contact point (the last in the table wins), the
//     pivot that point set on the floor;
//   2 pivoting: the lowest touching point other than the contact point of the call's start
//     becomes the new one (so a tumbling prop rolls over onto its next point), the pivot on the
//     floor; then the position is re-placed so that the contact point lies on the pivot.
// On stage 1, area 18 a wall at x -840 holds the prop: its deepest point beyond the wall sets
// it back against it and the prop moves away (x velocity positive), before the points are tested.
s32 prop_ground_contact(prop_record* p, const s16 (*points)[3], u32 count);
// The same for the box of the box walls over the built-in 96-point hull, its heights lowered by
// 3.770148 (the box is placed by its middle), turned yaw, z, x, against g_ground_height; instead
// of the wall, on stage 1 every point is held in the street z -1325..-1265.8 by moving the box.
s32 prop_ground_contact_fixed(prop_record* p);
constexpr u32 prop_fixed_hull_points = 96;
extern const s16 g_prop_fixed_hull[prop_fixed_hull_points][3];

// Flipbooks, each a short task that ends after its last frame.
void spark_spawn_at_aim(u32 player, const prop_record* p, f32 scale);
void spark_spawn(u32 player, f32 depth, f32 world_z, f32 scale);
void flash_spawn_at_aim(u32 player, const prop_record* p);
void blast_spawn(const prop_record* p);
void explosion_spawn(f32 x, f32 y, f32 z);
// A picture shown for 150 frames at the foot of the screen, fading over the last 15; on stage 5
// a flash ends as soon as a newer one shows. g_picture_flash_count is the number showing.
void picture_flash_spawn(u32 picture_id);
void picture_flash_run(task_header* task);
extern u8 g_picture_flash_count;
