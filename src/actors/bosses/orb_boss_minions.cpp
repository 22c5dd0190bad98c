// The orb boss's minions: made hidden as a portal between the players and the boss, they come
// out on the boss's launch signal and attack in their own way (kind 0 flies a path with a rider
// on its back, kind 1 leaps, kinds 2 to 4 close in and strike). One counted hit ends a minion
// and costs the boss; a minion nobody hits strikes the players. Its drawing hook writes the
// points the orbs ride on.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_ref.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "orb_boss.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

// The row number is the kind. Rows 3 and 4 are equal, so a change to one has to go into the other
// as long as the two kinds should behave alike.
const orb_boss_minion_kind orb_boss_minion_kinds[5] = {
    { 77, 1093, 0, 10.0f, 1, -1, 0x3425a9, 7 },
    { 79, 53, 0, 30.0f, 1, 1, 0x1117a9, 6 },
    { 80, 61, 11, 95.0f, 22, 24, 0x3e25a9, 9 },
    { 81, 123, 0, 31.0f, 1, 2, 0x316a9, 8 },
    { 81, 123, 0, 31.0f, 1, 2, 0x316a9, 8 },
};
// Path time added per frame, indexed by level(). Path 0 runs from 70 to 130, so its 60 units take
// about 109 frames at 0.55 and about 86 at 0.7.
const f32 orb_boss_minion0_speed[16] = { 0.55f, 0.55f, 0.6f, 0.6f, 0.7f, 0.7f, 0.7f, 0.7f,
                                         0.7f,  0.7f,  0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f };
const f32 orb_boss_minion1_jump[16] = { 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.9f, 0.95f,
                                        0.95f, 1.0f, 1.0f,  1.0f, 1.0f,  1.0f, 1.0f, 1.0f };
// Indexed by level(); close_in covers 1/(n + 1) of the remaining way per frame, so smaller is
// faster. Halving the distance takes about 312 frames at 450 and about 205 at 295.
const s16 orb_boss_minion2_slowness[16] = { 450, 445, 435, 420, 405, 395, 385, 375, 365, 355, 345, 335, 325, 315, 305, 295 };
const s16 orb_boss_minion3_slowness[16] = { 380, 365, 350, 335, 315, 295, 285, 275, 270, 260, 250, 260, 240, 225, 210, 195 };
// Maps a bone id to the orb that rides on it, with -1 for none. Bones 1, 2, 4, 5, 7, 9, 11 and 14
// carry orbs 0 to 7, so a body with fewer bones places only the first few.
const s8 orb_boss_minion_orb_of_bone[16] = { -1, 0, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6, -1, -1, 7, -1 };

namespace {

constexpr u32 rider_flags = 0x88000;   // no collision, no shadow
// The same type and motion numbers stand in orb_boss_minion_content.h as orb_boss_rider_type and
// orb_boss_rider_motion, so they have to change together.
constexpr s16 rider_model_type = 78;
constexpr s32 rider_motion = 15;
constexpr u32 portal_first = 6769;
constexpr u32 cue_miss = 0x1116a9;
// First and last path time of the two flight paths, indexed by path_choice. Passing the last one
// means that the flyer got through and strikes.
constexpr f32 kind0_paths[2][2] = { { 70.0f, 130.0f }, { 56.0f, 120.0f } };

// Needs a live class block, because it dereferences without a test. The update functions get there
// only after enter() has found the block.
orb_boss_minion_block& block(actor* m) { return *orb_boss_minion_block_of(m); }

// Clamps the aggression to 0..15 because the result indexes the 16-entry tables above. A boss
// without a block counts as level 0.
s32 level(const actor* boss) {
    const orb_boss_block* b = orb_boss_block_of(boss);
    const s32 l = b ? b->aggression : 0;
    return l < 0 ? 0 : (l > 15 ? 15 : l);
}

// Takes p as a row vector, with the translation in m[12..14], so a zero point gives the matrix's
// own position. The result is built in r first, which lets out be the same array as p.
void transform(const f32* m, const f32 p[3], f32 out[3]) {
    f32 r[3];
    for (u32 c = 0; c < 3; ++c) r[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
    std::memcpy(out, r, sizeof r);
}

f32 distance(const f32 a[3], const f32 b[3]) {
    const f32 d[3] = { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

f32 horizontal_distance(const f32 a[3], const f32 b[3]) {
    const f32 dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Keeps the current light angles and only turns the light white. The draw functions put scene
// light 0 back when they finish.
void white_light() { light_apply_custom(1.0f, g_light_state.x_angle, g_light_state.y_angle, 1.0f, 1.0f, 1.0f); }

// A strike that lands lowers the aggression by 3 while a hit on a minion raises it by 1, so later
// minions get slower or faster through level().
void strike(actor* boss, s32 value) {
    orb_boss_strike_players(value);
    orb_boss_aggression_add(boss, -3);
}

// Takes twice the per-hit damage for the current player count, and a count of 3 or more falls back
// to entry 0. With a per-hit value of 10 the boss loses 20.
void boss_pays(actor* boss) {
    const s16 per_hit = orb_boss_damage_per_hit[g_player_count < 3 ? g_player_count : 0];
    boss->hp = s16(boss->hp - 2 * per_hit);
    orb_boss_aggression_add(boss, 1);
}

// Approach of kinds 2 to 4: a 1/(count + 1) of the remaining way each frame.
void close_in(actor* m, orb_boss_minion_block& b) {
    // The timer stays at 0 during the approach, so the divisor is constant and the minion slows as
    // it nears the goal. The distance test in close_in_update ends the approach, not an arrival.
    for (u32 c = 0; c < 3; ++c) m->pos[c] = math_lerp_steps(m->pos[c], b.goal[c], 1, b.count - b.timer);
}

void start_attack(actor* m) {
    g_player_targeted[0] = 1;
    actor_focus_slot_take(m);
}

// Shared set-up of all kinds. m->route must already point to the boss. The block has to be
// attached before update runs at the end, because enter() ends a minion that has none.
void common_init(task_header* task, s32 kind, task_update_fn update) {
    actor* m = actor_of(task);
    g_current_actor = m;
    auto* b = static_cast<orb_boss_minion_block*>(task_alloc_block(sizeof(orb_boss_minion_block)));
    if (!b || !m->route || !orb_boss_block_of(m->route)) {
        if (b) task_free_block(b);
        // Releases the shared state by hand, since no block is attached yet for
        // orb_boss_minion_end to clean up.
        g_orb_boss_minion_alive = 0;
        if (m->route) m->route->flags &= ~u32(actor_no_focus);
        actor_kill(m);
        return;
    }
    // The zeroed block is the hidden state: revealed 0 draws the portal and motion_on 0 holds the
    // motion.
    std::memset(b, 0, sizeof *b);
    m->class_block = b;
    // Kept as a reference rather than a bare pointer so that enter() can tell each frame whether
    // the boss still exists.
    b->boss = actor_ref_to(m->route);
    b->kind = kind;
    const orb_boss_minion_kind& k = orb_boss_minion_kinds[kind];
    m->target_index = -1;
    m->focus_index = 255;
    m->state = m->step = 0;
    m->variant = 0;
    m->model.model_type = k.model_type;
    m->model.motion_id = k.motion;
    model_init(m->model, m->pos, m->parts);
    m->model.model_flags |= 0x4;
    m->model.rotation_order = 5;
    m->model.draw_bone = orb_boss_minion_draw_part;
    m->model.frame_counter = k.clock;
    m->radius = k.radius;
    if (kind == 0) {
        // The rider is a plain block in the actor layout, not a task: cleared here, freed at the end.
        auto* rider = static_cast<actor*>(task_alloc_block(sizeof(actor)));
        // A failed allocation is tolerated: the flyer then goes without a rider, and the draw and
        // end code test for that.
        if (rider) {
            std::memset(rider, 0, sizeof *rider);
            g_current_actor = rider;   // model_init enters the rider in the word-target table
            rider->target_index = -1;
            rider->focus_index = 255;
            rider->model.model_type = rider_model_type;
            rider->model.motion_id = rider_motion;
            model_init(rider->model, rider->pos, rider->parts);
            rider->model.rotation_order = 5;
            rider->flags |= rider_flags;
            b->rider = rider;
            g_current_actor = m;
        }
    }
    m->task.update = update;
    update(task);
}

// The minion, its boss and block; null boss when either has gone (the minion is then ended).
actor* enter(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    orb_boss_minion_block* b = orb_boss_minion_block_of(m);
    actor* boss = b ? actor_ref_get(b->boss) : nullptr;
    if (!boss || !orb_boss_block_of(boss)) {
        // Cleared so that orb_boss_minion_end does not write flags into a boss that is gone. The
        // caller must return at once on null, since the minion's block has been freed.
        m->route = nullptr;
        orb_boss_minion_end(m);
        return nullptr;
    }
    m->route = boss;
    return boss;
}

void minion_draw(actor* m) {
    white_light();
    // Channel 0 stays off until the minion is revealed. The model is still walked while hidden,
    // because orb_boss_minion_draw_part draws the portal from one of its bones.
    if (m->model.channels && m->model.channel_count > 0) m->model.channels[0].enabled = block(m).revealed ? 1 : 0;
    g_current_actor = m;
    model_update_draw(m->model, m->pos, m->parts);
    light_apply_scene_light0();
}

void minion0_draw(actor* m) {
    orb_boss_minion_block& b = block(m);
    white_light();
    g_current_actor = m;
    model_update_draw(m->model, m->pos, m->parts);
    if (b.revealed == 1 && b.rider) {
        actor* rider = b.rider;
        g_current_actor = rider;
        const f32 zero[3] = { 0.0f, 0.0f, 0.0f };
        // Seats the rider on the flyer's body bone, so this comes after the flyer's own draw. The
        // angles are read before the pop, while the combined matrix is still on top; if the push
        // fails, the rider keeps its last place.
        if (matrix_push(camera_displayed_world())) {
            matrix_multiply(m->parts[1].bone_matrix);   // the bone in camera space, then the world
            transform(matrix_top(), zero, rider->pos);
            s32 x = 0, y = 0, z = 0;
            math_matrix_to_angles_zyx(&x, &y, &z);
            rider->angle_x = u32(x) & 0xffff, rider->angle_y = u32(y) & 0xffff, rider->angle_z = u32(z) & 0xffff;
            matrix_pop(1);
        }
        model_update_draw(rider->model, rider->pos, rider->parts);
        if (b.motion_on == 1) ++rider->model.frame_counter;
    }
    light_apply_scene_light0();
    g_current_actor = m;
}

// Common end of each update: aim, draw, advance the motion, then refresh the view position. It
// must not run after orb_boss_minion_end, which frees the block read here.
void tail(actor* m, f32 height) {
    orb_boss_minion_block& b = block(m);
    if (b.kind == 1) {
        // Both heights are set to zero so that the leaper turns towards the view without tilting
        // for the height difference.
        const f32 p[3] = { m->pos[0], 0.0f, m->pos[2] };
        const f32 q[3] = { g_view_pos[0], 0.0f, g_view_pos[2] };
        s32 yaw = 0, pitch = 0;
        orb_boss_face_point(p, q, &yaw, &pitch);
        m->angle_y = u32(yaw), m->angle_x = u32(pitch);
    } else if (b.kind == 2) {
        // Puts the origin of part 24 into prev_view_pos in camera space and into hit_pos in world
        // space. It reads the bone matrix before this frame's draw below.
        const f32 zero[3] = { 0.0f, 0.0f, 0.0f };
        transform(m->parts[24].bone_matrix, zero, m->prev_view_pos);
        transform(camera_displayed_world(), m->prev_view_pos, m->hit_pos);
    }
    if (b.kind == 0) minion0_draw(m);
    else minion_draw(m);
    if (b.motion_on == 1) ++m->model.frame_counter;
    m->flags &= ~u32(0xE);
    if (!(m->flags & actor_no_part_damage)) {
        g_current_actor = m;
        actor_update_view_position(height);
    }
}

s32 frame_of(const actor* m) { return m->model.motion_frame; }
bool at_last(const actor* m) { return m->model.motion_frame == motion_frame_count(m->model.motion_id) - 1; }

// Writes the path's point at time t into b.goal and leaves the actor's position alone. The sample
// is shifted by -10 in z, turned by the boss-to-view angles and then moved to the view position,
// so the path follows both. If the push fails, the old goal stays.
void path_point(actor* m, actor* boss, s32 path, f32 t) {
    orb_boss_minion_block& b = block(m);
    s32 pitch = 0, yaw = 0;
    math_vector_to_angles_yx(g_view_pos[0] - boss->pos[0], g_view_pos[1] - boss->pos[1], g_view_pos[2] - boss->pos[2],
                             &pitch, &yaw);
    path_sample s{};
    path_eval(u32(path), t, &s);
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_translate(g_view_pos[0], g_view_pos[1], g_view_pos[2]);
    matrix_rotate_y(yaw);
    matrix_rotate_x(pitch);
    matrix_translate(0.0f, 0.0f, -10.0f);
    const f32 p[3] = { s.x, s.y, s.z };
    transform(matrix_top(), p, b.goal);
    matrix_pop(1);
}

} // namespace

orb_boss_minion_block* orb_boss_minion_block_of(const actor* m) {
    return m ? static_cast<orb_boss_minion_block*>(m->class_block) : nullptr;
}

// Also copes with a minion that has no boss or no block. The rider is not a task, so its target
// slot, its channels and its memory are released here, in that order, before the block that points
// to it.
void orb_boss_minion_end(actor* m) {
    if (m->route) m->route->flags &= ~u32(actor_no_focus);
    g_player_targeted[0] = 0;
    g_orb_boss_minion_alive = 0;
    if (orb_boss_minion_block* b = orb_boss_minion_block_of(m)) {
        if (b->kind == 3 || b->kind == 4) sound_play_cue(0x4e17a9);
        if (actor* rider = b->rider) {
            if (rider->target_index != -1) target_slot_remove(rider);
            model_free_channels(*rider);
            task_free_block(rider);
            b->rider = nullptr;
        }
        task_free_block(b);
        m->class_block = nullptr;
    }
    actor_kill(m);
}

// Returns 1 if at least one player's hit counted, but the boss pays once per player: two hits in
// one frame cost it 4 times the per-hit value and raise its aggression by 2. The hit bits are
// cleared so that they do not count again.
u32 orb_boss_minion_take_hits(actor* m) {
    if (!(m->flags & actor_hit_this_frame) || (m->flags & actor_hit_reaction)) return 0;
    orb_boss_minion_block& b = block(m);
    const orb_boss_minion_kind& k = orb_boss_minion_kinds[b.kind];
    u32 counted = 0;
    for (u32 slot = 0; slot < 2; ++slot) {
        const u32 bit = slot == 0 ? actor_hit_player0 : actor_hit_player1;
        if (m->flags & bit) {
            boss_pays(m->route);
            sound_play_cue(k.hit_cue);
            counted = 1;
        } else {
            sound_play_cue(cue_miss);
        }
        m->part_hit[slot] = 0;
        // A hit_part of -1 means that no part holds hit flags, so the index must be tested first.
        if (k.hit_part >= 0) m->parts[k.hit_part].part_flags &= ~(bit | actor_part_hit_this_frame);
        m->flags &= ~bit;
    }
    return counted;
}

void orb_boss_minion0_init(task_header* task) { common_init(task, 0, orb_boss_minion0_update); }
void orb_boss_minion1_init(task_header* task) { common_init(task, 1, orb_boss_minion1_update); }
void orb_boss_minion2_init(task_header* task) { common_init(task, 2, orb_boss_minion2_update); }
void orb_boss_minion3_init(task_header* task) {
    // Kinds 3 and 4 share the class; the boss's pattern tells which it summoned.
    const actor* m = actor_of(task);
    const orb_boss_block* bb = m->route ? orb_boss_block_of(m->route) : nullptr;
    // Pattern 4 gives kind 4 and any other gives kind 3. Without a boss block the choice does not
    // matter, because common_init then ends the minion.
    common_init(task, bb && bb->pattern == 4 ? 4 : 3, orb_boss_minion3_update);
}

// Steps: 0 waits for the launch, 1 glides to the path's start, 2 flies the path, 3 ends. A step
// set to 3 is still drawn once by tail and ends on the next update.
void orb_boss_minion0_update(task_header* task) {
    actor* boss = enter(task);
    if (!boss) return;
    actor* m = actor_of(task);
    orb_boss_minion_block& b = block(m);
    // Read before step 0 draws the random path, so step 0 uses b.path_choice directly and c serves
    // only the later steps.
    const s32 c = b.path_choice & 1;
    switch (m->step) {
    case 0:
        if (orb_boss_block_of(boss)->orb_signal == orb_signal_launch) {
            b.motion_on = 1, b.revealed = 1;
            b.path_choice = u16(wqRand(0, 0x7fff)) & 1;
            b.path_start = kind0_paths[b.path_choice][0];
            b.path_time = 0.0f;
            path_point(m, boss, 436 + b.path_choice, b.path_start);
            start_attack(m);
            m->step = 1;
        }
        break;
    case 1: {
        // Runs 30, 29 and so on down to 0, where the minion covers the whole remaining way. One
        // more pass gives -1, and there the copy of the goal below replaces the lerp's result.
        const s32 remaining = s32(30.0f - b.path_time);
        for (u32 k = 0; k < 3; ++k) m->pos[k] = math_lerp_steps(m->pos[k], b.goal[k], 1, remaining);
        const f32 before = b.path_time;
        b.path_time += 1.0f;
        if (before > 30.0f) {
            std::memcpy(m->pos, b.goal, sizeof m->pos);
            b.path_time = b.path_start;
            b.path_start = 0.0f;
            sound_play_cue(0x4417a9);
            m->step = 2;
            m->word_class |= 0x4200;
        }
        break;
    }
    case 2:
        path_point(m, boss, 436 + c, b.path_time);
        std::memcpy(m->pos, b.goal, sizeof m->pos);
        b.path_time += orb_boss_minion0_speed[level(boss)];
        // The end of the path is tested before the hit, so a hit on the frame that passes the end
        // no longer stops the strike.
        if (b.path_time <= kind0_paths[c][1]) {
            // Any hit counts once, whoever hit.
            if (m->flags & actor_hit_this_frame) {
                sound_play_cue(0x3425a9);
                boss_pays(boss);
                m->step = 3;
            }
        } else {
            strike(boss, orb_boss_minion_kinds[0].strike_value);
            m->step = 3;
        }
        break;
    default:
        orb_boss_minion_end(m);
        return;
    }
    tail(m, 2.0f);
}

void orb_boss_minion1_update(task_header* task) {
    actor* boss = enter(task);
    if (!boss) return;
    actor* m = actor_of(task);
    orb_boss_minion_block& b = block(m);
    switch (m->step) {
    case 0:
        if (orb_boss_block_of(boss)->orb_signal == orb_signal_launch) {
            b.motion_on = 0, b.revealed = 1, b.timer = 0;
            start_attack(m);
            m->step = 1;
        }
        break;
    case 1:
        // The test sees the timer before it is raised, so the wait lasts 32 updates, with values 0
        // to 31.
        if (b.timer++ > 30) b.timer = 0, b.count = 0, b.motion_on = 1, m->step = 2;
        break;
    case 2:
        // The first 50 frames of the jump phase take no hit.
        if (++b.count >= 51 && orb_boss_minion_take_hits(m) == 1) {
            m->step = 5;
        } else if (frame_of(m) == 35) {
            // Aims to stop 10 units short of the view after 130 frames at factor 1.0: a distance
            // of 140 gives -1.0 per frame. The sign is negative because the model faces against
            // the sine and cosine of its yaw.
            const f32 f = (horizontal_distance(m->pos, g_view_pos) - 10.0f) / -130.0f;
            const f32 yaw = angle_to_radians(s32(m->angle_y));
            m->vel[0] = wqSin(yaw) * f, m->vel[1] = 4.0f, m->vel[2] = wqCos(yaw) * f;
            m->accel[1] = -0.068056f;
            sound_play_cue(0x2a16a9);
            m->step = 3;
            m->word_class |= word_class_always_active;
            const f32 k = orb_boss_minion1_jump[level(boss)];
            m->vel[0] *= k, m->vel[2] *= k, m->accel[1] *= k;
        }
        break;
    case 3:
    case 4:
        // The leap may come before the 51st frame (motion frame 35): the first 50 frames of
        // the jump phase stay without hits whichever step they fall in.
        if (++b.count >= 51 && orb_boss_minion_take_hits(m) == 1) {
            m->step = 5;
            break;
        }
        if (m->step == 3) {
            // The order matters: the motion holds at frame 65 while the leaper rises, and since
            // the frame then stays 65, the falling test has to come after it to let the motion run
            // on to 85.
            if (frame_of(m) == 65) b.motion_on = 0;
            if (m->vel[1] < 0.0f) b.motion_on = 1;
            if (frame_of(m) == 85) b.motion_on = 0, m->step = 4;
        } else if (m->pos[1] < g_view_pos[1] + 22.0f) {
            strike(boss, orb_boss_minion_kinds[1].strike_value);
            m->step = 5;
        }
        for (u32 k = 0; k < 3; ++k) m->pos[k] += m->vel[k];
        m->vel[1] += m->accel[1];
        break;
    default:
        orb_boss_minion_end(m);
        return;
    }
    tail(m, 15.0f);
}

// Kinds 2 to 4 share their steps; they differ in the slowness table, the distance at which
// they strike, the strike frame and the sounds.
void close_in_update(task_header* task, bool big) {
    actor* boss = enter(task);
    if (!boss) return;
    actor* m = actor_of(task);
    orb_boss_minion_block& b = block(m);
    const orb_boss_minion_kind& k = orb_boss_minion_kinds[b.kind];
    switch (m->step) {
    case 0:
        if (orb_boss_block_of(boss)->orb_signal == orb_signal_launch) {
            b.revealed = 1, b.timer = 0;
            // The crawler starts moving its legs here, while the big minion holds its pose until
            // it is close enough to strike.
            if (!big) b.motion_on = 1, sound_play_cue(0x4d17a9);
            start_attack(m);
            m->step = 1;
        }
        break;
    case 1:
        if (!big && m->model.motion_id == 123 && frame_of(m) == 13) b.motion_on = 0;
        if (b.timer++ > 30) {
            // The goal is fixed at this moment and not refreshed, so the minion heads for where
            // the view was, even if the view moves on.
            std::memcpy(b.goal, g_view_pos, sizeof b.goal);
            b.timer = 0;
            b.count = big ? orb_boss_minion2_slowness[level(boss)] : orb_boss_minion3_slowness[level(boss)];
            if (big) sound_play_cue(0x3f25a9);
            m->step = 2;
            m->word_class |= word_class_always_active;
        }
        break;
    case 2:
        if (orb_boss_minion_take_hits(m) == 1) {
            m->step = 4;
        } else {
            close_in(m, b);
            if (distance(m->pos, b.goal) <= (big ? 130.0f : 50.0f)) {
                b.motion_on = 1;
                if (big) sound_play_cue(0x4125a9);
                m->step = 3;
            }
        }
        break;
    case 3: {
        // Hits can stop the strike only before this frame. On the frame itself the players are
        // struck without a hit test.
        const s32 strike_frame = big ? 50 : 44;
        if (frame_of(m) < strike_frame) {
            if (big && matrix_push(m->parts[24].bone_matrix)) {
                matrix_translate(7.0f, -4.5f, 0.0f);
                matrix_rotate_y(0x4000);
                matrix_rotate_x(0x2000);
                matrix_scale(1.5f, 1.5f, 1.5f);
                // These numbers repeat orb_boss_strike_first, orb_boss_strike_frames and
                // orb_boss_strike_ring_frames from the content header, and 6769 repeats
                // portal_first.
                model_draw(2481 + g_frame_count % 39);
                model_draw(6769 + g_frame_count % 32);
                matrix_pop(1);
            }
            if (orb_boss_minion_take_hits(m) == 1) m->step = 4;
        } else if (frame_of(m) == strike_frame) {
            strike(boss, k.strike_value);
            m->step = 4;
        } else if (at_last(m)) {
            m->step = 4;
        }
        break;
    }
    default:
        orb_boss_minion_end(m);
        return;
    }
    tail(m, big ? 0.0f : 15.0f);
}

void orb_boss_minion2_update(task_header* task) { close_in_update(task, true); }
void orb_boss_minion3_update(task_header* task) { close_in_update(task, false); }

// Called for each bone while the model is walked, with the bone's matrix on top of the stack.
// g_current_actor must be the minion, since its block decides what is drawn.
void orb_boss_minion_draw_part(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    actor* m = g_current_actor;
    orb_boss_minion_block* b = orb_boss_minion_block_of(m);
    if (!b) return;
    const orb_boss_minion_kind& k = orb_boss_minion_kinds[b->kind];
    if (b->revealed == 0) {
        if (node->bone_id == k.portal_bone && matrix_push(nullptr)) {
            // Dropping the bone's rotation keeps the portal facing the camera at the bone's
            // position, whatever the pose.
            matrix_clear_rotation();
            matrix_rotate_z(0x8000);
            matrix_scale(10.0f, 10.0f, 10.0f);
            model_draw(portal_first + g_stage_frame_count % 24);
            matrix_pop(1);
        }
        return;
    }
    const u32 model = g_model_bones[node->bone_id].part_model;
    if (model != 0) {
        model_update_envmap(model);
        model_draw(model);
    }
    // Bone ids from 16 up would read past the orb table. Kind 2 is left out altogether and places
    // no orbs.
    if (b->kind != 2 && node->bone_id > 0 && node->bone_id < 16) {
        const s8 orb = orb_boss_minion_orb_of_bone[node->bone_id];
        if (orb >= 0) {
            const f32 zero[3] = { 0.0f, 0.0f, 0.0f };
            f32 camera[3];
            // The bone's origin is taken to camera space first and then to world space, in which
            // the orbs' positions are kept.
            transform(matrix_top(), zero, camera);
            transform(camera_displayed_world(), camera, g_orb_boss_orbs[orb].position);
        }
    }
}
