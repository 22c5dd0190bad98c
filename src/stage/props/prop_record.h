// The record of a stage prop (a box, a lantern, a sign, a plank: everything in a stage that is
// not an actor with a body of its own) and the mechanics many prop behaviours share: the shot
// reaction and registration, the inline section count, the spring swing, the bob, the shake
// and the tipping about a hull point.
//
// A prop starts with the whole actor record, so that the services written for actors (the
// collision lists, the shots, the word-target table and word targets) take a prop as they
// take any actor; a prop is still never run by actor code. Its own fields follow. The actor
// fields a prop uses, under the names they have there:
//   flags            bit 0 alive, 1/2 hit by player 0/1, 3 hit this frame, 4 mesh body,
//                    15 no collision, 24 and 26 kind-specific, 30 done, 31 every prop
//   aux_flags        0x40: holds a word-target table entry (target_index)
//   pos, angle_x..z  the pivot or world place and swing angles of kinds that use them
//   view_pos         the shot point in view space (its z is the depth); aim_point mirrors it
//   prev_view_pos    the view position at the end of the last update
//   radius           the shot sphere
//   part_hit[2]      set to 1 by the shot test for the player who hit
//   word_class       0x200 word shown, 0x400 word off, 0x8000 allowed by the carrier's window
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "model_tree.h"
#include "wq_types.h"

constexpr u32 prop_segment_count = 8;
constexpr u32 prop_counter_count = 5;

// Flags word bits of a prop (the shared ones are the actor's).
enum : u32 {
    prop_flag_alive = actor_alive,
    prop_flag_hit_player0 = actor_hit_player0,
    prop_flag_hit_player1 = actor_hit_player1,
    prop_flag_hit = actor_hit_this_frame,
    prop_flag_mesh_body = actor_mesh_body,
    prop_flag_no_collision = actor_no_collision,
    prop_flag_kind_a = 0x1000000,      // kind-specific (a box keeps its yaw)
    prop_flag_kind_gone = 0x4000000,   // kind-specific (gone)
    prop_flag_done = 0x40000000,       // the one reaction has happened: later shots are ignored
    prop_flag_prop = 0x80000000,       // carried by every prop
    prop_flags_new = prop_flag_prop | prop_flag_alive,
};

// Contact modes of tipping props (state byte).
enum : u8 {
    prop_contact_falling = 1,
    prop_contact_pivoting = 2,
};

// A variant byte of 99 keeps debris pieces from bouncing.
constexpr s8 prop_variant_no_bounce = 99;

struct prop_record {
    actor head;                 // the shared actor fields (see above)
    s16 value;                  // section limit, hits left or a kind's number
    u8 state;                   // kind-specific; 1 and 2 are the contact modes of tipping props
    s8 variant;                 // kind-specific; the item kind of boxes
    s8 item;                    // second item byte (box walls)
    u8 section;                 // g_script_section when last seen
    s8 section_changes;         // section changes seen
    s8 contact_point;           // hull point the prop pivots on
    s8 byte_limit;              // section limit of the kinds that keep it in a byte
    s8 reward_kind;             // item kind handed to the reward, or a word prop's parameter
    f32 position[3];            // the prop's place
    f32 scale[3];               // draw scale, or the pivot of a tipping prop
    f32 base[3];                // start point, or base height in [1]
    f32 velocity[3];            // per frame
    s32 angles[3];              // x, yaw, z (angle16 values)
    s32 spins[3];               // angle steps per frame, or spring velocities
    s32 target_angle;           // the angle a tipping box settles to
    s32 phase;                  // bob or pendulum phase
    s32 light_phase;            // angle of a rotating light
    s16 segment_angles[prop_segment_count][3];
    f32 segment_positions[prop_segment_count][3];
    s16 model;                  // model id, -1 none
    s16 second_model;
    s16 index;                  // index within a set, or a variant
    s32 random_phase;
    s32 counters[prop_counter_count];
    s32 count;
    f32 amplitude;              // bob amplitude, shake strength or a height offset
    f32 scale2;
    f32 floor;                  // the floor the ground contact tests against (water level)
    f32 world_matrix[16];       // saved after drawing
    model_tree_anim anim;
    // Links some kinds keep (never stored in a number field).
    prop_record* parent;        // the prop a hanging part or a carried box belongs to
    s32 light_slot;             // point-light record a lit prop holds, 0 none
};

inline prop_record* prop_of(task_header* task) { return reinterpret_cast<prop_record*>(task); }
inline task_header* prop_task(prop_record* p) { return &p->head.task; }

// Makes a prop task running `update` under the current task's parent, its record cleared and
// marked as a prop with no word-target or focus entry; null when the task heap is full.
prop_record* prop_new(task_update_fn update);
// The same in a record of a kind's own that starts with a prop record (size from its sizeof).
prop_record* prop_new_sized(task_update_fn update, u32 size);

// Angles add in 32-bit wrapping arithmetic (an angle16 turn is every 65536).
inline s32 prop_angle_add(s32 angle, s32 step) { return s32(u32(angle) + u32(step)); }

// The player who made a shot: 0 when bit 1 (player 0) is set, else 1 (also when no bit is).
inline u32 prop_shot_player(u32 flags) { return (flags & prop_flag_hit_player0) ? 0u : 1u; }

// The inline section rule with a limit of the kind's own: true when the prop must end (its
// section changed for the limit + 1-th time); otherwise the stored section follows.
bool prop_section_passed(prop_record* p, s32 limit);
// The same rule over the two words of a task that is not a prop record.
bool section_rule_passed(u8& section, s8& section_changes, s32 limit);

// Shot registration: the shot point (world) turned by the displayed camera's view (the top of
// the matrix stack while the task walk runs, whatever push the prop is in) into the view position (also the word panel's aim point and the collision point), then the prop
// joins this frame's collision bodies (a sphere behind the eye does not).
void prop_register_shot(prop_record* p, const f32 point[3]);
// The same at the prop's position raised by `height`.
void prop_register_at_height(prop_record* p, f32 height);
// Copies the view position into the previous one.
void prop_keep_view(prop_record* p);

// The usual reaction to a shot (bit 3 set): counts the shot for the shooter, plays the cue,
// shows a spark at the shooter's aim at the prop's depth (a flash when spark_scale is 0 or
// less), then clears bit 3, or sets bit 30 when the prop reacts only once. Returns whether it
// reacted (bit 3 was set and bit 30 clear).
bool prop_react_to_shot(prop_record* p, u32 cue, f32 spark_scale, bool once, bool award);
// Clears the player bits 1 and 2.
inline void prop_clear_player_bits(prop_record* p) { p->head.flags &= ~(prop_flag_hit_player0 | prop_flag_hit_player1); }

// The orders in which a prop's angles (x, yaw, z) turn it: a kind draws and turns its hull in
// one of them. Each is a sequence of local turns of the matrix top, so the first named acts
// last on a point.
enum prop_turn_order : u8 {
    prop_turn_zyx,   // matrix_rotate_z(z), then _y(yaw), then _x(x)
    prop_turn_yzx,   // matrix_rotate_y(yaw), then _z(z), then _x(x)
};
// Turns the top of the matrix stack by the angles in the order.
void prop_rotate(const s32 angles[3], prop_turn_order order);
// The turn alone as a matrix (rows; points as row vectors); false, nothing written, when the
// matrix stack has no room to build it.
bool prop_turn_matrix(const s32 angles[3], prop_turn_order order, f32 out[16]);
// A hull point (i16 thousandths) turned by that matrix, in units.
void prop_turn_point(const f32 turn[16], const s16 point[3], f32 out[3]);

// Spring swing: v -= (a + v) / divisor, then a += v / step_divisor, both divisions truncating
// toward zero and the sums wrapping as angles do. A divisor of 0 leaves both alone.
void prop_spring_step(s32* angle, s32* velocity, s32 divisor, s32 step_divisor);
// Bob: y = base + amplitude x sin(phase), then phase += speed; true when the phase has just
// completed a whole turn (its low 16 bits are 0), when the caller damps the amplitude (x 0.35)
// or draws a new one.
bool prop_bob_step(s32* phase, s32 speed, f32 base, f32 amplitude, f32* y);
// Shake: the offset (r - centre) / 100 x strength for r = wqRand(0, 32767) mod range, or 0
// without a draw when the strength is 0.01 or less (a still prop takes nothing from wqRand);
// prop_shake_decay multiplies the strength by the decay.
f32 prop_shake_offset(f32 strength, s32 range, s32 centre);
inline void prop_shake_decay(f32* strength, f32 decay) {
    if (*strength > 0.01f) *strength *= decay;
}

// Tipping about a hull point while falling (contact mode 1): the first of the points (i16
// triples in thousandths, turned by the prop's angles in the order) whose height plus the
// prop's is below floor - margin becomes the contact point, the pivot (scale field) that point
// set on the floor, and the state the pivoting mode 2. True when a point touched; nothing
// changes otherwise. At most 128 points are read (the contact point is a byte).
bool prop_tip_find_contact(prop_record* p, const s16 (*points)[3], u32 count, f32 floor, f32 margin,
                           prop_turn_order order);
// Placing about the pivot in contact mode 2: identity, translate(pivot), the turns in the
// order, translate(-point); the position becomes that matrix's translation and world_matrix
// that matrix times the top of the stack at the call (the view during the task walk), so the
// caller draws inside matrix_push(p->world_matrix) ... matrix_pop(1). Leaves the stack as it
// found it.
void prop_tip_place_about_pivot(prop_record* p, const s16 point[3], prop_turn_order order);
