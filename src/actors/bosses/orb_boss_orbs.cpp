// The orb boss's eight orbs: they ring the core, carry the words, fly at the players on the
// body's command (darts, linked pairs), are swallowed for the lunge, ride the minions and
// circle the core in the final phase. A hit sends an orb home; in patterns 1 and 2 the hit on
// the last orb standing passes on to the body.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_ref.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "orb_boss.h"
#include "orb_boss_effect_content.h"
#include "player_records.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "framework_services.h"
#include "actor_services.h"

// Indexed by level(), 0 to 15. At level 0 darts leave 150 frames apart and fly for 330 frames; at
// level 15 they leave 50 apart and fly for 210.
const s16 orb_boss_launch_interval[16] = { 150, 150, 140, 130, 120, 100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50 };
const s16 orb_boss_dart_frames[16] = { 330, 305, 295, 285, 275, 265, 260, 255, 250, 245, 240, 235, 230, 225, 220, 210 };
const s16 orb_boss_link_frames[16] = { 520, 510, 500, 490, 475, 460, 445, 420, 405, 390, 375, 350, 340, 330, 320, 310 };

namespace {

constexpr f32 ring_distance = -15.0f;
constexpr f32 orb_radius = 1.8f;
constexpr f32 linked_radius = 2.7f;
constexpr s32 return_frames = 30;
constexpr u32 cue_orb_hit = 0x1116a9;
constexpr u32 cue_dart = 0x1125a9;
constexpr u32 cue_link = 0xe25a9;
constexpr u32 orb_model = 1891;
constexpr u32 linked_model = 1931;
constexpr u32 trail_model = 1890;
constexpr u32 hit_spark_first = orb_boss_hit_spark.first;
constexpr s32 hit_spark_frames = s32(orb_boss_hit_spark.frames);
constexpr s32 trail_length = 20;
constexpr f32 core_offset[3] = { 2.3121f, 0.1097f, 0.0f };
constexpr f32 no_offset[3] = { 0.0f, 0.0f, 0.0f };

struct spark_task {
    // The header has to stay the first member: the task is created and run as a task_header and
    // cast back to this type.
    task_header task;
    f32 at[3];
    s32 n;
};

struct trail_task {
    task_header task;
    // A reference instead of a plain pointer, because the trail is a task of its own and has to
    // notice when its orb is gone.
    actor_ref orb;
    f32 scale;
    f32 history[trail_length][3];
};

actor* boss_of(const actor* orb) { return orb->route; }
orb_boss_block& boss_block(const actor* orb) { return *orb_boss_block_of(orb->route); }
orb_boss_orb_block& block(actor* orb) { return *orb_boss_orb_block_of(orb); }
// The low three bits pick the record, so g_orb_boss_orbs has to stay in index order; sorting is
// done on a copy.
orb_boss_orb_record& record(actor* orb) { return g_orb_boss_orbs[orb->class_byte & 7]; }
// Flipping the lowest bit pairs 0 with 1, 2 with 3 and so on: orb 5 reads record 4, and orb 4
// reads record 5.
orb_boss_orb_record& partner_record(actor* orb) { return g_orb_boss_orbs[(orb->class_byte & 7) ^ 1]; }
// Clamps aggression to the range of the sixteen-entry tables: -3 gives 0 and 20 gives 15.
s32 level(const actor* orb) {
    const s32 l = boss_block(orb).aggression;
    return l < 0 ? 0 : (l > 15 ? 15 : l);
}

// Treats p as a row vector, with the translation in m[12] to m[14]. The sum is built in r first,
// so p and out may be the same array.
void transform(const f32* m, const f32 p[3], f32 out[3]) {
    f32 r[3];
    for (u32 c = 0; c < 3; ++c) r[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
    std::memcpy(out, r, sizeof r);
}
void to_camera(const f32 p[3], f32 out[3]) { transform(camera_displayed_view(), p, out); }
void to_world(const f32 p[3], f32 out[3]) { transform(camera_displayed_world(), p, out); }

void white_light() { light_apply_custom(1.0f, g_light_state.x_angle, g_light_state.y_angle, 1.0f, 1.0f, 1.0f); }

void bad_state(actor* orb) {
    wqTrace("orb boss orb: state %d is outside its table; the orb is ended\n", int(orb->state));
    orb->state = 8;
    orb_boss_orb_state_table[8](orb);
}

// Moves pos a 1/(remaining + 1) of the way to goal per frame.
void lerp_to(actor* orb, const f32 goal[3], s32 remaining) {
    for (u32 c = 0; c < 3; ++c) orb->pos[c] = math_lerp_steps(orb->pos[c], goal[c], 1, remaining);
}

// Flight toward an aim given in camera space: a 1/r of the way each frame.
void fly_toward_camera_point(actor* orb, const f32 aim_camera[3], s32 r) {
    // The aim is converted with the displayed camera on each call, so an orb in flight keeps
    // following a camera that moves.
    f32 aim[3];
    to_world(aim_camera, aim);
    const f32 d[3] = { aim[0] - orb->pos[0], aim[1] - orb->pos[1], aim[2] - orb->pos[2] };
    const f32 dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // r is the number of frames left: 10 units away with r at 5 moves 2, then 8 units away with r
    // at 4 moves 2 again. An orb already at the aim, or r at 0 or below, leaves pos and vel as
    // they were and avoids a division by zero.
    if (dist <= 0.0f || r <= 0) return;
    for (u32 c = 0; c < 3; ++c) orb->vel[c] = d[c] / dist * (dist / f32(r));
    for (u32 c = 0; c < 3; ++c) orb->pos[c] += orb->vel[c];
}

// Pattern 1 and 2 flights home, 30 frames; 1 once they are over.
u32 return_flight(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    // The caller has to advance the timer; this function only reads it.
    if (b.timer >= return_frames) return 1;
    orb_boss_orb_ring_point(orb, ring_distance);
    f32 p[3];
    to_camera(b.goal, p);
    const s32 r = return_frames - b.timer;
    // The extra offset shrinks with r and bends the path: with 30 frames left the aim is 16 times
    // p[0] and 11 times p[1], with one left 1.5 and 1.33 times. The callers' idle step then sets
    // the orb exactly on the ring.
    const f32 aim[3] = { p[0] * f32(r) * 0.5f + p[0], p[1] * f32(r) / 3.0f + p[1], p[2] };
    fly_toward_camera_point(orb, aim, r);
    return 0;
}

// Slides the orb's camera-space position along its line to the eye until z is -2.5: (4, 2, -20)
// becomes (0.5, 0.25, -2.5). From here goal holds a camera-space point, while
// orb_boss_orb_ring_point fills it with a world one. A zero z is replaced by -1 before the
// division.
void aim_at_eye(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    const f32 z = orb->view_pos[2] != 0.0f ? orb->view_pos[2] : -1.0f;
    b.goal[0] = orb->view_pos[0] * -2.5f / z;
    b.goal[1] = orb->view_pos[1] * -2.5f / z;
    b.goal[2] = -2.5f;
}

void spin_draw(actor* orb, u32 model) {
    const orb_boss_orb_block& b = block(orb);
    white_light();
    if (matrix_push(nullptr)) {
        matrix_translate(orb->pos[0], orb->pos[1], orb->pos[2]);
        // A full turn is 65536 units, so 256 per frame turns the model once in 256 frames.
        matrix_rotate_y(s32(g_frame_count * 256));
        matrix_scale(b.scale, b.scale, b.scale);
        model_update_envmap(model);
        model_draw(model);
        matrix_pop(1);
    }
    light_apply_scene_light0();
}

// Call this before orb_register: it saves view_pos as the previous position, and orb_register then
// overwrites view_pos with the new one.
void orb_draw(actor* orb) {
    spin_draw(orb, orb_model);
    std::memcpy(orb->prev_view_pos, orb->view_pos, sizeof orb->view_pos);
    std::memcpy(orb->hit_pos, orb->pos, sizeof orb->pos);
}

void orb_register(actor* orb) {
    orb->flags &= ~u32(0xE);
    to_camera(orb->pos, orb->view_pos);
    collide_register_body(orb);
}

// Shape 0 is a single orb, 1 is hidden with no collision body, and any other value is the linked
// pair. The pair skips orb_draw, so the link state copies prev_view_pos and hit_pos itself.
void shape_draw(actor* orb) {
    switch (block(orb).shape) {
    case 0: orb_draw(orb), orb_register(orb); break;
    case 1: orb->flags &= ~u32(0xE); break;
    default: spin_draw(orb, linked_model), orb_register(orb); break;
    }
}

void camera_space_draw(const f32 at[3], u32 model, f32 sx, f32 sy, f32 sz) {
    if (!matrix_push(nullptr)) return;
    // Starting from identity makes the position a camera-space one, which is why callers pass
    // view_pos instead of pos.
    matrix_identity();
    matrix_translate(at[0], at[1], at[2]);
    matrix_scale(sx, sy, sz);
    model_draw(model);
    matrix_pop(1);
}

void spark_run(task_header* task) {
    auto* s = reinterpret_cast<spark_task*>(task);
    camera_space_draw(s->at, hit_spark_first + u32(s->n), 1.0f, 1.0f, 1.0f);
    if (++s->n >= hit_spark_frames) task_end_current();
}

u32 live_count() {
    u32 n = 0;
    for (const orb_boss_orb_record& r : g_orb_boss_orbs) n += r.live ? 1 : 0;
    return n;
}

void pass_hit_to_boss(actor* orb) {
    actor* boss = boss_of(orb);
    // If both players' bits are set on the orb, the hit is credited to player 0.
    boss->flags |= actor_hit_this_frame | ((orb->flags & actor_hit_player0) ? actor_hit_player0 : actor_hit_player1);
}

void orb_hit(actor* orb) {
    if (task_header* t = task_create(spark_run, sizeof(spark_task))) {
        task_clear_work(t);
        auto* s = reinterpret_cast<spark_task*>(t);
        s->at[0] = orb->view_pos[0], s->at[1] = orb->view_pos[1], s->at[2] = orb->view_pos[2] + 1.0f;
    }
    const actor* boss = boss_of(orb);
    // Has to run before hit_prologue clears the live mark, because a live orb still counts itself
    // here. If the last two are hit in one frame, the first sees 2 and passes nothing on, and the
    // second sees 1 and does.
    if (boss->step == 1) {
        if (live_count() == 1) pass_hit_to_boss(orb);
    } else if (boss->step == 2 && !(boss->flags & actor_hit_reaction)) {
        if (live_count() == 1) pass_hit_to_boss(orb);
    }
}

// The first thing of states 2 to 7 each frame; 1 when the orb was hit.
u32 hit_prologue(actor* orb, bool final_state = false) {
    const u32 hit = (orb->flags & actor_hit_this_frame) != 0;
    if (hit) {
        orb_hit(orb);
        if (!final_state) record(orb).live = 0;
        sound_play_cue(cue_orb_hit);
    }
    // The phase turns the ring, so it advances even while an orb is away and the orb's place keeps
    // moving. The final state steps the phase itself and also keeps its live mark.
    if (!final_state) ++block(orb).phase;
    return hit;
}

void ring_place(actor* orb) {
    orb_boss_orb_ring_point(orb, ring_distance);
    std::memcpy(orb->pos, block(orb).goal, sizeof orb->pos);
}

void mouth_point(actor* orb, f32 out[3]) { orb_boss_world_point(boss_of(orb)->parts[orb_boss_part_mouth], no_offset, out); }

void trail_run(task_header* task) {
    auto* t = reinterpret_cast<trail_task*>(task);
    actor* orb = actor_ref_get(t->orb);
    const orb_boss_orb_block* b = orb ? orb_boss_orb_block_of(orb) : nullptr;
    // The trail ends itself when the orb is gone, when the orb has lost its block, or when
    // trail_end is raised.
    if (!b || b->trail_end == 1) {
        task_end_current();
        return;
    }
    white_light();
    // Runs from the oldest slot down, so each position is drawn and handed on before the newer one
    // overwrites it. Slot 0 then takes the orb's present position.
    for (s32 slot = trail_length - 1; slot >= 0; --slot) {
        if ((slot == 1 || slot == 4 || slot == 10 || slot == 18) && matrix_push(nullptr)) {
            matrix_translate(t->history[slot][0], t->history[slot][1], t->history[slot][2]);
            matrix_rotate_y(s32(g_frame_count * 256));
            matrix_scale(t->scale, t->scale, t->scale);
            model_update_envmap(trail_model);
            model_draw_alpha(trail_model, 0.8f - f32(slot) / 10.0f);
            matrix_pop(1);
        }
        if (slot > 0) std::memcpy(t->history[slot], t->history[slot - 1], sizeof t->history[slot]);
        else std::memcpy(t->history[0], orb->pos, sizeof t->history[0]);
    }
    light_apply_scene_light0();
}

void trail_spawn(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    b.trail_end = 0;
    task_header* task = task_create(trail_run, sizeof(trail_task));
    if (!task) return;
    task_clear_work(task);
    auto* t = reinterpret_cast<trail_task*>(task);
    t->orb = actor_ref_to(orb);
    t->scale = b.scale;
    // Filling the whole history with the present position keeps the first frames from drawing
    // copies at places the orb has not been.
    for (auto& h : t->history) std::memcpy(h, orb->pos, sizeof h);
}

// Clears the marks left by the last attack. The index is stored in the record because sorting
// moves records away from their slots, and depth is the key for that sort.
void start_attack_record(actor* orb) {
    orb_boss_orb_record& r = record(orb);
    r.index = s8(orb->class_byte & 7);
    r.active = r.order = r.live = 0;
    r.depth = orb->view_pos[2];
}

} // namespace

orb_boss_orb_block* orb_boss_orb_block_of(const actor* orb) {
    return orb ? static_cast<orb_boss_orb_block*>(orb->class_block) : nullptr;
}

void orb_boss_world_point(const actor_part& part, const f32 local[3], f32 out[3]) {
    f32 camera[3];
    // The bone matrix leads to camera space, so a second step brings the point into the world.
    transform(part.bone_matrix, local, camera);
    to_world(camera, out);
}

// g_active_player is 0 or 1 for a single player and 2 for both, so each test also accepts 2.
void orb_boss_strike_players(s32 value) {
    if (g_active_player == 0 || g_active_player == 2) player_take_hit(0, 1, value);
    if (g_active_player == 1 || g_active_player == 2) player_take_hit(1, 1, value);
}

// Writes the orb's place around the boss's core into goal, in world space, without moving the orb,
// and returns the swing angle w. If the matrix push fails, goal keeps its old value.
s32 orb_boss_orb_ring_point(actor* orb, f32 d) {
    orb_boss_orb_block& b = block(orb);
    const actor* boss = boss_of(orb);
    f32 c[3];
    orb_boss_world_point(boss->parts[orb_boss_part_core], core_offset, c);
    // Orbs sit 8192 units, an eighth of a turn, apart, and 128 phase counts make one full turn.
    // Orb 3 at phase 0 gets a = 24576 and w = 8192 * 1.75 + 4096 = 18432.
    const s32 a = (s32(orb->class_byte & 7) * 16 + b.phase) * 512;
    const s32 w = s32(f32(a - 16384) * 1.75f + 4096.0f);
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_translate(c[0], c[1], c[2]);
        matrix_rotate_y(s32(boss->angle_y));
        matrix_rotate_x(s32(boss->angle_x));
        matrix_rotate_z(a);
        matrix_rotate_y(w);
        const f32 p[3] = { 0.0f, 0.0f, d };
        transform(matrix_top(), p, b.goal);
        matrix_pop(1);
    }
    return w;
}

void orb_boss_orb_init(task_header* task) {
    actor* orb = actor_of(task);
    g_current_actor = orb;
    auto* b = static_cast<orb_boss_orb_block*>(task_alloc_block(sizeof(orb_boss_orb_block)));
    if (!b || !orb->route || !orb_boss_block_of(orb->route)) {
        // The block is not yet hung on the orb, and actor_kill does not return, so it has to be
        // given back first.
        if (b) task_free_block(b);
        actor_kill(orb);
        return;
    }
    std::memset(b, 0, sizeof *b);
    b->boss = actor_ref_to(orb->route);
    orb->class_block = b;
    orb->radius = orb_radius;
    orb->flags = actor_alive;
    orb->state = 0;
    orb->task.update = orb_boss_orb_update;
    // Runs the first update at once, so the wait state already sees this frame's signal.
    orb_boss_orb_update(task);
}

void orb_boss_orb_update(task_header* task) {
    actor* orb = actor_of(task);
    g_current_actor = orb;
    // The boss makes its orbs and ends them (signal 4) before it goes; one that finds its boss
    // gone ends too.
    const orb_boss_orb_block* b = orb_boss_orb_block_of(orb);
    // The boss pointer is looked up again from the reference each frame, before any state function
    // uses route. Without a block route becomes null, and the orb takes the same way out.
    orb->route = b ? actor_ref_get(b->boss) : nullptr;
    if (!orb->route || !orb_boss_block_of(orb->route) || (orb->route->flags & actor_ended)) {
        orb_boss_orb_state_die(orb);
        return;
    }
    // Cleared before the state runs, so the bit holds only for frames in which a dart or link
    // flight sets it again.
    orb->word_class &= ~u32(word_class_always_active);
    actor_run_state(orb, orb_boss_orb_state_table, bad_state);
}

void orb_boss_orb_state_wait(actor* orb) {
    if (boss_block(orb).orb_signal == orb_signal_none) return;
    orb_boss_orb_block& b = block(orb);
    b.scale = 0.0f, b.phase = 0, b.timer = 0;
    ring_place(orb);
    orb->state = 1;
}

// Plays a 240-frame entrance at the spot the wait state chose. No collision body is registered
// here, so view_pos has to be refreshed by hand for the effects.
void orb_boss_orb_state_emerge(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    ++b.timer;
    to_camera(orb->pos, orb->view_pos);
    if (b.timer >= 10 && b.timer <= 239) camera_space_draw(orb->view_pos, 6801 - u32(b.timer % 33), 0.5f, 0.5f, 0.5f);
    if (b.timer >= 200 && b.timer <= 229) camera_space_draw(orb->view_pos, 5893 + u32(b.timer % 24), 0.4f, 4.0f, 0.4f);
    if (b.timer >= 200) {
        // Steps of 0.05 from frame 200 bring the orb to full size in about 20 frames, well before
        // it joins the ring at 240.
        if (b.scale < 1.0f) b.scale += 0.05f;
        orb_draw(orb);
    }
    if (b.timer == 240) orb->state = 2, orb->step = 0;
}

void orb_boss_orb_state_orbit(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    hit_prologue(orb);
    ring_place(orb);
    orb_draw(orb);
    orb_register(orb);
    const actor* boss = boss_of(orb);
    const s32 signal = boss_block(orb).orb_signal;
    if (signal == orb_signal_prepare) {
        switch (boss->step) {
        case 1: case 2: case 3:
            start_attack_record(orb);
            if (boss->step == 1) b.timer = 0;
            // Boss steps 1, 2 and 3 lead to states 3, 4 and 5, so the order of the state table
            // matters here. Step 4 skips start_attack_record.
            orb->state = s16(boss->step + 2);
            break;
        case 4: orb->state = 6; break;
        case 5: b.timer = 0, orb->state = 7; break;
        default: return;
        }
        orb->step = 0;
    } else if (signal == orb_signal_end) {
        orb->state = 8, orb->step = 0;
    }
}

// Waits for launch, waits its turn, flies, strikes or is hit, flies home, then idles on the ring
// until the return signal. The timer advances once at the end of each frame, whatever the step.
void orb_boss_orb_state_dart(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    orb_boss_orb_record& r = record(orb);
    const u32 hit = hit_prologue(orb);
    switch (orb->step) {
    case 0:
        if (boss_block(orb).orb_signal == orb_signal_launch) {
            // An orb not marked active by launch time sits this attack out in the idle step.
            if (r.active) b.timer = 0, b.interval = orb_boss_launch_interval[level(orb)], orb->step = 1;
            else orb->step = 5;
        }
        break;
    case 1:
        // Order sets the turn: at an interval of 150, order 0 leaves straight away and order 2
        // once the timer reaches 300. The test for an interval above 0 guards the division.
        if (b.interval > 0 && b.timer / b.interval == s32(r.order)) {
            aim_at_eye(orb);
            b.timer = 0;
            b.fly_frames = orb_boss_dart_frames[level(orb)];
            trail_spawn(orb);
            sound_play_cue(cue_dart);
            orb->step = 2;
        }
        break;
    case 2:
        if (hit) {
            b.timer = 0, orb->step = 4;
        } else if (b.timer < b.fly_frames - 2) {
            const s32 rr = b.fly_frames - b.timer;
            // The aim starts far to the side and closes in, which curves the flight: at rr 300 it
            // is 150 times goal[0] and 100 times goal[1], and at rr 3, the last move, 1.5 times
            // and 1 times.
            const f32 aim[3] = { f32(rr) * b.goal[0] * 0.5f, f32(rr) * b.goal[1] / 3.0f, b.goal[2] };
            fly_toward_camera_point(orb, aim, rr);
            // For a 330-frame flight the word is kept active from frame 1 to 319 and let go for
            // the last stretch.
            if (b.timer >= 1 && b.timer <= b.fly_frames - 11) orb->word_class |= word_class_always_active;
            std::memcpy(orb->hit_pos, orb->pos, sizeof orb->pos);
        } else {
            orb_boss_strike_players(7);
            orb_boss_aggression_add(boss_of(orb), -3);
            b.timer = 0;
            b.trail_end = 1;
            orb->step = 3;
            g_invulnerable_timer[0] = g_invulnerable_timer[1] = orb_boss_invulnerable_frames;
        }
        break;
    case 3:
        // This step takes a frame of its own, so the old trail can see trail_end at 1 before
        // trail_spawn sets it back to 0.
        target_release_word(orb);
        b.timer = 0;
        trail_spawn(orb);
        orb->step = 4;
        break;
    case 4:
        if (return_flight(orb)) r.active = r.live = 0, b.trail_end = 1, orb->step = 5;
        break;
    default:
        ring_place(orb);
        if (boss_block(orb).orb_signal == orb_signal_return) orb->state = 2, orb->step = 0;
        break;
    }
    orb_draw(orb);
    orb_register(orb);
    ++b.timer;
}

// Even orbs lead and odd ones follow. The pair talks through the records: order 1 means ready to
// join, and the leader setting it back to 0 sends the partner home.
void orb_boss_orb_state_link(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    orb_boss_orb_record& r = record(orb);
    orb_boss_orb_record& pr = partner_record(orb);
    const bool leader = (orb->class_byte & 1) == 0;
    const s32 signal = boss_block(orb).orb_signal;
    const u32 hit = hit_prologue(orb);
    switch (orb->step) {
    case 0:
        b.shape = 0;
        ring_place(orb);
        std::memcpy(r.position, b.goal, sizeof r.position);
        if (!leader) std::memcpy(b.goal, pr.position, sizeof b.goal);
        orb->step = 1, b.timer = 0;
        break;
    case 1:
        if (leader) {
            if (pr.order == 1) r.order = 1, orb->step = 2;
        } else {
            // Read again here because in step 0 the partner may have run before the leader had
            // stored its position.
            std::memcpy(b.goal, pr.position, sizeof b.goal);
            // Stops before arrival on purpose of the count: nine moves with 10 down to 2 remaining
            // leave 2/11 of the gap.
            lerp_to(orb, b.goal, 10 - b.timer);
            if (b.timer++ > 7) r.order = 1, orb->step = 2;
        }
        break;
    case 2:
        if (leader) {
            b.shape = 1;
            s32 pitch = 0, yaw = 0;
            math_vector_to_angles_yx(pr.position[0] - orb->pos[0], pr.position[1] - orb->pos[1],
                                     pr.position[2] - orb->pos[2], &pitch, &yaw);
            white_light();
            if (matrix_push(nullptr)) {
                matrix_translate(orb->pos[0], orb->pos[1], orb->pos[2]);
                matrix_rotate_y(yaw);
                matrix_rotate_x(pitch);
                // The quarter turn lays the model's y axis along the line to the partner. The
                // shift below then shrinks from 2 at timer 0 to 1 at timer 20 and 0 at timer 40,
                // while the link model advances one per frame.
                matrix_rotate_x(0x4000);
                matrix_translate(0.0f, 2.0f * f32(40 - b.timer) / 40.0f, 0.0f);
                const u32 link = orb_boss_link.first + u32(b.timer < 0 ? 0 : (b.timer > 40 ? 40 : b.timer));
                model_update_envmap(link);
                model_draw(link);
                matrix_pop(1);
            }
            light_apply_scene_light0();
            // Only the leader marks itself active and live in this state, so a joined pair counts
            // as one orb in live_count.
            if (b.timer++ > 40) orb->radius = linked_radius, r.active = r.live = 1, orb->step = 3;
        } else {
            b.shape = 0;
            if (pr.order == 1) orb->step = 3;
        }
        break;
    case 3:
        if (signal == orb_signal_launch) {
            if (leader) {
                // The leader was hidden and so not registered, which leaves view_pos stale;
                // aim_at_eye needs it fresh.
                to_camera(orb->pos, orb->view_pos);
                aim_at_eye(orb);
                b.timer = 0;
                b.fly_frames = orb_boss_link_frames[level(orb)];
                sound_play_cue(cue_link);
                b.shape = 2;
            } else {
                b.shape = 1;
            }
            orb->step = 4;
        }
        break;
    case 4:
        if (leader) {
            if (hit) {
                // Dropping order to 0 releases the partner, which is still hidden in step 4.
                orb->radius = orb_radius, r.order = 0, b.timer = 0, orb->step = 6;
            } else if (b.timer < b.fly_frames - 2) {
                const s32 rr = b.fly_frames - b.timer;
                const f32 aim[3] = { f32(rr) * b.goal[0] / 3.0f, f32(rr) * b.goal[1] * 0.25f, b.goal[2] };
                fly_toward_camera_point(orb, aim, rr);
                std::memcpy(orb->prev_view_pos, orb->view_pos, sizeof orb->view_pos);
                std::memcpy(orb->hit_pos, orb->pos, sizeof orb->pos);
                if (b.timer >= 1 && b.timer <= b.fly_frames - 31) orb->word_class |= word_class_always_active;
            } else {
                player_hit_by_point(orb->view_pos, 1, 7);
                orb_boss_aggression_add(boss_of(orb), -3);
                b.timer = 0, orb->step = 5;
            }
            b.shape = 2;
            ++b.timer;
        } else {
            if (pr.order == 0) {
                // The partner did not move during the flight, so it takes the leader's position
                // before its own way home starts.
                std::memcpy(orb->pos, pr.position, sizeof orb->pos);
                b.timer = 0, orb->step = 6, orb->radius = orb_radius;
            }
            ++b.timer;
            b.shape = 1;
        }
        break;
    case 5:
        target_release_word(orb);
        orb->radius = orb_radius, r.order = 0, b.timer = 1, orb->step = 6, b.shape = 2;
        break;
    case 6:
        if (return_flight(orb)) r.active = r.live = 0, orb->step = 7;
        b.shape = 0;
        ++b.timer;
        break;
    default:
        ring_place(orb);
        if (signal == orb_signal_return) orb->state = 2, orb->step = 0;
        b.shape = 0;
        break;
    }
    // The leader's pair point follows it, for the partner's flight home.
    if (leader) std::memcpy(r.position, orb->pos, sizeof r.position);
    shape_draw(orb);
}

// Draws the orb into the boss's mouth, hides it there until the return signal, then lets it out
// and back to the ring. The mouth is looked up each frame because the boss moves.
void orb_boss_orb_state_swallowed(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    orb_boss_orb_record& r = record(orb);
    hit_prologue(orb);
    f32 m[3];
    mouth_point(orb, m);
    switch (orb->step) {
    case 0:
        b.shape = 0;
        ring_place(orb);
        std::memcpy(b.goal, m, sizeof b.goal);
        orb->step = 1, b.timer = 0;
        break;
    case 1:
        std::memcpy(b.goal, m, sizeof b.goal);
        lerp_to(orb, b.goal, 40 - b.timer);
        // The last lerp call passes -1 as remaining; the copy then sets the orb exactly on the
        // goal, whatever that call gave.
        if (b.timer++ > 40) std::memcpy(orb->pos, b.goal, sizeof orb->pos), r.active = r.live = 1, orb->step = 2;
        break;
    case 2:
        b.shape = 1;
        if (boss_block(orb).orb_signal == orb_signal_return) b.timer = 0, orb->step = 3;
        break;
    case 3:
        b.shape = 1;
        // One orb out of the mouth every 3 frames, in index order.
        if (b.timer++ / 3 == s32(orb->class_byte & 7)) std::memcpy(orb->pos, m, sizeof orb->pos), orb->step = 4, b.timer = 0;
        break;
    default: {
        b.shape = 0;
        f32 keep[3];
        std::memcpy(keep, orb->pos, sizeof keep);
        orb_boss_orb_ring_point(orb, ring_distance);
        std::memcpy(orb->pos, keep, sizeof keep);
        // The goal is the ring place of this very frame, so the orb closes in on a moving target.
        lerp_to(orb, b.goal, 40 - b.timer);
        if (b.timer++ > 40) std::memcpy(orb->pos, b.goal, sizeof orb->pos), orb->state = 2, orb->step = 0;
        break;
    }
    }
    shape_draw(orb);
}

// Flies to the position held in its record, which this state reads but does not write, and hides
// there after launch until the minions are gone.
void orb_boss_orb_state_ride(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    orb_boss_orb_record& r = record(orb);
    hit_prologue(orb);
    switch (orb->step) {
    case 0:
        b.shape = 0;
        ring_place(orb);
        std::memcpy(b.goal, r.position, sizeof b.goal);
        orb->step = 1, b.timer = 0;
        break;
    case 1:
        lerp_to(orb, b.goal, 10 - b.timer);
        // With active cleared on arrival, orb_boss_orbs_all_idle can return 1 once the last orb is
        // in place.
        if (b.timer++ > 10) std::memcpy(orb->pos, b.goal, sizeof orb->pos), r.active = r.live = 0, orb->step = 2;
        break;
    case 2:
        if (boss_block(orb).orb_signal == orb_signal_launch) orb->step = 3;
        break;
    case 3:
        b.shape = 1;
        // The record's position is read afresh, so the orb reappears wherever that point is now
        // and not where it went into hiding.
        if (g_orb_boss_minion_alive == 0) std::memcpy(orb->pos, r.position, sizeof orb->pos), orb->step = 4, b.timer = 0;
        break;
    case 4:
        b.shape = 0;
        orb_boss_orb_ring_point(orb, ring_distance);
        lerp_to(orb, b.goal, 20 - b.timer);
        if (b.timer++ > 20) std::memcpy(orb->pos, b.goal, sizeof orb->pos), r.active = r.live = 0, orb->step = 5;
        break;
    default:
        ring_place(orb);
        if (boss_block(orb).orb_signal == orb_signal_return) orb->state = 2, orb->step = 0;
        break;
    }
    shape_draw(orb);
}

void orb_boss_orb_state_final(actor* orb) {
    orb_boss_orb_block& b = block(orb);
    const orb_boss_block& boss = boss_block(orb);
    hit_prologue(orb, true);
    if (orb->step == 0) trail_spawn(orb), orb->step = 1;
    // The signal sets the speed: 2 counts per frame turn the ring in 64 frames, 1 count in 128,
    // and without either signal it stands still. On the end signal the orb is still drawn this
    // frame and dies on the next.
    if (boss.orb_signal == orb_signal_prepare) b.phase += 2;
    else if (boss.orb_signal == orb_signal_launch) ++b.phase;
    else if (boss.orb_signal == orb_signal_end) orb->state = 8, b.trail_end = 1;
    ring_place(orb);
    orb_draw(orb);
    if (boss.warn == 1) camera_space_draw(orb->view_pos, 6769 + g_stage_frame_count % 24, 0.8f, 0.8f, 0.8f);
    if (boss.alarm == 1) camera_space_draw(orb->view_pos, 5893 + g_stage_frame_count % 24, 0.4f, 4.0f, 0.4f);
    orb_register(orb);
}

// Also reached without a block, so that is checked first. The block has to go back before
// actor_kill, which does not return, and the null class_block stops a trail that can still find
// the orb.
void orb_boss_orb_state_die(actor* orb) {
    if (orb->class_block) {
        static_cast<orb_boss_orb_block*>(orb->class_block)->trail_end = 1;
        task_free_block(orb->class_block);
        orb->class_block = nullptr;
    }
    actor_kill(orb);
}

// The position in the table is the state number; bad_state and the states above use these numbers
// directly.
const actor_state_fn orb_boss_orb_state_table[orb_boss_orb_state_count] = {
    orb_boss_orb_state_wait,  orb_boss_orb_state_emerge,     orb_boss_orb_state_orbit,
    orb_boss_orb_state_dart,  orb_boss_orb_state_link,       orb_boss_orb_state_swallowed,
    orb_boss_orb_state_ride,  orb_boss_orb_state_final,      orb_boss_orb_state_die,
};

// Sorts a copy, since record() and partner_record() need the original in index order. Depths -20,
// -12, -15 come out as -12, -15, -20.
void orb_boss_orbs_sort() {
    std::memcpy(g_orb_boss_orbs_sorted, g_orb_boss_orbs, sizeof g_orb_boss_orbs);
    // Insertion sort by depth, nearest (largest z) first; ties keep their order.
    for (u32 i = 1; i < orb_boss_orb_count; ++i) {
        const orb_boss_orb_record v = g_orb_boss_orbs_sorted[i];
        u32 j = i;
        while (j > 0 && g_orb_boss_orbs_sorted[j - 1].depth < v.depth) {
            g_orb_boss_orbs_sorted[j] = g_orb_boss_orbs_sorted[j - 1];
            --j;
        }
        g_orb_boss_orbs_sorted[j] = v;
    }
}

// Looks at active only; an orb that is still flying home from a dart counts as busy until
// return_flight reports the end.
u32 orb_boss_orbs_all_idle() {
    for (const orb_boss_orb_record& r : g_orb_boss_orbs)
        if (r.active) return 0;
    return 1;
}
