// Special enemy B (object type 0x32): the flying boss that fights at close range around the
// camera. It circles the viewer, charges a chosen player, throws energy projectiles, and in its
// last phase sends volleys of projectiles with words of their own; only the large final
// projectile wounds it then. Each finished word takes 15 hit points (20 in the final phase);
// the phase changes at fixed fractions of its hit points, one phase a flinch.
//
// The class in files: enemy_b_life.cpp (constructor, update, hits, victim, level),
// enemy_b_states.cpp (the state functions and their table), enemy_b_shots.cpp (the
// projectiles), enemy_b_effects.cpp (trail puffs, afterimages, aura, sparks, bursts, ground
// blast and the body-part draw hook).
#pragma once

#include <cstddef>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "wq_types.h"

struct bone_tree_node;

constexpr u32 enemy_b_object_type = 0x32;
constexpr u32 enemy_b_type_data = 56;     // bytes of type data the class reads
constexpr s32 enemy_b_state_count = 13;
constexpr s32 enemy_b_phase_count = 6;
constexpr s32 enemy_b_level_count = 16;
constexpr s32 enemy_b_last_phase = 4;     // the final phase never ends by threshold
constexpr f32 enemy_b_height = 5.0f;

// The fight's fixed places in world space, which a stage's arena is built round: where the ready
// state aims (it does not fly there), where the final phase hovers, and where the fallen boss
// is put as it vanishes (its fall path takes it on from the next frame).
inline constexpr f32 enemy_b_ready_point[3] = { 579.0f, -65.0f, -8832.0f };
inline constexpr f32 enemy_b_final_point[3] = { 580.0f, -3.0f, -8677.0f };
inline constexpr f32 enemy_b_vanish_point[3] = { 580.0f, -35.0f, -8832.85546875f };

// The type data as it lies in the event table file.
struct enemy_b_type_record {
    u8 model_type;
    u8 pad0;
    u8 initial_state;          // 0..12
    u8 pad1[13];
    u8 shot_hp;                // hit points of each projectile
    u8 pad2;
    u8 trail_interval;         // frames between trail puffs of kinds 0, 1 and 4; 0 none
    u8 pad3;
    f32 shot_radius_factor;
    u8 pad4;
    u8 afterimage_interval;    // frames between the dashes' afterimages; 0 none
    u8 glow_trail_interval;    // kind 2; 0 none
    u8 pad5;
    s32 fade_steps;            // steps of a dissolving projectile's fade (at least 1 used)
    s32 fade_alpha;            // alpha at which the fade stops
    u8 pad6[8];
    s32 explode_frames;        // length of the dying explosions
    u8 pad7[4];
    s32 explode_interval;      // frames between the dying explosions; 0 none
};
static_assert(sizeof(enemy_b_type_record) == enemy_b_type_data);
static_assert(offsetof(enemy_b_type_record, initial_state) == 2);
static_assert(offsetof(enemy_b_type_record, shot_hp) == 16);
static_assert(offsetof(enemy_b_type_record, trail_interval) == 18);
static_assert(offsetof(enemy_b_type_record, shot_radius_factor) == 20);
static_assert(offsetof(enemy_b_type_record, afterimage_interval) == 25);
static_assert(offsetof(enemy_b_type_record, glow_trail_interval) == 26);
static_assert(offsetof(enemy_b_type_record, fade_steps) == 28);
static_assert(offsetof(enemy_b_type_record, fade_alpha) == 32);
static_assert(offsetof(enemy_b_type_record, explode_frames) == 44);
static_assert(offsetof(enemy_b_type_record, explode_interval) == 52);

// States.
enum : s16 {
    enemy_b_intro = 0,
    enemy_b_ready = 1,
    enemy_b_dying = 2,
    enemy_b_vanish = 3,
    enemy_b_defeat = 4,
    enemy_b_flinch = 5,
    enemy_b_corner_dash = 6,
    enemy_b_volley = 7,
    enemy_b_circle = 8,
    enemy_b_charge = 9,
    enemy_b_final = 10,
};

// Class bits of the shared flags word.
enum : u32 {
    enemy_b_guarded = 0x100,       // hits make a spark and do no damage
    enemy_b_frozen = 0x4000,       // the motion clocks stand
};

// behaviour_flags.
enum : u32 {
    enemy_b_throw_sound_due = 0x1,
    enemy_b_fallen = 0x2,
    enemy_b_aura_shown = 0x20,
};

// out_of_count bits: the counts already left, each once.
enum : u8 {
    enemy_b_left_count = 0x1,
    enemy_b_left_count_b = 0x2,
};

// Attack modes.
enum : s8 {
    enemy_b_mode_corners = 0,
    enemy_b_mode_circling = 1,
    enemy_b_mode_final = 3,
    enemy_b_mode_down = -1,
};

// The class block (task heap), freed when the boss ends.
struct enemy_b_block {
    enemy_b_type_record data;
    s32 final_volley_count;
    s32 flash_count;           // 8 after a damaging hit, counted down once a frame as the body is drawn
    s8 attack_mode;
    u8 out_of_count;
    s32 live_shots;            // projectiles alive and not yet dissolving
    s32 point_index;           // 0..3
    s32 circle_direction;      // +1 or -1
    s32 legs_done;
    s32 volley_pattern;        // -1 after a corner dash, then 0, 1, 2, 0 ...
    s32 phase;                 // 0..enemy_b_last_phase
    s32 hits_to_flinch;
    f32 dest[3];
};

struct enemy_b_phase_row {
    s32 state;
    f32 ratio;
};
struct enemy_b_level_row {
    s32 leg_frames;
    s32 pause_frames;
    s32 legs;
    s32 charge_frames;
};
struct enemy_b_final_row {
    s32 max_live;
    s32 aimed_per_volley;
    s32 unused[2];
};

extern const actor_state_fn enemy_b_state_table[enemy_b_state_count];
extern const enemy_b_phase_row enemy_b_phase_table[enemy_b_phase_count];
extern const f32 enemy_b_corner_offsets[4][3];
extern const s32 enemy_b_reposition_frames[enemy_b_level_count];
extern const f32 enemy_b_circle_offsets[4][3];
extern const enemy_b_level_row enemy_b_level_table[enemy_b_level_count];
extern const enemy_b_final_row enemy_b_final_level_table[enemy_b_level_count];

extern s32 g_enemy_b_started;          // 1 once a fight has begun; never cleared
extern s32 g_enemy_b_shots_destroyed;  // projectiles destroyed by hits
extern s32 g_enemy_b_draw_part;        // the part the draw hook is drawing
// The boss whose update or draw runs, as a checked handle: the boss's task may end by its stage
// or its parent rather than its own end, and what its draw reads must not outlive it.
extern actor_ref g_enemy_b_actor;
actor* enemy_b_current();              // that boss while it lives, else null

enemy_b_block* enemy_b_block_of(const actor* a);   // null for an actor without a block
u32 enemy_b_level(const actor* a);                 // near_rank held to 0..15

// The hit-point threshold of the current phase: (hp_initial / 10) x ratio.
f32 enemy_b_threshold(const actor* a, const enemy_b_block& b);

// Record, update, hits.
void enemy_b_init(task_header* task);
void enemy_b_update(task_header* task);
void enemy_b_end(actor* a);            // counts left once, block freed, entries freed, ended
void enemy_b_uncount(actor* a);        // leaves both enemy counts once
void enemy_b_take_hits(actor* a);
void enemy_b_apply_player_hits();
void enemy_b_apply_hit(s32 player);
u32 enemy_b_choose_victim(actor* a);
void enemy_b_stop(actor* a);
void enemy_b_release_victim(actor* a);
void enemy_b_add_level(actor* a, s32 delta);
void enemy_b_fly_to(actor* a, s32 frames);   // stop, then vel toward dest, timer = frames
void enemy_b_play(actor* a, s32 motion, s32 blend);
u32 enemy_b_motion_done(const actor* a);     // the frame counter at the motion's count - 2
void enemy_b_part_world(const actor* a, s32 part, f32 out[3]);
void enemy_b_draw_model(actor* a);
// While the boss fights round the viewer the free camera aims straight at it (its own turning
// rate trails a dash by half a screen and more); `on` 0 gives the camera its usual rate back.
void enemy_b_hold_camera(u32 on);

// States.
void enemy_b_state_intro(actor* a);
void enemy_b_state_ready(actor* a);
void enemy_b_state_dying(actor* a);
void enemy_b_state_vanish(actor* a);
void enemy_b_state_defeat(actor* a);
void enemy_b_state_flinch(actor* a);
void enemy_b_state_reposition(actor* a);
void enemy_b_state_volley(actor* a);
void enemy_b_state_circle(actor* a);
void enemy_b_state_charge(actor* a);
void enemy_b_state_final(actor* a);
void enemy_b_state_nop(actor* a);

// Projectiles (enemy_b_shots.cpp).
enum : s32 {
    enemy_b_shot_right = 0,     // thrown from body part 5
    enemy_b_shot_left = 1,      // thrown from body part 8
    enemy_b_shot_glow = 2,      // held in part 8 during a charge, never thrown
    enemy_b_shot_final = 4,     // the final phase's, from between parts 5 and 8
    enemy_b_shot_decoy = 5,     // spawn only: kind 4, unaimed
    enemy_b_shot_large = 6,     // spawn only: kind 4, aimed, five times the size
};
enum : s16 {
    enemy_b_shot_charging = 0,
    enemy_b_shot_aimed_flight = 1,
    enemy_b_shot_scatter_flight = 2,
    enemy_b_shot_dissolving = 3,
};
constexpr u32 enemy_b_shot_no_life_lost = 0x40;   // behaviour_flags: its hit took no life
constexpr u32 enemy_b_shot_first_model = 2879;
constexpr u32 enemy_b_shot_last_model = 2928;

struct enemy_b_shot_work {
    actor_ref boss;
    s8 boss_mode;
    u8 aimed;
    s32 alpha;                 // 0..255
    s32 trail_interval;        // in the dissolve: the fade steps
    s32 flight_frames;
    s32 kind;
    s32 volley_pattern;
    s32 grow_delay;
    s32 volley_index;
    s32 target_alpha;
    f32 max_scale;
    f32 growth;
    f32 dest[3];
    u8 counted;                // still counted in the boss's live_shots
    u8 hit_now;                // a word hit it this frame
};
// A projectile's task: the actor record, then its work.
struct enemy_b_shot {
    actor a;
    enemy_b_shot_work w;
};

extern const s32 enemy_b_shot_flight_frames[enemy_b_level_count];

enemy_b_shot* enemy_b_shot_spawn(actor* boss, s32 kind);   // null when the heap has no room or the kind is unknown
void enemy_b_shot_update(task_header* task);
void enemy_b_shot_state_charge(enemy_b_shot* s);
void enemy_b_shot_state_aimed(enemy_b_shot* s);
void enemy_b_shot_state_scatter(enemy_b_shot* s);
void enemy_b_shot_state_dissolve(enemy_b_shot* s);
void enemy_b_shot_target_point(enemy_b_shot* s, f32 out[3]);
void enemy_b_shot_scatter_point(enemy_b_shot* s);
u32 enemy_b_shot_on_screen(const enemy_b_shot* s);
void enemy_b_shot_hit_players(enemy_b_shot* s);
// The tint factor of an alpha: 1 / (255 div alpha), alpha held to 1..255.
f32 enemy_b_tint_factor(s32 alpha);
// The alpha step of a fade from 255 to target_alpha in `steps` steps (steps at least 1).
s32 enemy_b_fade_step(s32 target_alpha, s32 steps);

// Effects (enemy_b_effects.cpp).
void enemy_b_trail_spawn(enemy_b_shot* s);
void enemy_b_afterimage_spawn(actor* boss);
void enemy_b_aura_spawn(actor* boss);
void enemy_b_spark_spawn(actor* boss);
void enemy_b_burst_spawn(actor* boss);
void enemy_b_ground_blast_spawn(actor* boss);
// The effect tasks: the actor record, then what each effect keeps.
struct enemy_b_effect {
    actor a;
    actor_ref boss;
    s32 alpha;
    s32 model;
    s8 boss_mode;
    f32 fade;                  // the aura's alpha value
};
void enemy_b_part_draw_hook(const bone_tree_node* node);
void enemy_b_draw_part_model(u32 model_id);
// The two models the hook draws for a part model at frame k (0..39); second 0 for none.
void enemy_b_part_models(u32 part_model, u32 k, u32* first, u32* second);
