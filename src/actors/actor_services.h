// What other subsystems read of the stage actors: the run's rescue and spawn counts, the bone
// trees (bone_tree_table.cpp) and the toolbox calls the framework makes.
#pragma once

#include "enemy_part_tables.h"
#include "wq_types.h"

struct task_header;

constexpr u32 stage_id_count = 17;   // stage ids 0..16

extern s16 g_stage_bonus_count[stage_id_count];   // people rescued per stage id; 150 points each
extern s16 g_stage_special_spawns[stage_id_count]; // people placed to be rescued per stage id (route_character.cpp)

// Counts of the run that the evaluation reads: actors spawned and people rescued.
extern u16 g_spawned_count;
extern u16 g_rescue_count;

// Bone trees of the skeletal models, one per actor kind (which is also the model type). Every
// node of a tree has a distinct bone id below actor_bone_count; bone 0 is the root. Trees are
// program data.
struct bone_tree_node {
    u32 model_id;                            // bank model drawn at the bone, 0 none
    f32 offset[3];                           // from the parent bone
    s16 bone_id;
    s16 child_count;
    const bone_tree_node* const* children;   // child_count entries
};
constexpr u32 bone_tree_kind_count = 128;
extern const bone_tree_node* g_bone_tree_table[bone_tree_kind_count];   // null: no tree
// The node of the current actor's tree with that bone id, searched depth first below the
// root, or null (the actor toolbox).
const bone_tree_node* actor_find_bone(s32 bone_id);

// Body-part rows of the actor kinds (the toolbox's tables): enemy_part_tables.h.

struct actor;
void actor_draw_shadow(actor* a);   // the blob shadow under the actor (the actor toolbox)

extern s32 g_chosen_model;          // modes 6 and 12: bone 2's model, -1 none

// The common zombie's class (constructor, update, tables, counting) and the leap machinery
// its states share, until their modules arrive.
struct actor;
void zombie_update(task_header* task);            // the class update of every kind but 9
void zombie_release_victim(actor* a);
void zombie_mark_dead(actor* a);
void zombie_uncount(actor* a);
void zombie_uncount_b(actor* a);
void zombie_loop_sound_release(actor* a);
void zombie_remove(actor* a);                     // state 10: uncounts, releases and ends the zombie
// Rows of the class tables by kind and variant; null outside kinds 0..20 and variants 0..8.
constexpr u32 zombie_motion_row_length = 7;       // stand, stand alt, walk, walk alt, side step, arm and head reactions
constexpr u32 zombie_react_row_length = 8;        // flinch motions by reaction class
const s32* zombie_motion_row(s32 kind, s32 variant);
const s32* zombie_react_row(s32 kind, s32 variant);
extern const u16 part_react_class[16];            // reaction class of each body part
void emerge_spawn(actor* zombie);                 // the creature bursting out of a zombie
// The riders of kind 9 and the held weapons, until their modules arrive.
void zombie_update_rider(task_header* task);      // class update of kind 9
u32 zombie_can_throw(actor* a);                   // 1 when a held weapon can be thrown now
// Counts and claims the event script reads or clears.
extern u32 g_route_zombie_count;    // route zombies on stage
extern u32 g_attack_claim;          // the actors' one-at-a-time attack claim
// The shared loop cue of zombie kinds 2 and 3 (the zombie module's): it starts with the first
// holder and stops with the last. An area start stops a loop still held from the area before
// and counts from 0; the holders it leaves behind no longer count.
extern u32 g_loop_sound_holders;
void zombie_loop_sound_area_start();

