// Special enemy B's visual effects: the projectiles' trail puffs, the dashes' afterimages, the
// final phase's aura, sparks, the dying bursts and the ground blast, and the draw hook of its
// body parts. Every effect but the trail keeps the boss as a checked reference and ends with it.
#include <cstring>

#include "actor_class.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "blast_steps.h"
#include "camera_slots.h"
#include "enemy_b.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "point_lights.h"
#include "render_states.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Runs the boss's visual effects as separate tasks: a spawn function allocates one and sets its
// starting model, and the paired update then advances, draws and at last kills it. Trail puffs
// copy what they need from their projectile; the other effects look the boss up again in every
// update, and the burst and the ground blast also write to it. The rest is the body's draw hook,
// which notes the bone being drawn, works out one or two model ids for it and draws them lit or
// tinted by the boss's state.
s32 g_enemy_b_draw_part = 0;

namespace {

constexpr u32 afterimage_model = 1564;
// The update steps the model before drawing it, so aura_first is a starting value that is not
// itself drawn: the first aura model shown is 186, and the loop covers the twenty models 186 to
// 205. The spark and the burst start the same way.
constexpr u32 aura_first = 185, aura_loop_first = 186, aura_last = 205;
constexpr u32 spark_first = 4845, spark_last = 4877;
constexpr u32 burst_first = 3216, burst_last = 3237;
constexpr u32 cue_burst = 0xb16a9;
constexpr u32 cue_blast = 0xe23a9;

enemy_b_effect* effect_of(task_header* t) { return reinterpret_cast<enemy_b_effect*>(t); }

enemy_b_effect* make(task_update_fn update, actor* boss) {
    actor* a = actor_effect_task(update, sizeof(enemy_b_effect));
    if (!a) return nullptr;
    enemy_b_effect* e = effect_of(&a->task);
    e->boss = actor_ref_to(boss);
    return e;
}

// The boss the effect belongs to, or null after the effect has been ended for its loss.
actor* live_boss(enemy_b_effect* e) {
    // The block is tested as well as the reference because enemy_b_end clears class_block before
    // it kills the actor. A boss returned from here has a block, so afterimage_update can read
    // attack_mode without a test. On null the effect is already killed and the caller must return.
    actor* boss = actor_ref_get(e->boss);
    if (boss && enemy_b_block_of(boss)) return boss;
    actor_kill(&e->a);
    return nullptr;
}

void begin_draw(const actor& a, const f32 pos[3]) {
    matrix_push(nullptr);
    actor_matrix_pose(a, pos);
}

void end_draw() {
    light_restore_scene_tint();
    matrix_pop(1);
}

void draw_tinted(const actor& a, const f32 pos[3], u32 model, f32 r, f32 g, f32 b) {
    begin_draw(a, pos);
    render_set_tint(r, g, b);
    model_draw(model);
    end_draw();
}

void draw_unculled(const actor& a, const f32 pos[3], u32 model) {
    render_override_cull(1);
    begin_draw(a, pos);
    model_draw(model);
    end_draw();
    render_override_cull(-1);
}

void trail_update(task_header* t) {
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    a.vel[1] += a.accel[1];
    a.pos[1] += a.vel[1];
    a.draw_scale = a.draw_scale - 0.03f < 0.1f ? 0.1f : a.draw_scale - 0.03f;
    e->alpha -= 5;
    // Losing 5 a frame from 255, alpha is 95 after 32 updates and 90 on the 33rd, which kills the
    // puff undrawn. A puff shed at alpha 127 is drawn for seven frames.
    if (e->alpha < 91) {
        e->alpha = 90;
        actor_kill(&a);
        return;
    }
    const f32 v = enemy_b_tint_factor(e->alpha);
    if (e->boss_mode == enemy_b_mode_final) draw_tinted(a, a.pos, u32(e->model), v, v / 2.5f, v / 10.0f);
    else draw_tinted(a, a.pos, u32(e->model), v + 0.5f > 1.0f ? 1.0f : v + 0.5f, v, v);
}

void afterimage_update(task_header* t) {
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    actor* boss = live_boss(e);
    if (!boss) return;
    e->alpha -= 6;
    if (e->alpha < 91) {
        e->alpha = 90;
        actor_kill(&a);
        return;
    }
    const f32 v = 0.8f * enemy_b_tint_factor(e->alpha);
    const s8 mode = enemy_b_block_of(boss)->attack_mode;
    // The colour follows the boss's present mode, not the one it had when the image was made: blue
    // for corners, red for circling, and grey in other modes or above level 14.
    if (enemy_b_level(boss) > 14 || (mode != enemy_b_mode_corners && mode != enemy_b_mode_circling))
        draw_tinted(a, a.pos, afterimage_model, v, v, v);
    else if (mode == enemy_b_mode_corners) draw_tinted(a, a.pos, afterimage_model, 0.0f, v / 8.0f, v);
    else draw_tinted(a, a.pos, afterimage_model, v, v / 8.0f, 0.0f);
}

void aura_update(task_header* t) {
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    actor* boss = live_boss(e);
    if (!boss) return;
    // enemy_b_aura_spawn does not set this flag, so it must be on by the aura's first update or
    // the aura ends at once.
    if (!(boss->behaviour_flags & enemy_b_aura_shown)) {
        actor_kill(&a);
        return;
    }
    if (++e->model > s32(aura_last)) e->model = s32(aura_loop_first);
    const f32 pos[3] = { boss->pos[0], boss->pos[1] + 15.0f, boss->pos[2] };
    a.angle_x = boss->angle_x;
    a.angle_y = boss->angle_y;
    a.angle_z = boss->angle_z;
    e->fade = e->fade + 0.05f > 1.0f ? 1.0f : e->fade + 0.05f;
    begin_draw(a, pos);
    render_set_tint(e->fade, e->fade / 4.0f, 0.0f);
    render_set_model_layer(9);
    model_draw_alpha(u32(e->model), e->fade / 2.0f);
    render_set_model_layer(8);
    end_draw();
}

void midpoint_of_hands(const actor* boss, f32 out[3]) {
    f32 a[3], b[3];
    enemy_b_part_world(boss, 8, a);
    enemy_b_part_world(boss, 5, b);
    for (u32 k = 0; k < 3; ++k) out[k] = (a[k] + b[k]) * 0.5f;
}

void spark_update(task_header* t) {
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    actor* boss = live_boss(e);
    if (!boss) return;
    if (++e->model > s32(spark_last)) {
        actor_kill(&a);
        return;
    }
    f32 pos[3];
    midpoint_of_hands(boss, pos);
    draw_tinted(a, pos, u32(e->model), 1.0f, 1.0f, 0.54f);
}

void burst_update(task_header* t) {
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    actor* boss = live_boss(e);
    if (!boss) return;
    if (++e->model > s32(burst_last)) {
        actor_kill(&a);
        return;
    }
    // The boss's hit flag flickers with the model number: 3217 clears it, 3218 sets it, and so on.
    // The last model, 3237, is odd, so a burst that plays to its end makes a clearing write last.
    if (e->model % 2 == 0) boss->flags |= actor_hit_this_frame;
    else boss->flags &= ~actor_hit_this_frame;
    draw_unculled(a, a.pos, u32(e->model));
}

void ground_blast_update(task_header* t) {
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    g_current_actor = &a;
    actor* boss = live_boss(e);
    if (!boss) return;
    u32 model = u32(e->model);
    const blast_step_result r = blast_step(a, &model);
    e->model = s32(model);
    if (r == blast_over) {
        actor_kill(&a);
        return;
    }
    // Here the body disappears: bone drawing goes off for the model and for its bones. The boss
    // actor must stay alive beyond this point, since live_boss would otherwise cut the blast
    // short.
    if (r == blast_up) {
        boss->model.model_flags &= ~model_flag_draw_bones;
        model_set_bone_flag_all(boss->model, 0);
        sound_play_cue(cue_blast);
    }
    draw_unculled(a, a.pos, u32(e->model));
}

} // namespace

void enemy_b_trail_spawn(enemy_b_shot* s) {
    task_header* t = task_create(trail_update, sizeof(enemy_b_effect));
    if (!t) return;
    task_clear_work(t);
    enemy_b_effect* e = effect_of(t);
    actor& a = e->a;
    a.flags = actor_alive;
    a.target_index = -1;
    a.focus_index = 255;
    std::memcpy(a.pos, s->a.pos, sizeof a.pos);
    std::memcpy(a.vel, s->a.vel, sizeof a.vel);
    std::memcpy(a.accel, s->a.accel, sizeof a.accel);
    a.angle_x = s->a.angle_x;
    a.angle_y = s->a.angle_y;
    a.angle_z = s->a.angle_z;
    // The copied y motion is replaced: the puff starts at rest in y and gains 0.003, 0.006, 0.009
    // or 0.012 a frame, picked at random. trail_update moves y alone, so the copied x and z
    // velocity has no effect.
    a.vel[1] = 0.0f;
    a.accel[1] = f32((wqRand(0, 0x7fff) & 3) + 1) * 0.003f;
    e->alpha = s->w.alpha;
    e->boss_mode = s->w.boss_mode;
    e->model = s32(s->a.base_motion);
    a.draw_scale = s->a.draw_scale + 0.15f;
}

void enemy_b_afterimage_spawn(actor* boss) {
    enemy_b_effect* e = make(afterimage_update, boss);
    if (!e) return;
    // The camera looks along negative z in view space, so taking 5 off puts the image farther away
    // than the boss, behind its body.
    const f32 behind[3] = { boss->view_pos[0], boss->view_pos[1], boss->view_pos[2] - 5.0f };
    zombie_view_to_world(behind, e->a.pos);
    e->a.angle_x = boss->angle_x;
    // Adding 0x8000 is half a turn, and the u16 cast wraps it: 0xc000 becomes 0x4000.
    e->a.angle_y = u32(u16(boss->angle_y + 0x8000));
    e->a.angle_z = boss->angle_z;
    e->alpha = 255;
    e->model = s32(afterimage_model);
}

void enemy_b_aura_spawn(actor* boss) {
    enemy_b_effect* e = make(aura_update, boss);
    if (!e) return;
    e->model = s32(aura_first);
}

void enemy_b_spark_spawn(actor* boss) {
    enemy_b_effect* e = make(spark_update, boss);
    if (!e) return;
    e->a.angle_z = u32(wqRand(0, 0x7fff) & 0xffff);
    e->model = s32(spark_first);
}

void enemy_b_burst_spawn(actor* boss) {
    enemy_b_effect* e = make(burst_update, boss);
    if (!e) return;
    e->a.draw_scale = f32((wqRand(0, 0x7fff) & 3) + 1);
    e->model = s32(burst_first);
    enemy_b_part_world(boss, 1 + (wqRand(0, 0x7fff) & 0xffff) % 15, e->a.pos);
    e->a.angle_x = u32((wqRand(0, 0x7fff) & 0xffff) % 0xffff);
    e->a.angle_y = u32((wqRand(0, 0x7fff) & 0xffff) % 0xffff);
    e->a.angle_z = u32((wqRand(0, 0x7fff) & 0xffff) % 0xffff);
    if (enemy_b_block* b = enemy_b_block_of(boss))
        if (b->flash_count <= 0) b->flash_count = 8;
    sound_play_cue(cue_burst);
}

void enemy_b_ground_blast_spawn(actor* boss) {
    enemy_b_effect* e = make(ground_blast_update, boss);
    if (!e) return;
    std::memcpy(e->a.pos, boss->ground_pos, sizeof e->a.pos);
    e->model = s32(blast_first_model);
}

// Turns a part's base model into the ids to draw for animation frame k, which must be 0 to 39.
// Model 1153 at k = 5 gives 1153 and 1159, a still model plus an animated one. Model 1318 at k = 5
// gives 1323 and 1363, from two runs of forty that start at 1318 and 1358. A model outside the
// table comes back unchanged, with 0 for no second draw.
void enemy_b_part_models(u32 m, u32 k, u32* first, u32* second) {
    struct row {
        u32 model;
        u32 first_animated;   // the first draw is m + k instead of m
    };
    static const row rows[] = { { 1153, 0 }, { 1234, 0 }, { 1277, 0 }, { 1318, 1 }, { 1398, 0 },
                                { 1439, 1 }, { 1519, 0 }, { 1565, 1 }, { 1645, 0 }, { 1686, 0 },
                                { 1728, 0 }, { 1769, 0 }, { 1810, 1 } };
    *first = m;
    *second = 0;
    for (const row& r : rows) {
        if (r.model != m) continue;
        if (r.first_animated) {
            *first = m + k;
            *second = m + 40 + k;
        } else {
            *second = m + 1 + k;
        }
        return;
    }
}

void enemy_b_part_draw_hook(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    // Recorded before anything is drawn, because enemy_b_draw_part_model is handed just a model id
    // and reads the bone from here for its lighting.
    g_enemy_b_draw_part = node->bone_id;
    const u32 m = g_model_bones[node->bone_id].part_model;
    if (m == 0 || m > model_id_last) return;
    u32 first, second;
    // The global frame count drives this animation, so the parts stay in step with one another and
    // keep moving while the boss's own motion is frozen.
    enemy_b_part_models(m, g_frame_count % 40, &first, &second);
    enemy_b_draw_part_model(first);
    if (second) enemy_b_draw_part_model(second);
}

void enemy_b_draw_part_model(u32 id) {
    actor* boss = enemy_b_current();
    enemy_b_block* b = enemy_b_block_of(boss);
    if (!b) {
        model_draw(id);
        return;
    }
    if (boss->state == enemy_b_charge || (boss->state == enemy_b_final && boss->step > 3)) {
        // Lit from the drawn part toward the glowing hand (part 8).
        f32 from[3], to[3];
        enemy_b_part_world(boss, g_enemy_b_draw_part, from);
        enemy_b_part_world(boss, 8, to);
        s32 ax = 0, ay = 0;
        math_vector_to_angles_yx(to[0] - from[0], to[1] - from[1], to[2] - from[2], &ax, &ay);
        light_apply_custom(1.0f, ax, ay, 1.0f, 0.781f, 0.565f);
        model_draw(id);
        // enemy_b_draw_model puts scene light 1 on before the body is drawn, so it has to be back
        // in place for the next part.
        light_apply_scene_light1();
    } else {
        // Odd counts tint red and even ones black. The count drops in enemy_b_draw_model after the
        // whole body is drawn, so the parts of one frame agree; a flash of 8 starts black and ends
        // on red.
        if (b->flash_count > 0) {
            if (b->flash_count & 1) render_set_tint(1.0f, 0.0f, 0.0f);
            else render_set_tint(0.0f, 0.0f, 0.0f);
        }
        if ((boss->aux_flags & 0x8) && g_point_lights_on) model_draw_alt_lights(id);
        else model_draw(id);
    }
    light_restore_scene_tint();
}
