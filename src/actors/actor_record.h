// The record of every stage actor (enemies, zombies, bosses, civilians, props with a body) and
// the word-target table through which the typing layer finds the actors whose words can be
// typed. The typing, stage and actor code all read these fields, so the layout lives here once.
//
// The actor subsystem owns this header: the fields below are the ones the typing rules and the
// stage services use, in record order; the actor classes add their class work fields (step
// and parameter words, timers, light slot, flipbook frames, partner data) when they arrive.
#pragma once

#include "actor_ref.h"
#include "large_zombie_work.h"
#include "model_state.h"
#include "task_tree.h"
#include "wq_types.h"

struct bone_tree_node;

constexpr u32 actor_part_count = 16;   // body parts by part id; part 2 is the head
constexpr u32 actor_bone_count = 32;   // bone records by bone id; the body parts are the first 16
constexpr u32 target_table_size = 16;  // entries of g_target_table

// The task-header owner byte of an actor while a word-target child task is attached; the
// header's first child is then that word target.
constexpr u8 actor_tag_word_target = 0x39;

// Flags word.
enum : u32 {
    actor_alive = 0x1,
    actor_hit_player0 = 0x2,
    actor_hit_player1 = 0x4,
    actor_hit_this_frame = 0x8,
    actor_mesh_body = 0x10,
    actor_solid = 0x40,
    actor_has_parts = 0x80,              // shots test the kind's body-part tree instead of the sphere
    actor_no_part_damage = 0x100,        // also keeps a word target inactive
    actor_hit_no_hp_loss = 0x1000,
    actor_no_collision = 0x8000,
    actor_no_focus = 0x10000,
    actor_no_shadow = 0x80000,
    actor_burning = 0x200000,
    actor_killed = 0x4000000,            // out of play, not in the zombie list
    actor_attacking = 0x10000000,
    actor_unranked = 0x20000000,
    actor_hit_reaction = 0x40000000,
    actor_ended = 0x80000000,
};

// Second flags word.
constexpr u32 actor_aux_has_target_index = 0x40;

// Word class word: how the actor's word is chosen, shown, typed and turned into hits.
enum : u32 {
    word_class_hit_kill = 0x1,            // hit kinds, the first present of 0x2, 0x1, 0x4, 0x8 rules
    word_class_hit_every_key = 0x2,
    word_class_hit_on_word = 0x4,
    word_class_hit_key_sound = 0x8,
    word_class_short_word = 0x10,         // kind 0 words, grade 6, 10 points
    word_class_kind1 = 0x20,
    word_class_range_a = 0x40,            // index ranges of the word choice
    word_class_range_b = 0x80,
    word_class_range_c = 0x100,
    word_class_always_active = 0x200,
    word_class_word_off = 0x400,
    word_class_panel_lowered_64 = 0x800,   // the word panel's place on screen: 64 pixels down,
    word_class_panel_raised_96 = 0x1000,   // 96 up
    word_class_panel_raised_48 = 0x2000,   // 48 up
    word_class_pinned_panel = 0x4000,
    word_class_onscreen_only = 0x8000,
    word_class_not_typeable = 0x10000,
    word_class_part_1 = 0x40000,
    word_class_part_17_24 = 0x80000,
    word_class_part_head = 0x100000,
    word_class_miss_strikes = 0x200000,
    word_class_item_model = 0x400000,     // also counts shown and finished words
    word_class_no_assists = 0x800000,
    word_class_range_d = 0x1000000,
    word_class_panel_flag = 0x2000000,
    word_class_distance_kept = 0x4000000,
    word_class_no_points = 0x8000000,
    word_class_has_target = 0x10000000,
    word_class_part_marked = 0x20000000,
    word_class_minigame17 = 0x40000000,
};

// Part flags.
enum : u32 {
    actor_part_hit_player0 = 0x2,
    actor_part_hit_player1 = 0x4,
    actor_part_hit_this_frame = 0x8,
    actor_part_mesh = 0x10,              // tested as a collision mesh instead of a sphere
    actor_part_body = 0x20,              // every body-part flags word carries it
    actor_part_lost = 0x100,
    actor_part_final_damage = 0x80000000,
};

struct actor_part {
    u32 part_model;        // model drawn for the part now; damage steps replace it; 0 or 1 gone
    u16 part_angle_x;      // angle16
    u16 part_angle_y;
    f32 part_view_pos[3];  // camera-space centre of the hit sphere, written while the part is drawn
    u32 part_flags;
    f32 part_size;         // hit sphere size; 0 none or gone
    f32 part_offset[3];    // hit sphere offset in bone space
    s16 part_damage_step;  // damage steps taken: row of the kind's damage table
    f32 bone_matrix[16];   // camera space: the matrix the bone was drawn with
    s32 collision_mesh_id; // mesh parts (0x10 in the flags): index into the stage's collision file, -1 none
    // The skeletal model's pose of the bone (angle16 x, y, z) and its motion track.
    s32 angles[3];
    s32 blend_from[3];
    s32 blend_to[3];
    s32 class_word;        // 33
    s16 track;
};

// One record for every stage actor. Every class keeps the shared fields right and gets hits,
// word targets, the camera focus and death handling from the shared code; the fields after
// `behaviour_flags` are class words whose meaning each class gives. A compact actor (the
// spawn code's second form) uses the same record: its type data lives in `spawn_data` and a
// class that needs a work block of its own keeps it in `class_block`, never in `variant` or
// the state words.
struct actor {
    task_header task;              // owner byte: actor_tag_word_target while a word target is attached
    u32 flags;
    u32 aux_flags;                 // 0x40: target_index is valid; the other bits are the class's
    s32 target_index;              // entry of g_target_table, -1 none
    f32 pos[3];                    // world position, y up
    f32 vel[3];                    // per frame; the class update adds it to pos
    f32 accel[3];
    u32 angle_x;                   // angle16 values
    u32 angle_y;
    u32 angle_z;
    f32 view_pos[3];               // camera space, from ground_pos each frame
    f32 ground_pos[3];             // reference point of the body: the model draw writes its reference bone here
    f32 prev_view_pos[3];          // camera space of the reference bone, from the model draw
    f32 reference_point[3];        // kept at the actor's feet or aim
    f32 aim_point[3];              // view space; word panels and shots aim at it
    f32 draw_scale;                // a class's draw scale (1.0 when unused)
    s16 hp;
    s16 hp_initial;
    u8 focus_index;                // entry of g_actor_focus_table, 255 none
    s8 victim;                     // player the actor attacks, -1 none
    s8 focus_side;                 // -1 (255) no preference
    f32 radius;                    // the sphere shots test; classes set it
    f32 body_radius;               // bodies pushing each other; 0 takes radius
    f32 height;
    f32 hit_pos[3];                // the point registered in the collision lists
    actor_ref hitter;              // the body that pushed this one this frame, checked: it may be freed before the push is taken
    f32 hitter_depth;              // push strength and direction written by the collision code
    f32 hitter_direction[3];
    s32 mesh_id;                   // collision mesh of classes that collide as a mesh
    f32 matrix[16];                // world matrix of mesh-colliding classes
    s8 part_hit[2];                // body part hit by player 0 and player 1
    u8 last_shooter;               // set at grading
    u32 word_class;
    model_state model;             // model type = the actor's kind
    u32 draw_flags;                // bit 0 has a shadow, bit 2 follows the ground
    u8 draw_byte;
    actor_part parts[actor_bone_count];   // by part id, which is also the bone id
    s32 variant;                   // class word: the common zombie's type
    s16 state;
    s16 step;                      // sub-step of the state, 0 on entry
    u16 spawn_param;
    u8 lost_parts;
    u8 class_bytes[4];
    u8 class_byte;
    u8 class_number;
    u8 killer;                     // player index
    u8 near_slot;                  // position in the sorted near-zombie list
    u8 near_rank;                  // 16 none
    s32 attack_quota;              // near-list positions below it may strike: set by the zombie's
                                   // band, read by the near list's crawler check
    s32 timer;
    s32 no_damage_timer;
    f32 flash;
    f32 armour;
    u32 behaviour_flags;
    const u8* spawn_data;          // the spawn record's type data, inside the loaded event data
    u32 spawn_data_size;           // bytes of it that lie inside the loaded data
    actor* route;                  // route object or controlling actor
    actor_ref leader;              // a follower's route character, checked: null once it has ended
    void* class_block;             // a compact class's work block (task heap), freed at its end
    u32 base_motion;
    s8 item_kind;                  // shown on a word panel
    s8 banner_kind;                // row of the banner table
    // What the skeletal model and the node animator read and write.
    void (*draw_hook)(const bone_tree_node* node);   // the node animator's per-node draw
    s32 selection;                 // model variant 0 or 1 of the node animator
    f32 scale;                     // multiplies the hit radii
    f32 scale_word;                // the node animator's uniform scale
    s32 fade;                      // non-zero: fading out over 80 frames of timer
    s32 squash;                    // non-zero: squashed over 61 frames of timer
    s32 rotation_order;            // the node animator's: 0 turns y, x, z, else z, y, x
    f32 opening;                   // opening factor of the node animator's tree 29
    f32 root_reference[3];         // the node animator's root at its last root-motion step
    f32 alpha;                     // attachment channels drawn translucent
    f32 alpha2;
    s32 phase;                     // the node animator's stitching phase
    // Work fields of the common zombie.
    s16 step_sound_frame;          // frame of the last footstep cue
    s8 react_part;                 // 1 after an arm hit, 2 after a head hit
    s8 attack_index;
    u8 loop_sound_holder;          // while holding the shared loop sound, the area mark it took it under; 0 none
    s8 range_class;                // row of g_event_points
    s32 head_pitch;                // angle16 head turn toward the camera
    s32 head_yaw;
    s32 part_timer;                // counter of some part models while drawn; -1 idle
    s32 saved_state;
    s32 timer2;                    // second frame counter; the leap's arc length
    s32 push_toggle;               // countdown that flips the circling direction while pushed
    s32 path_value;                // saved value by state (yaw at death, end frame, old flags)
    s32 resume_state;
    s32 carry_yaw;
    s32 leap_phase;
    s32 hit_result;                // last g_player_hit_result applied
    u32 zombie_flags;
    f32 walk_distance;
    f32 walk_done;
    f32 jump_target[3];
    f32 jump_gravity;
    f32 fade_step;
    f32 fade_alpha;
    u32 command;                   // event address of a follower's next command row, 0 none
    const s16* step_effects;       // motion frames that raise dust, ended by -1
    actor_ref ridden;              // the zombie a kind 9 rider sits on
    actor_ref carrier;             // the actor a rider stands on
    actor_ref held_prop;           // the thrown object a follower holds up
    f32 leap_start[3];
    f32 leap_end[3];
    f32 anchor[3];
    f32 zombie_aim_point[3];       // world point the zombie attacks (aim_point is the view-space aim)
    s32 leap_record[12];           // the leap record of an actor that holds no word-target entry
    large_zombie_work large;       // the large zombie's, its thrown arm's and the arm's trail copies'
};

// The actor's kind: its model's type.
inline s16 actor_kind(const actor& a) { return a.model.model_type; }

// Actors whose words can be typed, by entry (null = free). The stage registry fills it; the
// typing layer indexes every per-target table by these entries.
extern actor* g_target_table[target_table_size];
