// Boss type 0x45: one boss assembled by the event script from several actors of the same
// object type, each spawn record naming its role in the variant byte: a rider and the mount
// that carries it away, three word-carrying trio members, the figures two of them throw, a
// do-nothing role and the chain, a long segmented body that laps a looping route and lunges
// at the camera. The roles find each other through one shared record, g_boss45.
//
// The class in files: boss45_setup.cpp (constructor, roles, shared record, voices),
// boss45_body.cpp (the segmented body block, its posing and drawing), boss45_trio.cpp (the
// trio members' update and fight), boss45_trio_words.cpp (the word deal, banner and
// release), boss45_title_card.cpp, boss45_chain.cpp (the chain's update and route),
// boss45_chain_effects.cpp (splashes, the ground bump, burst markers), boss45_escorts.cpp
// (mount, rider, thrown figures).
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;
struct word_target;
struct bone_tree_node;

constexpr u32 boss45_object_type = 0x45;
constexpr u32 boss45_member_slot_count = 10;
constexpr u32 boss45_escort_slot_count = 3;
constexpr u32 boss45_part_max = 27;
constexpr u32 boss45_point_max = 2400;
constexpr u32 boss45_level_count = 16;
constexpr s16 boss45_kind_long = 72;   // member 2 and the chain: 27 parts
constexpr s16 boss45_kind_short = 73;  // members 0 and 4 and the rider: 20 parts

enum : s32 {
    boss45_role_rider = 0,
    boss45_role_mount = 1,
    boss45_role_member = 2,
    boss45_role_figure = 3,
    boss45_role_none = 4,
    boss45_role_chain = 5,
};

// Word class marks of the trio (besides word_class_word_off).
constexpr u32 boss45_word_real = 0x1000000;
constexpr u32 boss45_word_decoy = 0x800000;

enum : s32 {
    boss45_deal_words = -4,
    boss45_deal_banner = -1,
    boss45_deal_wait_ready = -2,
    boss45_deal_counting = -5,
    boss45_deal_after_word = -3,
};

enum : u8 {
    boss45_phase_entrance = 0,
    boss45_phase_fight = 1,
    boss45_phase_defeat = 2,
    boss45_phase_leaving = 3,
};

struct boss45_shared {
    s32 punished_player;              // -1 none
    s32 deal_phase;
    f32 look_at[3];
    s16 life;
    u8 form;                          // 0, 1 or 2
    s8 level;                         // 0..15
    s16 countdown;                    // -1 while an attack is ordered
    u8 defeated;                      // 3 at the start, 0 once life is gone
    u8 phase;
    actor* members[boss45_member_slot_count];
    actor* escorts[boss45_escort_slot_count];
    word_target* banner;              // the trio's caption banner (a task-heap block), null none
};
extern boss45_shared g_boss45;
extern f32 g_boss45_mount_pos[3];
extern u32 g_boss45_word_flag;        // 1 from a non-chain role's start, 0 once the chain has sampled its route

// Route rows of the chain: a camera path id and the frames taken from it.
struct boss45_route_row {
    s16 path_id;
    s16 first_frame;
    s16 last_frame;
};

struct boss45_point {
    f32 x, y, z;
};

// The body block of the segmented bodies (trio members and the chain), from the task heap,
// reached through the actor's class_block.
struct boss45_body {
    s32 ofs_x[boss45_part_max];       // angle16 offsets in front of each part's own turn
    s32 ofs_y[boss45_part_max];
    s32 ofs_z[boss45_part_max];
    f32 seg_x[boss45_part_max + 1];   // chain: entry i + 1 ends segment i
    f32 seg_y[boss45_part_max + 1];
    f32 seg_z[boss45_part_max + 1];
    f32 seg2_x[boss45_part_max + 1];
    f32 seg2_y[boss45_part_max + 1];
    f32 seg2_z[boss45_part_max + 1];
    s32 chain_angle[boss45_part_max][3];   // chain: x, y, z turn of the parts below chain_end
    s8 part_count;
    s8 chain_end;
    s8 part_a;
    s8 part_b;
    s8 idle_count;
    s8 attack_count;
    s8 stance;
    s8 attack_index;
    s8 lunge_hits;
    u8 splash_armed;
    s8 last_path_entry;
    u8 counted;                       // 1 while it counts in g_enemy_count and g_enemy_count_b
    boss45_point points[boss45_point_max];
    const s16* attack_list;           // {motion, hit frame} pairs
    s16 root_point;
    s16 point_count;
    const s16* idle_list;
    s16 hit_motion;
    s16 death_motion;
    s16 hit_frame;
    s16 attack_frames;
    s16 camera_hold;
    s16 saved_camera_entry;
    s16 saved_camera_frame;
    s16 intro_counter;
    s16 attack_order;
    s16 lap;
    s32 seg_roll[boss45_part_max];
    s32 seg_yaw[boss45_part_max];
    f32 lunge_from_x;
    f32 lunge_from_z;
    s32 bob_phase;
    s32 bob_step;
    s32 blink_counter;
    f32 bob_amplitude;
    s32 path_frame;                   // chain: samples taken, then the frame within the camera row
    f32 root_memory[3];               // the motion root offset of the last even frame
    const boss45_route_row* body_paths;
    const boss45_route_row* camera_paths;
    const s16 (*attack_schedule)[3];
};

// Tables.
struct boss45_delay { s16 base; s16 spread; };
extern const boss45_delay boss45_level_delay[boss45_level_count];
extern const u8 boss45_level_pace[boss45_level_count];
extern const s32 boss45_member_slots[3];

// Set-up and shared record.
void boss45_init(task_header* task);
s32 boss45_role_of(s32 variant);                  // 0..5; a variant outside 0..5 is role 4
u8 boss45_form_of(u32 game_mode, u32 area);       // the form table
u32 boss45_chapter_mark(u32 game_mode, u32 area); // stage_mark_boss_reached bits, 0 none
s32 boss45_rand_upto(s32 n);                      // 0..n from one wqRand draw
s16 boss45_fresh_countdown(s32 level);
void boss45_play_voice(s32 index);
u32 boss45_voice_cue(s32 index, u32 stage);       // 0 for an index without a voice
void boss45_reset_shared();
// The actor's slot in g_boss45.members / escorts; a slot outside them is traced and refused (0).
u32 boss45_member_slot_ok(s32 slot);
u32 boss45_escort_slot_ok(s32 slot);
// Clears every slot of the shared record that holds this actor.
void boss45_forget(actor* a);
// Ends a role: leaves the shared record and the target table, frees its body block and
// counts, and ends the actor (does not return inside a walk).
void boss45_end(actor* a);

// Body block, posing and drawing.
boss45_body* boss45_body_of(actor* a);
boss45_body* boss45_body_alloc(actor* a);         // null (traced) when the heap has no room
void boss45_body_setup_parts(boss45_body& b, s16 kind);
const bone_tree_node* boss45_walk_next(const bone_tree_node* node, const boss45_body& b,
                                       const bone_tree_node** remembered);
void boss45_pose_offsets(actor* a, boss45_body& b, s32 part);   // the member rules of one part
f32 boss45_attack_factor(s32 frame, s32 hit_frame, s32 frame_count, u32* out_changes);
s32 boss45_advance_point(s32 p, s32 step, s32 point_count, s32 loop_start);
void boss45_body_pose(actor* a);
void boss45_body_draw(actor* a);
void boss45_blink(actor* a);

// Trio.
void boss45_member_init(task_header* task);
void boss45_member_update(task_header* task);
void boss45_member_take_hit(actor* a);
void boss45_member_attack_land(actor* a);
void boss45_member_intro(actor* a);
void boss45_words_deal();
void boss45_banner_start();
// The banner shows the real member's word, the one the players can tell by it from the decoys.
void boss45_banner_follow_real();
u32 boss45_words_ready();
void boss45_decoys_off();
void boss45_words_release();
void boss45_stance_switch(actor* a);
void boss45_title_card_update(task_header* task);
s16 boss45_paced_countdown(s32 level, u32 word_value);

// Chain.
void boss45_chain_init(task_header* task);
void boss45_chain_update(task_header* task);
void boss45_chain_sample_path(actor* a, s32 row);
void boss45_chain_move(actor* a);
void boss45_chain_take_hit(actor* a);
const boss45_route_row* boss45_body_route(u32 form);
const boss45_route_row* boss45_camera_route(u32 form);
s32 boss45_route_rows(u32 form);
u32 boss45_route_samples(u32 form);               // points the body route gives
void boss45_splash_spawn(s32 kind, f32 x, f32 y, f32 z);
void boss45_bump_spawn();
void boss45_burst_spawn();
// Raises the collision vertices within 10 units (x-z) of the point while it lies below y
// -13.5: the ground bump. Returns the vertices raised.
u32 boss45_bump_ground(const f32 point[3]);

// Mount, rider, thrown figures.
void boss45_rider_init(task_header* task);
void boss45_mount_init(task_header* task);
void boss45_figure_init(task_header* task);
void boss45_mount_update(task_header* task);
void boss45_rider_update(task_header* task);
void boss45_figure_update(task_header* task);
void boss45_part_draw_hook(const bone_tree_node* node);
