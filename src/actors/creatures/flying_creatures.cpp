/*
 * Moves winged creatures through waiting, flying and falling, each with a companion task that
 * rides on it. For type 0x46 the placed actor is only a template: it is read, replaced by one path
 * flyer, a flock or a circling group, and killed. Those creatures publish a checked reference in
 * g_flyer_table on every update, and emptying that entry is what ends the companion. Type 0x48
 * flies as the placed actor itself, and its companion holds a direct reference. Path flyers and
 * circlers are in the enemy counts and must leave them once, through a hit, a finished dive or
 * enemy_type46_member_finish.
 */
#include "flying_creatures.h"

#include <cstring>

#include "actor_class.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "splash_effect.h"
#include "spline_weights.h"
#include "stage_services.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Indexed by path set, then by creature index modulo 3, then by control point. The four points
// make two overlapping curve pieces, points 0 to 2 and points 1 to 3.
const s16 type46_paths[flyer_path_sets][3][4][3] = {
    { { { 112, -11, -260 }, { 102, -7, -228 }, { 113, -13, -184 }, { 100, -12, -142 } },
      { { 108, -10, -260 }, { 99, -5, -228 }, { 110, -10, -184 }, { 108, -12, -142 } },
      { { 104, -9, -260 }, { 110, -10, -228 }, { 100, -11, -184 }, { 104, -9, -142 } } },
    { { { -1103, 85, -3818 }, { -1102, 60, -3780 }, { -1101, 50, -3760 }, { -1100, 20, -3740 } },
      { { -1103, 85, -3818 }, { -1100, 60, -3780 }, { -1099, 50, -3760 }, { -1100, 40, -3740 } },
      { { -1103, 85, -3818 }, { -1102, 65, -3780 }, { -1103, 30, -3760 }, { -1100, 20, -3740 } } },
    { { { 138, 40, -930 }, { 151, -26, -848 }, { 128, -37, -819 }, { 150, -36, -800 } },
      { { 158, 37, -940 }, { 128, -15, -868 }, { 140, -20, -839 }, { 138, -30, -810 } },
      { { 118, 35, -950 }, { 145, -10, -848 }, { 130, -20, -830 }, { 130, -36, -820 } } },
    { { { -104, -15, -507 }, { -110, -35, -490 }, { -100, -45, -480 }, { -104, -60, -470 } },
      { { -90, -15, -507 }, { -100, -30, -490 }, { -95, -45, -485 }, { -110, -75, -475 } },
      { { -110, -15, -507 }, { -120, -40, -490 }, { -100, -55, -480 }, { -100, -70, -475 } } },
};

// The references are checked on reading, so an entry whose creature has ended gives null.
actor_ref g_flyer_table[flyer_variants][flyer_group_size] = {};
actor_ref g_flyer_single = {};
s8 g_spawn_variation = 0;

namespace {

constexpr u32 hit_cue_odd = 0x4b17a9, hit_cue_even = 0x4c17a9;
constexpr u32 flag_hits = actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame;
constexpr s32 single_fall_frames = 80;
constexpr s32 fallen_frames = 91;
constexpr f32 splash_height = -25.0f;
// The flock flies toward larger z and is removed once past this.
constexpr f32 flock_gone_z = -3500.0f;
constexpr f32 passing_gone_z = -1320.0f;
constexpr u16 minigame_stage = 16, minigame_area = 17;

flyer& flyer_of(task_header* task) { return *reinterpret_cast<flyer*>(task); }

// A flipbook at a fixed place; frame counts the models already drawn.
struct drop_splash {
    task_header task;
    f32 pos[3];
    s32 frame;
};

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }
s32 rand15() { return wqRand(0, 32767); }

bool word_scene() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

const f32* eye() { return camera_displayed_slot().pose.eye; }

void uncount() {
    if (g_enemy_count) --g_enemy_count;
    if (g_enemy_count_b) --g_enemy_count_b;
}

// The creature's table entry, only for an index the table has.
actor_ref* entry_of(const flyer_work& w) {
    if (w.variant < 0 || u32(w.variant) >= flyer_variants || w.index < 0 || u32(w.index) >= flyer_group_size) return nullptr;
    return &g_flyer_table[w.variant][w.index];
}

// Ends a creature of type 0x46: its table entry emptied, then its actor (word, target entry and
// focus go with it).
void end_flyer(flyer& f) {
    if (actor_ref* e = entry_of(f.w)) *e = {};
    actor_kill(&f.body);
}

// Outside the word scenes, or when no child task can be made, the owner tag stays unset. Callers
// test that tag before they enter the actor in the target slots.
void attach_word(actor& a, u32 word_class) {
    if (!word_scene()) return;
    if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &a.task)) {
        task_clear_work(child);
        a.task.owner = actor_tag_word_target;
        a.word_class = word_class;
    }
}

void turn_toward(actor& a, f32 dx, f32 dz, s32 k) {
    const s32 h = angle_from_radians(wqArcTan2(dx, dz));
    // Wrapping to 16 bits and then to a signed half turn picks the shorter way round. From 0xff00
    // to 0x0100 the difference is 0x200, not -0xfe00, and with k = 8 the angle moves by 0x40.
    s32 d = s32(u16(h - s32(a.angle_y)));
    if (d > 0x8000) d -= 65536;
    a.angle_y = u32(s32(a.angle_y) + d / k) & 0xFFFF;
}
// The heading points from the new position back to the previous one, so prev_x and prev_z must
// still hold the old place when this is called.
void turn_back_to_prev(flyer& f, s32 k) { turn_toward(f.body, f.w.prev_x - f.body.pos[0], f.w.prev_z - f.body.pos[2], k); }

void draw_model(actor& a) {
    light_apply_scene_light1();
    model_update_draw(a.model, a.pos, a.parts);
    light_apply_scene_light0();
    ++a.model.frame_counter;
}

// The aim point lies 1 unit above the position. Registering the body here is what lets shots find
// the creature, so a state that skips this call cannot be hit.
void view_of(actor& a) {
    const f32 p[3] = { a.pos[0], a.pos[1] + 1.0f, a.pos[2] };
    matrix_transform_point(p, a.view_pos);
    collide_register_body(&a);
}

void end_of_update(actor& a) {
    std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    actor_focus_list_add(&a);
    view_of(a);
    std::memcpy(a.prev_view_pos, a.view_pos, sizeof a.prev_view_pos);
}

// Adds a sideways swing across the displayed view, one cycle in 32 frames, up to 3 units at full
// weave. Callers rebuild the position from a path or dive line every frame, so the offsets do not
// pile up.
void weave(flyer& f) {
    f.w.wobble += 0x800;
    const f32 in[3] = { sin16(f.w.wobble), 0.0f, 0.0f };
    // Used unturned, along world x, if the matrix stack has no room.
    f32 out[3] = { in[0], 0.0f, 0.0f };
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(camera_displayed_yaw() + 0x8000);
        matrix_transform_vector(in, out);
        matrix_pop(1);
    }
    f.body.pos[0] += f.w.weave * 3.0f * out[0];
    f.body.pos[2] += f.w.weave * 3.0f * out[2];
}

s32 shooter_of(u32 flags) {
    if ((flags & actor_hit_player0) && (flags & actor_hit_player1)) return rand15() & 1;
    return (flags & actor_hit_player0) ? 0 : 1;
}

// A hit knocks the creature down: counted off once, here, for the variants that were counted.
void take_hit(flyer& f) {
    actor& a = f.body;
    // The bits are saved before clearing because the shooter is worked out from them further down.
    const u32 hit = a.flags;
    a.flags &= ~flag_hits;
    // The flock, variant 1, was never counted, so it must not be taken off the counts.
    const bool counted = f.w.variant != 1;
    if (counted) uncount();
    sound_play_cue((rand15() & 1) ? hit_cue_odd : hit_cue_even);
    ++g_players[shooter_of(hit)].prop_shots;   // the score hook credits nothing more
    a.word_class |= word_class_word_off;
    effect_spawn_splash(a);
    if (counted) {
        a.flags |= actor_no_focus;
        if (a.focus_index != 255) actor_focus_slot_release(&a);
    }
    f.w.state = flyer_falling;
    // From here wobble counts frames of the fall instead of the swing's phase.
    f.w.wobble = 0;
    if (f.w.variant == 0) {
        // The heading looks back along the path, so half a turn from it carries the creature on in
        // roughly the direction it was flying.
        f.w.vel[0] = 0.5f * sin16(s32(a.angle_y) + 0x8000);
        f.w.vel[2] = 0.5f * cos16(s32(a.angle_y) + 0x8000);
    } else {
        // Flock members rebound at 0.3 of their speed. Circlers have no velocity of their own
        // here, so they drop straight down.
        const f32 k = f.w.variant == 1 ? -0.3f : -0.5f;
        f.w.vel[0] *= k;
        f.w.vel[2] *= k;
    }
}

// Accepting one hit per creature is what keeps take_hit from lowering the enemy counts twice.
bool takes_hits(const flyer& f) {
    if (!(f.body.flags & actor_hit_this_frame)) return false;
    // Variant 2 only while circling or diving: a fallen creature was counted off already.
    if (f.w.variant == 2) return f.w.state == flyer_waiting || f.w.state == flyer_flying;
    return f.w.state == flyer_flying;
}

void fall(flyer& f, f32 gravity) {
    actor& a = f.body;
    f.w.vel[1] -= gravity;
    for (u32 c = 0; c < 3; ++c) a.pos[c] += f.w.vel[c];
    // Rolls over by at most half a turn, 64 frames from level, while the heading goes round once
    // every 32 frames.
    if (s32(a.angle_x) < 0x8000) a.angle_x += 0x200;
    a.angle_y += 0x800;
}

// The dive at the camera; true when it has reached the eye and the creature has ended.
void dive(flyer& f, f32 step) {
    actor& a = f.body;
    const f32* e = eye();
    // Fades the swing and the bob so the creature arrives on the eye itself. The fade starts at 1,
    // the value weave already has, and at 0.9 it is 0.5.
    if (f.w.dive_t > 0.8f) f.w.weave = (1.0f - f.w.dive_t) * 5.0f;
    // The eye is read afresh each frame, so the line keeps aiming at a moving camera.
    for (u32 c = 0; c < 3; ++c) a.pos[c] = f.w.home[c] + (e[c] - f.w.home[c]) * f.w.dive_t;
    a.pos[1] += f.w.weave * a.model.root[1] * 5.0f;
    f.w.dive_t += step;
    if (!(f.w.dive_t > 1.0f)) return;
    // With nobody playing the creature still ends at the eye, but no hit is dealt.
    if (g_players[0].state == player_state_playing || g_players[1].state == player_state_playing) {
        if (g_player_count == 2) a.victim = s8(rand15() & 1);
        else if (g_active_player == 0 || g_active_player == 1) a.victim = s8(g_active_player);
        player_take_hit(a.victim, 1, 9);
    }
    // Only variants 0 and 2 dive, and both were counted when made.
    uncount();
    end_flyer(f);
}

// What every creature of type 0x46 does first.
void start_update(flyer& f) {
    g_current_actor = &f.body;
    if (actor_ref* e = entry_of(f.w)) *e = actor_ref_to(&f.body);
    draw_model(f.body);
}

// A companion takes no word, focus slot or place in the enemy counts. A full task heap leaves the
// creature flying without one.
void spawn_companion(actor& owner, s8 variant, s8 index, task_update_fn update) {
    task_header* t = task_create(update, sizeof(flyer));
    if (!t) return;
    task_clear_work(t);
    flyer& c = flyer_of(t);
    actor& a = c.body;
    a.flags = actor_alive | actor_no_shadow;
    a.target_index = -1;
    a.focus_index = 255;
    a.model.model_type = flyer_companion_model_type;
    a.model.motion_id = flyer_companion_motion;
    actor* current = g_current_actor;
    // model_init runs with the new actor as the current one; the caller's is put back afterwards.
    g_current_actor = &a;
    model_init(a.model, a.pos, a.parts);
    target_slot_remove(&a);   // it carries no word
    a.target_index = -1;
    g_current_actor = current;
    a.model.draw_bone = flyer_part_draw;
    c.w.variant = variant;
    c.w.index = index;
    // Read only by the type 0x48 companion; the other finds its creature through variant and
    // index.
    c.w.source = actor_ref_to(&owner);
}

// The companion sits at a point of its creature's body part 1 and flies its partner motion.
void pose_companion(flyer& c, actor& owner) {
    actor& a = c.body;
    g_current_actor = &a;
    // A point in the space of the bone, 1 up and 2 along its z. The bone matrix leads to view
    // space, so the result still has to be converted to world space.
    const f32 local[3] = { 0.0f, 1.0f, 2.0f };
    f32 view[3];
    const f32* m = owner.parts[1].bone_matrix;
    for (u32 k = 0; k < 3; ++k) view[k] = local[0] * m[k] + local[1] * m[4 + k] + local[2] * m[8 + k] + m[12 + k];
    zombie_view_to_world(view, a.pos);
    a.angle_x = 0xe800;
    a.angle_y = (owner.angle_y + 0x8000) & 0xFFFF;
    // The companion changes to its partner motion only while the creature plays the flight motion,
    // and otherwise keeps the one it has.
    const s32 motion = owner.model.motion_id == flyer_motion ? flyer_companion_motion : a.model.motion_id;
    if (motion != a.model.motion_id) motion_set(a.model, motion);
    // Copying the frame after any motion change keeps the pair in step.
    a.model.frame_counter = owner.model.frame_counter;
    light_apply_scene_light1();
    model_update_draw(a.model, a.pos, a.parts);
    light_apply_scene_light0();
}

// Follows the two curve pieces of its path, about 21 frames each, and then dives from where they
// end.
void single_state_fly(flyer& f) {
    actor& a = f.body;
    if (f.w.path_step < 2) {
        // Set 2 with index 4 gives p = 7, which is path 1 of set 2.
        const u32 p = u32(f.w.path_set) * 3 + u32(f.w.index) % 3;
        const s16(*path)[3] = type46_paths[p / 3][p % 3];
        f32 w[3];
        spline_quadratic_weights(f.w.path_t, w);
        for (u32 c = 0; c < 3; ++c)
            a.pos[c] = w[0] * path[f.w.path_step][c] + w[1] * path[f.w.path_step + 1][c] + w[2] * path[f.w.path_step + 2][c];
        a.pos[1] += 10.0f * a.model.root[1];
        turn_back_to_prev(f, 8);
        f.w.path_t += 0.05f;
        if (f.w.path_t > 1.0f) {
            ++f.w.path_step;
            f.w.path_t = 0.0f;
            if (f.w.path_step > 1) {
                f.w.home[0] = a.pos[0];
                // The path bobs by 10 times the root height and the dive by 5 at full weave.
                // Leaving 5 of it in home makes the first dive position meet the last path
                // position without a jump.
                f.w.home[1] = a.pos[1] - 5.0f * a.model.root[1];
                f.w.home[2] = a.pos[2];
                f.w.dive_t = 0.0f;
            }
        }
    } else {
        dive(f, 0.015f);
        turn_back_to_prev(f, 8);
    }
    // Stored before weave, so the heading follows the path rather than the swing alone.
    f.w.prev_x = a.pos[0];
    f.w.prev_z = a.pos[2];
    weave(f);
}

} // namespace

void enemy_type46_companion_spawn(flyer& creature) {
    spawn_companion(creature.body, creature.w.variant, creature.w.index, enemy_type46_companion_update);
}

void enemy_type48_companion_spawn(actor& creature) { spawn_companion(creature, 0, 0, enemy_type48_companion_update); }

void flyer_part_draw(const bone_tree_node* node) {
    // Guards the bone lookup, since the node's id is used directly as an index.
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    const u32 model = g_model_bones[node->bone_id].part_model;
    // A part model that is negative when read as signed means the bone draws nothing.
    if (s32(model) >= 0) model_draw(model);
}

namespace {

// Does what the three variants share and returns a creature that is not counted, has no word and
// waits. The caller sets its path or home, its delay and its counts.
flyer* make_creature(const actor& spawn, s8 variant, s8 index, task_update_fn update) {
    task_header* t = task_create(update, sizeof(flyer));
    if (!t) return nullptr;   // the task heap traced it
    task_clear_work(t);
    flyer& f = flyer_of(t);
    actor& a = f.body;
    a.model.model_type = flyer_model_type;
    a.model.motion_id = flyer_motion;
    actor* current = g_current_actor;
    g_current_actor = &a;
    a.flags = (actor_alive & ~actor_has_parts) | actor_no_shadow;
    a.target_index = -1;
    a.focus_index = 255;
    model_init(a.model, a.pos, a.parts);
    target_slot_remove(&a);   // a word, when it has one, enters it below
    a.target_index = -1;
    g_current_actor = current;
    a.model.draw_bone = flyer_part_draw;
    std::memcpy(a.pos, spawn.pos, sizeof a.pos);
    a.angle_x = spawn.angle_x;
    a.angle_y = spawn.angle_y;
    a.angle_z = 0;
    a.radius = 4.0f;
    f.w.variant = variant;
    f.w.index = index;
    f.w.state = flyer_waiting;
    // The entry has to be filled before the companion is made, because a companion that finds it
    // empty ends itself.
    if (actor_ref* e = entry_of(f.w)) *e = actor_ref_to(&a);
    enemy_type46_companion_spawn(f);
    return &f;
}

// The placed actor's fields carry other meanings here: hp is the creature's number, counted from
// 1, and model_type selects the path set.
void make_single(const actor& spawn) {
    const s32 number = spawn.hp;
    const s32 set = spawn.model.model_type;
    if (number < 1 || u32(number) > flyer_group_size || set < 0 || u32(set) >= flyer_path_sets) {
        wqTrace("flyer: number %d or path set %d outside the tables; nothing made\n", number, set);
        return;
    }
    // With one player, numbers 5 and up are not made. At least two target slots must be free.
    if (!(g_player_count > 1 || number < 5) || target_slots_free_count() <= 1) return;
    flyer* f = make_creature(spawn, 0, s8(number - 1), enemy_type46_single_update);
    if (!f) return;
    actor& a = f->body;
    attach_word(a, flyer_word_class);
    if (a.task.owner == actor_tag_word_target) target_slot_add(&a);
    // Gives each number its own starting frame, so the wings do not beat together.
    a.model.frame_counter = number * 7;
    a.hp = 1;
    f->w.path_set = s8(set);
    const u32 p = u32(f->w.index) % 3;
    f32 w[3];
    spline_quadratic_weights(0.0f, w);
    const s16(*path)[3] = type46_paths[set][p];
    for (u32 c = 0; c < 3; ++c) a.pos[c] = w[0] * path[0][c] + w[1] * path[1][c] + w[2] * path[2][c];
    // Scatters the waiting place by up to 20 units in x and downward in y. The first flying frame
    // sets the position from the path, so the scatter does not reach the flight.
    const f32 dx = f32(rand15() % 21);
    a.pos[0] += (rand15() & 1) ? dx : -dx;
    a.pos[1] -= f32(rand15() % 21);
    f->w.prev_x = a.pos[0] + sin16(s32(a.angle_y) + 0x8000);
    f->w.prev_z = a.pos[2] + cos16(s32(a.angle_y) + 0x8000);
    f->w.dive_t = 0.0f;
    f->w.weave = 1.0f;
    // Creatures leave one after another: index 0 on its first update, index 3 after 60 more.
    f->w.delay = s32(f->w.index) * 20;
    f->w.path_step = 0;
    actor_focus_slot_take(&a);
    ++g_enemy_count;
    ++g_enemy_count_b;
}

void make_flock(const actor& spawn) {
    // If the task heap fills up, the members made so far stay.
    for (u32 i = 0; i < flyer_group_size; ++i) {
        flyer* f = make_creature(spawn, 1, s8(i), enemy_type46_flock_update);
        if (!f) return;
        actor& a = f->body;
        a.model.frame_counter = s32(i);
        // Members start 20 to 40 units to the negative x side of the placed point.
        a.pos[0] = spawn.pos[0] + f32(rand15() % 21) - 40.0f;
        a.pos[1] = spawn.pos[1] + f32(rand15() % 11) / 100.0f;
        a.pos[2] = spawn.pos[2];
        f->w.prev_x = spawn.pos[0];
        f->w.prev_z = spawn.pos[2];
        // Sideways speed lies between -0.04 and 0.04 and climb between 0.01 and 0.02; only z has
        // real speed at first.
        f->w.vel[0] = (f32(rand15() % 101) / 1000.0f - 0.05f) * 0.8f;
        f->w.vel[1] = f32(rand15() % 11) / 1000.0f + 0.01f;
        f->w.vel[2] = 2.0f;
        f->w.delay = s32(i) * 2;
    }
}

void make_circle(const actor& spawn) {
    const bool follow = g_stage == minigame_stage && g_area == minigame_area;
    // Half the free target slots less one, so 8 free slots allow 3 creatures; a result of 0 or
    // less makes none. The caps are 6 for two players and 4 otherwise.
    s32 n = s32(target_slots_free_count()) / 2 - 1;
    const s32 cap = g_player_count == 2 ? 6 : 4;
    if (n > cap) n = cap;
    // Follow mode makes one creature, whatever number of slots was worked out above.
    if (follow) n = 1;
    for (s32 i = 0; i < n; ++i) {
        flyer* f = make_creature(spawn, 2, s8(i), enemy_type46_circle_update);
        if (!f) return;
        actor& a = f->body;
        f->w.follow_mode = follow ? 1 : 0;
        attach_word(a, follow ? flyer_follow_word_class : flyer_word_class);
        if (a.task.owner == actor_tag_word_target) target_slot_add(&a);
        if (!follow) a.model.frame_counter = i * 10;
        a.hp = follow ? 3 : 1;
        // Spreads each centre by up to 2 units on every axis.
        for (u32 c = 0; c < 3; ++c) f->w.home[c] = spawn.pos[c] + f32(rand15() % 401) / 100.0f - 2.0f;
        f->w.prev_x = spawn.pos[0];
        f->w.prev_z = spawn.pos[2];
        f->w.delay = 60 + 20 * i;
        // Neighbours start an eighth of a turn apart.
        f->w.circle_phase = i * 0x2000;
        actor_focus_slot_take(&a);
        ++g_enemy_count;
        ++g_enemy_count_b;
    }
}

} // namespace

void enemy_type46_init(task_header* task) {
    actor* spawn = actor_of(task);
    g_current_actor = spawn;
    switch (spawn->variant) {
    case 0: make_single(*spawn); break;
    case 1: make_flock(*spawn); break;
    case 2: make_circle(*spawn); break;
    default: wqTrace("flyer: variant %d outside 0..2; nothing made\n", spawn->variant); break;
    }
    // The template becomes the current actor again before it is killed.
    g_current_actor = spawn;
    actor_kill(spawn);
}

void enemy_type46_single_update(task_header* task) {
    flyer& f = flyer_of(task);
    actor& a = f.body;
    start_update(f);
    if (takes_hits(f)) take_hit(f);
    // Also drops hits that came while it waited or fell, so a hit during the delay does not count
    // once it starts to fly.
    a.flags &= ~flag_hits;
    switch (f.w.state) {
    case flyer_waiting:
        if (f.w.delay-- < 1) f.w.state = flyer_flying;
        break;
    case flyer_flying:
        single_state_fly(f);
        break;
    default:
        fall(f, 0.02722f);
        // wobble starts at 0 with the hit and is compared before it grows, so the creature ends on
        // its 82nd falling frame.
        if (f.w.wobble++ > single_fall_frames) {
            end_flyer(f);
            return;
        }
        break;
    }
    end_of_update(a);
}

void enemy_type46_flock_update(task_header* task) {
    flyer& f = flyer_of(task);
    actor& a = f.body;
    start_update(f);
    switch (f.w.state) {
    case flyer_waiting:
        if (f.w.delay-- < 1) f.w.state = flyer_flying;
        break;
    case flyer_flying:
        if (takes_hits(f)) {
            take_hit(f);
            // The knocked-back velocity is first applied on the next update.
            break;
        }
        // Sideways drift and climb grow every frame while z stays at 2, so the flock fans out and
        // rises as it passes.
        f.w.vel[0] *= 1.05f;
        f.w.vel[1] *= 1.08f;
        for (u32 c = 0; c < 3; ++c) a.pos[c] += f.w.vel[c];
        turn_back_to_prev(f, 8);
        if (a.pos[2] > flock_gone_z) {
            end_flyer(f);
            return;
        }
        f.w.prev_x = a.pos[0];
        f.w.prev_z = a.pos[2];
        // Called directly instead of end_of_update, which keeps the flock out of the focus list.
        view_of(a);
        break;
    default:
        fall(f, 0.04083f);
        if (a.pos[1] < splash_height) {
            if (actor_ref* e = entry_of(f.w)) *e = {};
            drop_splash_spawn(a.pos[0], a.pos[2]);
            sound_play_cue(flyer_fall_cue);
            actor_kill(&a);
            return;
        }
        break;
    }
    a.flags &= ~flag_hits;
}

void enemy_type46_circle_update(task_header* task) {
    flyer& f = flyer_of(task);
    actor& a = f.body;
    start_update(f);
    if (takes_hits(f)) take_hit(f);
    a.flags &= ~flag_hits;
    switch (f.w.state) {
    case flyer_waiting: {
        // A full circle takes 64 frames, while the radius swings in and out in about 16 to 18.
        f.w.circle_phase += 0x400;
        f.w.radius_phase += (rand15() % 513) + 0xe00;
        // dive_t serves as the circle's radius in this state, from 7 to 17 units. In follow mode
        // it is 0, so the creature stays exactly on home.
        f.w.dive_t = f.w.follow_mode ? 0.0f : 5.0f * sin16(f.w.radius_phase) + 12.0f;
        f.w.prev_x = a.pos[0];
        f.w.prev_z = a.pos[2];
        a.pos[0] = f.w.home[0] + sin16(f.w.circle_phase) * f.w.dive_t;
        a.pos[1] = f.w.home[1] + (f.w.follow_mode ? 0.0f : 8.0f * a.model.root[1]);
        a.pos[2] = f.w.home[2] + cos16(f.w.circle_phase) * f.w.dive_t;
        if (!f.w.follow_mode && f.w.delay-- < 1) {
            f.w.state = flyer_flying;
            // The dive needs dive_t as progress from 0, so the radius must be replaced and home
            // moved to the present place; otherwise the creature would jump.
            f.w.dive_t = 0.0f;
            std::memcpy(f.w.home, a.pos, sizeof f.w.home);
            f.w.weave = 1.0f;
        }
        turn_back_to_prev(f, 2);
        // Replaces the turn made just above with a fixed heading.
        if (f.w.follow_mode) a.angle_y = 0xc000;
        break;
    }
    case flyer_flying: {
        dive(f, 0.01f);
        f.w.prev_x = a.pos[0];
        f.w.prev_z = a.pos[2];
        weave(f);
        const f32* e = g_camera_slots[0].pose.eye;
        // Turns toward the direction from the eye out to the creature, a quarter of the difference
        // each frame; as elsewhere, the heading points away from where it is going.
        turn_toward(a, f.w.prev_x - e[0], f.w.prev_z - e[2], 4);
        break;
    }
    case flyer_falling:
        fall(f, 0.02722f);
        if (a.pos[1] < splash_height) {
            drop_splash_spawn(a.pos[0], a.pos[2]);
            if (g_stage == 2) sound_play_cue(flyer_fall_cue);
            // The counter starts again, now for the frames spent below the splash height.
            f.w.wobble = 0;
            f.w.state = flyer_fallen;
        }
        break;
    default:
        // The table entry stays filled through these 91 frames, so the companion stays as long as
        // its creature.
        if (++f.w.wobble >= fallen_frames) {
            end_flyer(f);
            return;
        }
        break;
    }
    end_of_update(a);
}

void enemy_type46_companion_update(task_header* task) {
    flyer& c = flyer_of(task);
    // Looked up afresh on each update; an empty entry or an ended creature ends the companion.
    const actor_ref* e = entry_of(c.w);
    actor* owner = e ? actor_ref_get(*e) : nullptr;
    if (!owner) {
        g_current_actor = &c.body;
        actor_kill(&c.body);
        return;
    }
    pose_companion(c, *owner);
}

void enemy_type48_init(task_header* task) {
    actor* a = actor_of(task);
    a->model.model_type = flyer_model_type;
    a->model.motion_id = flyer_motion;
    g_current_enemy = a;
    g_current_actor = a;
    a->target_index = -1;
    a->focus_index = 255;
    g_flyer_single = actor_ref_to(a);
    a->flags = actor_alive;
    model_init(a->model, a->pos, a->parts);
    // An actor that already has a word keeps its target slot; one without gives it up.
    if (!(a->task.owner == actor_tag_word_target)) {
        target_slot_remove(a);   // it carries no word
        a->target_index = -1;
    }
    a->model.draw_bone = flyer_part_draw;
    a->radius = 4.0f;
    a->flags = (a->flags & ~actor_has_parts) | actor_no_focus | actor_no_shadow;
    a->class_number = 0;
    a->state = 1;
    a->angle_z = 0;
    actor_focus_slot_take(a);
    // Not counted among the enemies: it carries no word and is never focused, so nobody can
    // type it down, and at 0.25 a frame it takes over a minute to leave the street. Counted, it
    // held every script wait on the enemy counts that long (for ever, had it kept its count on
    // leaving) while the players stood in an empty street.
    enemy_type48_companion_spawn(*a);
    g_current_actor = a;
    a->task.update = enemy_type48_update;
}

// State 1 flies past, 2 falls to the ground and 3 sinks into it. g_flyer_single is refreshed on
// every update and emptied on both ways out.
void enemy_type48_update(task_header* task) {
    actor& a = *actor_of(task);
    g_current_actor = &a;
    g_current_enemy = &a;
    g_flyer_single = actor_ref_to(&a);
    draw_model(a);
    switch (a.state) {
    case 1:
        if (a.flags & actor_hit_this_frame) {
            sound_play_cue((rand15() & 1) ? hit_cue_odd : hit_cue_even);
            actor_set_state(&a, 2);
            a.timer = 0;
        }
        // Each step of the spawn variation adds 0.02 to the speed, so variation 5 moves 0.35 a
        // frame.
        a.pos[2] -= 0.25f + 0.02f * f32(g_spawn_variation);
        if (a.pos[2] < passing_gone_z) {
            g_flyer_single = {};
            actor_kill(&a);
            return;
        }
        break;
    case 2:
        a.word_class |= word_class_word_off;
        a.vel[1] -= 0.04083f;
        a.pos[1] += a.vel[1];
        a.pos[2] -= 0.25f;
        if (s32(a.angle_x) < 0x8000) a.angle_x += 0x200;
        a.angle_y += 0x800;
        if (a.pos[1] < g_ground_height) {
            actor_set_state(&a, 3);
            a.timer = 0;
            effect_place place = {};
            place.position[0] = a.pos[0];
            // Slightly above the ground height, so the pool does not lie in the same plane as the
            // ground.
            place.position[1] = g_ground_height + 0.1f;
            place.position[2] = a.pos[2];
            place.angle_y = s32(a.angle_y);
            effect_spawn_pool_at(place, 0.5f);
        }
        break;
    default:
        a.pos[1] -= 0.025f;
        // The body sinks for 62 updates, about 1.55 units, before it is removed.
        if (a.timer++ > 60) {
            g_flyer_single = {};
            actor_kill(&a);
            return;
        }
        break;
    }
    a.flags &= ~flag_hits;
    std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    actor_focus_list_add(&a);
    view_of(a);
}

void enemy_type48_companion_update(task_header* task) {
    flyer& c = flyer_of(task);
    actor* owner = actor_ref_get(c.w.source);
    if (!owner) {
        g_current_actor = &c.body;
        actor_kill(&c.body);
        return;
    }
    if (!(owner->flags & actor_no_focus)) pose_companion(c, *owner);
}

void drop_splash_spawn(f32 x, f32 z) {
    task_header* t = task_create(drop_splash_update, sizeof(drop_splash));
    if (!t) return;
    task_clear_work(t);
    drop_splash& s = *reinterpret_cast<drop_splash*>(t);
    s.pos[0] = x;
    // Placed at the fixed splash height rather than where the faller is, which may already be a
    // little lower.
    s.pos[1] = splash_height;
    s.pos[2] = z;
}

void drop_splash_update(task_header* task) {
    drop_splash& s = *reinterpret_cast<drop_splash*>(task);
    // The limit is tested before drawing, so the task ends on the update after its last model.
    if (s.frame >= drop_splash_frames || s.frame < 0) {
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(s.pos[0], s.pos[1], s.pos[2]);
        model_draw(drop_splash_first_model + u32(s.frame));
        matrix_pop(1);
    }
    ++s.frame;
}

// Makes a single follow-mode creature for a caller that steers it with enemy_type46_member_follow.
// The index picks its table entry, so members alive together need different ones.
actor* enemy_type46_member_create(const f32 pos[3], s32 index) {
    if (index < 0 || u32(index) >= flyer_group_size) return nullptr;
    // A zeroed template supplies only the position, which leaves the angles at 0.
    actor spawn{};
    std::memcpy(spawn.pos, pos, sizeof spawn.pos);
    actor* current = g_current_actor;
    flyer* f = make_creature(spawn, 2, s8(index), enemy_type46_circle_update);
    if (!f) {
        g_current_actor = current;
        return nullptr;
    }
    actor& a = f->body;
    f->w.follow_mode = 1;
    attach_word(a, flyer_follow_word_class);
    if (a.task.owner == actor_tag_word_target) target_slot_add(&a);
    a.hp = 3;
    std::memcpy(f->w.home, pos, sizeof f->w.home);
    f->w.prev_x = pos[0];
    f->w.prev_z = pos[2];
    actor_focus_slot_take(&a);
    ++g_enemy_count;
    ++g_enemy_count_b;
    // The caller's current actor is put back on this path as well as on failure.
    g_current_actor = current;
    return &a;
}

// Moves only home; the creature's next update places it there, since its circle has radius 0 in
// follow mode. Once it is hit the state no longer matches and the call does nothing.
void enemy_type46_member_follow(actor* member, const f32 goal[3], const f32 aim_view[3]) {
    if (!member) return;
    flyer& f = *reinterpret_cast<flyer*>(member);
    if (f.w.variant != 2 || !f.w.follow_mode || f.w.state != flyer_waiting) return;
    std::memcpy(f.w.home, goal, sizeof f.w.home);
    std::memcpy(member->aim_point, aim_view, sizeof member->aim_point);
}

// Takes a member away without a hit. The state test admits only one that is still waiting, because
// a hit has already lowered the counts and end_flyer does not touch them.
void enemy_type46_member_finish(actor* member) {
    if (!member) return;
    flyer& f = *reinterpret_cast<flyer*>(member);
    if (f.w.variant != 2 || !f.w.follow_mode || f.w.state != flyer_waiting) return;
    member->word_class |= word_class_word_off;
    target_release_word(member);
    target_slot_remove(member);
    member->target_index = -1;
    if (member->focus_index != 255) actor_focus_slot_release(member);
    uncount();
    f.w.state = flyer_fallen;
    f.w.wobble = fallen_frames;   // the next update ends it
}
