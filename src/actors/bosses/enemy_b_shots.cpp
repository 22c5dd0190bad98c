// Special enemy B's energy projectiles: held and grown at the hand, thrown at the players
// (aimed) or flung about the screen (the final phase's scatter), then dissolved. Each keeps
// its boss as a checked reference and ends with it.
#include <cstring>
#include <iterator>

#include "actor_class.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "enemy_b.h"
#include "enemy_b_content.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "render_states.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

// The pack writes the projectile's frames from the content header's copy of the range.
static_assert(enemy_b_shot_models_first == enemy_b_shot_first_model && enemy_b_shot_models_last == enemy_b_shot_last_model);

// Runs each projectile as a task with four states: held at the hand, aimed flight, scattered
// flight and dissolving. enemy_b_shot_spawn makes one in the first state; enemy_b_shot_update then
// runs the state, draws the projectile, registers it for collision and sheds trail puffs. The held
// state watches the boss's motion for the release frame, and a flight covers a fixed number of
// frames at constant velocity before it tries to hurt the players. The boss's block supplies the
// tuning values and counts the live projectiles, a count that dissolving lowers again.
const s32 enemy_b_shot_flight_frames[enemy_b_level_count] = { 400, 390, 390, 380, 380, 370, 370, 360,
                                                              360, 350, 340, 330, 320, 310, 300, 280 };

namespace {

constexpr u32 shot_born_flags = actor_alive | actor_no_collision;   // collides once thrown
constexpr u32 aimed_word_class = 0x38000004;
constexpr u32 cue_throw = 0xd23a9;
constexpr u32 cue_dissolve = 0x3c16a9;
constexpr s32 motion_throw_right = 142;
constexpr s32 motion_throw_left = 141;
constexpr s32 motion_throw_both = 140;
constexpr s32 motion_summon = 150;

using shot_state_fn = void (*)(enemy_b_shot* s);
// Indexed by a.state, so the order must match the state numbers.
const shot_state_fn shot_states[] = { enemy_b_shot_state_charge, enemy_b_shot_state_aimed,
                                      enemy_b_shot_state_scatter, enemy_b_shot_state_dissolve };

enemy_b_shot* shot_of(task_header* t) { return reinterpret_cast<enemy_b_shot*>(t); }
actor* boss_of(const enemy_b_shot* s) { return actor_ref_get(s->w.boss); }

void stop(actor& a) {
    for (u32 k = 0; k < 3; ++k) a.vel[k] = a.accel[k] = 0.0f;
}

s16 rand16() { return s16(u16(wqRand(0, 0x7fff))); }

void view_point_to_world(f32 x, f32 y, f32 z, f32 out[3]) {
    const f32 view[3] = { x, y, z };
    zombie_view_to_world(view, out);
}

void world_to_view(const f32 world[3], f32 out[3]) {
    const f32* m = camera_displayed_view();
    for (u32 k = 0; k < 3; ++k) out[k] = world[0] * m[k] + world[1] * m[4 + k] + world[2] * m[8 + k] + m[12 + k];
}

void midpoint_of_hands(const actor* boss, f32 out[3]) {
    f32 a[3], b[3];
    enemy_b_part_world(boss, 8, a);
    enemy_b_part_world(boss, 5, b);
    for (u32 k = 0; k < 3; ++k) out[k] = (a[k] + b[k]) * 0.5f;
}

// Tests for one exact frame. A release hangs on it, so the projectile has to be updated while the
// boss's counter stands at that number; a later frame does not match.
bool boss_plays(const actor* boss, s32 motion, s32 frame) {
    return boss->model.motion_id == motion && boss->model.frame_counter == frame;
}

// A finished word marks the projectile once and the mark stays: it then loses a hit point every
// frame until it falls, so one word destroys it a few frames later. (Taking the mark away would
// ask five words of an aimed projectile, each after the last one's grade has cleared: more than
// its whole flight lasts.)
void take_hits(enemy_b_shot* s) {
    actor& a = s->a;
    if (!(a.flags & actor_hit_this_frame)) return;
    s->w.hit_now = 1;
    // An aimed projectile starts with 5 points, so it falls on the fifth update after the word.
    // The state may change here, which is why both flight states check it again after the call.
    if (--a.hp >= 1) return;
    ++g_enemy_b_shots_destroyed;
    actor_set_state(&a, enemy_b_shot_dissolving);
}

s32 flight_frames_of(const actor* boss) { return enemy_b_shot_flight_frames[enemy_b_level(boss)]; }

void draw(enemy_b_shot* s, const actor* boss) {
    actor& a = s->a;
    if (!(a.model.model_flags & model_flag_draw_bones)) return;
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_z(s32(a.angle_z));
        matrix_rotate_y(s32(a.angle_y));
        matrix_rotate_x(s32(a.angle_x));
        matrix_scale(a.draw_scale, a.draw_scale, a.draw_scale);
        const f32 v = enemy_b_tint_factor(s->w.alpha);
        if (boss->state == enemy_b_final && boss->step > 7) render_set_tint(v / 10.0f, v / 2.0f, 1.0f);
        else render_set_tint(1.0f, v, v);
        model_draw(a.base_motion);
        light_restore_scene_tint();
        matrix_pop(1);
    }
    // The view position is refreshed after the move and before the body is registered, while the
    // previous one is stored last, so at registration the two still hold this frame's and the last
    // frame's places.
    world_to_view(a.pos, a.view_pos);
    collide_register_body(&a);
    std::memcpy(a.prev_view_pos, a.view_pos, sizeof a.view_pos);
}

void trail(enemy_b_shot* s) {
    actor& a = s->a;
    // A dissolving projectile must stop here, because its trail_interval and timer now serve the
    // fade.
    if (a.state == enemy_b_shot_dissolving) return;
    s32 interval = s->w.trail_interval;
    if (s->w.kind == enemy_b_shot_final) {
        if (a.state == enemy_b_shot_aimed_flight || a.state == enemy_b_shot_scatter_flight) {
            if (a.no_damage_timer > 0) {
                --a.no_damage_timer;
                return;
            }
        } else if (a.state == enemy_b_shot_charging) {
            interval *= 8;
        }
    }
    if (interval <= 0) return;   // an interval of 0 makes no puffs
    if (++a.timer < interval) return;
    a.timer = 0;
    enemy_b_trail_spawn(s);
}

} // namespace

// Turns alpha into a brightness that falls in steps, because 255 / held is a whole-number
// division: 255 to 128 gives 1, 127 to 86 gives 1/2, 85 to 64 gives 1/3. Holding alpha at 1 or
// more keeps the divisor from being zero.
f32 enemy_b_tint_factor(s32 alpha) {
    const s32 held = alpha < 1 ? 1 : (alpha > 255 ? 255 : alpha);
    return 1.0f / f32(255 / held);
}

s32 enemy_b_fade_step(s32 target_alpha, s32 steps) { return (255 - target_alpha) / (steps < 1 ? 1 : steps); }

// Makes a projectile at the boss, in the held state. The decoy and large kinds are folded into the
// final kind here, so later code tells them apart by aimed and max_scale alone. Returns null for
// an unknown kind, a boss without a block or a failed task.
enemy_b_shot* enemy_b_shot_spawn(actor* boss, s32 kind) {
    enemy_b_block* b = enemy_b_block_of(boss);
    if (!b) return nullptr;
    u8 aimed = 0;
    f32 size = 1.0f;
    switch (kind) {
    case enemy_b_shot_right:
    case enemy_b_shot_left:
    case enemy_b_shot_glow: break;
    case enemy_b_shot_final: aimed = 1; break;
    case enemy_b_shot_decoy: kind = enemy_b_shot_final; break;
    case enemy_b_shot_large:
        aimed = 1;
        kind = enemy_b_shot_final;
        size = 5.0f;
        break;
    default:
        wqTrace("enemy B: projectile kind %d is unknown; none made\n", kind);
        return nullptr;
    }
    task_header* t = task_create(enemy_b_shot_update, sizeof(enemy_b_shot));
    if (!t) return nullptr;
    task_clear_work(t);
    enemy_b_shot* s = shot_of(t);
    actor& a = s->a;
    ++b->live_shots;
    s->w.counted = 1;
    s->w.aimed = aimed;
    a.flags = shot_born_flags;
    a.target_index = -1;
    a.focus_index = 255;
    a.model.model_flags = model_flag_draw_bones;
    s->w.boss = actor_ref_to(boss);
    s->w.kind = kind;
    s->w.volley_pattern = b->volley_pattern;
    // live_shots has already been raised, so the first projectile of a volley gets index 1 when no
    // other is alive; enemy_b_shot_target_point counts from 1 to match.
    s->w.volley_index = b->live_shots;
    s->w.max_scale = kind == enemy_b_shot_final ? 1.6f * size : 1.75f;
    a.radius = 0.1f;
    a.hp = a.hp_initial = s16(b->data.shot_hp);
    a.base_motion = enemy_b_shot_first_model;
    s->w.alpha = 255;
    s->w.boss_mode = b->attack_mode;
    if (kind == enemy_b_shot_glow) {
        s->w.trail_interval = b->data.glow_trail_interval;
    } else {
        s->w.trail_interval = b->data.trail_interval;
        s->w.grow_delay = b->volley_pattern == 2 ? 35 : 0;
    }
    s->w.growth = 0.5f;
    std::memcpy(a.pos, boss->pos, sizeof a.pos);
    target_slot_add(&a);
    if (aimed) {
        a.hp = 5;
        // Outside these scenes an aimed projectile gets no word to type, though it still flies and
        // can hit.
        if (g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline) {
            if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &a.task)) {
                task_clear_work(child);
                a.task.owner = actor_tag_word_target;
                a.word_class = aimed_word_class;
            }
        }
    }
    return s;
}

void enemy_b_shot_update(task_header* task) {
    enemy_b_shot* s = shot_of(task);
    actor& a = s->a;
    g_current_actor = &a;
    actor* boss = boss_of(s);
    // The state functions use the boss and its block without testing them, so this check must come
    // first.
    if (!boss || !enemy_b_block_of(boss)) {
        actor_kill(&a);   // its boss has gone: nothing is left to throw it or count it
        return;
    }
    s->w.hit_now = 0;
    // A boss that is hit or dead takes its projectiles with it. Dissolving sets actor_killed in
    // its first step, and that keeps this line from restarting the fade each frame.
    if (!(a.flags & actor_killed) && ((boss->flags & actor_hit_reaction) || boss->hp < 1))
        actor_set_state(&a, enemy_b_shot_dissolving);
    if (a.state < 0 || u32(a.state) >= std::size(shot_states)) {
        wqTrace("enemy B: projectile state %d is outside the table; it is ended\n", s32(a.state));
        a.state = enemy_b_shot_dissolving;
        a.step = 0;
    }
    shot_states[a.state](s);
    draw(s, boss);
    trail(s);
}

void enemy_b_shot_state_charge(enemy_b_shot* s) {
    actor& a = s->a;
    actor* boss = boss_of(s);
    a.flags |= actor_no_collision;
    if (a.step == 0) {
        if (s->w.kind == enemy_b_shot_final) midpoint_of_hands(boss, a.pos);
        else enemy_b_part_world(boss, s->w.kind == enemy_b_shot_right ? 5 : 8, a.pos);
        bool release = false;
        switch (s->w.kind) {
        case enemy_b_shot_right: release = boss_plays(boss, motion_throw_right, 70); break;
        case enemy_b_shot_left: release = boss_plays(boss, motion_throw_left, 70); break;
        case enemy_b_shot_final: release = boss_plays(boss, motion_summon, 165); break;
        // The glow is not thrown: it stays at the hand until the boss stops attacking or reacts to
        // a hit.
        case enemy_b_shot_glow:
            if (!(boss->flags & actor_attacking) || (boss->flags & actor_hit_reaction)) {
                actor_set_state(&a, enemy_b_shot_dissolving);
                return;
            }
            break;
        default: break;
        }
        if (s->w.kind != enemy_b_shot_glow && boss_plays(boss, motion_throw_both, 90)) release = true;
        if (release) a.step = 1;
    }
    if (a.step == 1) {
        enemy_b_block* b = enemy_b_block_of(boss);
        a.draw_scale *= 0.3f;
        const f32 r = a.draw_scale * b->data.shot_radius_factor;
        a.radius = r >= 0.1f ? r : 0.1f;
        enemy_b_shot_target_point(s, s->w.dest);
        // The first projectile released clears the flag, so a volley thrown in one frame makes a
        // single sound.
        if (boss->behaviour_flags & enemy_b_throw_sound_due) {
            sound_play_cue(cue_throw);
            boss->behaviour_flags &= ~enemy_b_throw_sound_due;
        }
        a.flags &= ~actor_no_collision;
        actor_set_state(&a, s->w.kind == enemy_b_shot_final ? enemy_b_shot_scatter_flight : enemy_b_shot_aimed_flight);
    }
    // Growth waits for the delay, and a delay of 35 starts it on the 35th call. The limit is
    // checked after the addition, so the scale can pass it: 1.5 + 0.5 = 2.0 against a limit of
    // 1.75, and there it stays.
    if (--s->w.grow_delay < 1) {
        if (a.base_motion < enemy_b_shot_last_model) ++a.base_motion;
        a.draw_scale += s->w.growth;
        if (a.draw_scale >= s->w.max_scale) s->w.growth = 0.0f;
    }
}

// Picks where an aimed flight ends, from the volley's pattern and the projectile's place in it,
// with a random shift of -8 to 7 in x and -32 to 31 in y. The point lies 4 units in front of the
// camera and is scaled so that projecting it gives x and y again: with a focal scale of 640, x =
// 160 becomes -1.0 in view space.
void enemy_b_shot_target_point(enemy_b_shot* s, f32 out[3]) {
    f32 x = 0.0f, y = 40.0f;
    const s32 i = s->w.volley_index;
    if (s->w.volley_pattern < 0) {
        y = 0.0f;
    } else if (s->w.volley_pattern == 2) {
        static const f32 xs[] = { 105.0f, 213.0f, -213.0f, -105.0f };
        if (i >= 1 && i <= 4) x = xs[i - 1];
    } else if (i == 1) {
        x = -160.0f;
    } else if (i == 2) {
        x = 160.0f;
    }
    x += f32(7 - (wqRand(0, 0x7fff) & 15));
    y += f32(31 - (wqRand(0, 0x7fff) & 63));
    view_point_to_world(x * -4.0f / g_focal_scale, y * -4.0f / g_focal_scale, -4.0f, out);
}

void enemy_b_shot_state_aimed(enemy_b_shot* s) {
    actor& a = s->a;
    actor* boss = boss_of(s);
    take_hits(s);
    if (a.state != enemy_b_shot_aimed_flight) return;
    if (a.step == 0) {
        a.flags &= ~actor_no_collision;
        a.base_motion = enemy_b_shot_last_model;
        stop(a);
        s32 frames = flight_frames_of(boss);
        // Pattern 2 flies slower: 400 frames become 540.
        if (s->w.volley_pattern == 2) frames = s32(f32(frames) * 1.35f);
        s->w.flight_frames = frames;
        for (u32 k = 0; k < 3; ++k) a.vel[k] = (s->w.dest[k] - a.pos[k]) / f32(frames);
        a.step = 1;
        return;
    }
    for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
    a.angle_x = u32(s32(a.angle_x) - (wqRand(0, 0x7fff) & 0xfff));
    a.angle_z = u32(s32(a.angle_z) - (wqRand(0, 0x7fff) & 0xfff));
    // The move comes before the count, so the velocity is added exactly as many times as it was
    // divided by, and the projectile ends at dest.
    if (--s->w.flight_frames > 0) return;
    stop(a);
    enemy_b_shot_hit_players(s);
    actor_set_state(&a, enemy_b_shot_dissolving);
}

// Picks where a scattered flight ends. An aimed one lands within 239 by 179 of the centre, inside
// the limits of enemy_b_shot_on_screen. The others get at least 640 by 480, with one sign for both
// axes, so they leave through two opposite corners and miss.
void enemy_b_shot_scatter_point(enemy_b_shot* s) {
    f32 x, y;
    if (s->w.aimed) {
        x = f32(u16(rand16()) % 240);
        if (wqRand(0, 0x7fff) & 1) x = -x;
        y = f32(u16(rand16()) % 180);
        if (wqRand(0, 0x7fff) & 1) y = -y;
    } else {
        const f32 sign = (wqRand(0, 0x7fff) & 1) ? -1.0f : 1.0f;
        x = sign * f32(640 + u16(rand16()) % 640);
        y = sign * f32(480 + u16(rand16()) % 480);
    }
    view_point_to_world(x * -4.0f / 640.0f, y * -4.0f / 640.0f, -4.0f, s->w.dest);
}

void enemy_b_shot_state_scatter(enemy_b_shot* s) {
    actor& a = s->a;
    actor* boss = boss_of(s);
    take_hits(s);
    if (a.state != enemy_b_shot_scatter_flight) return;
    if (a.step == 0) {
        a.flags &= ~actor_no_collision;
        a.base_motion = enemy_b_shot_last_model;
        enemy_b_shot_scatter_point(s);
        stop(a);
        s32 frames = flight_frames_of(boss);
        if (!s->w.aimed) {
            // Those that will miss are slower and dimmer: 400 frames become 500, and alpha 255
            // becomes 127, which halves the tint factor.
            frames += frames / 4;
            s->w.alpha /= 2;
        }
        s->w.flight_frames = frames;
        for (u32 k = 0; k < 3; ++k) a.vel[k] = (s->w.dest[k] - a.pos[k]) / f32(frames);
        if (s->w.aimed) {
            sound_play_cue(cue_throw);
            a.no_damage_timer = frames / 6;
        }
        a.step = 1;
        return;
    }
    for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
    a.angle_x = u32(s32(a.angle_x) - (wqRand(0, 0x7fff) & 0xfff));
    if (--s->w.flight_frames > 0) return;
    stop(a);
    // The projectile has moved since draw last set view_pos, and the screen test below reads it.
    world_to_view(a.pos, a.view_pos);
    if (enemy_b_shot_on_screen(s)) enemy_b_shot_hit_players(s);
    actor_set_state(&a, enemy_b_shot_dissolving);
}

u32 enemy_b_shot_on_screen(const enemy_b_shot* s) {
    const f32* v = s->a.view_pos;
    const f32 x = v[0] * 640.0f / v[2];
    const f32 y = v[1] * 640.0f / v[2];
    return x >= -280.0f && x <= 280.0f && y >= -210.0f && y <= 210.0f ? 1 : 0;
}

// Strikes whoever the projectile reached: with one typist, each player who passes the camera
// check, otherwise the player on its side of the screen. A strike need not cost a life, so the
// lives are compared before and after. A lost life lowers the boss's level by 3, which lengthens
// later flights: level 10 at 340 frames drops to level 7 at 360.
void enemy_b_shot_hit_players(enemy_b_shot* s) {
    actor& a = s->a;
    const s16 lives[2] = { g_players[0].lives, g_players[1].lives };
    if (g_typist_count == 1) {
        for (s32 p = 0; p < 2; ++p)
            if (stage_player_camera_check(p)) player_take_hit(p, 1, 7);
    } else {
        f32 view[3];
        world_to_view(a.pos, view);
        const s32 p = view[0] < 0.0f ? 1 : 0;
        if (stage_player_camera_check(p)) player_take_hit(p, 1, 7);
    }
    const bool lost = g_players[0].lives < lives[0] || g_players[1].lives < lives[1];
    if (!lost) a.behaviour_flags |= enemy_b_shot_no_life_lost;
    else if (actor* boss = boss_of(s)) enemy_b_add_level(boss, -3);
}

void enemy_b_shot_state_dissolve(enemy_b_shot* s) {
    actor& a = s->a;
    actor* boss = boss_of(s);
    enemy_b_block* b = enemy_b_block_of(boss);
    switch (a.step) {
    case 0: {
        a.flags |= actor_killed | actor_no_collision;
        s->w.alpha = 255;
        a.draw_scale *= 1.5f;
        s->w.target_alpha = b->data.fade_alpha;
        // A projectile that cost no life, or was shot down in the final mode, fades eight times
        // faster: 64 steps become 8. Fewer than 8 become 0, which enemy_b_fade_step treats as a
        // single step.
        s32 steps = b->data.fade_steps;
        if ((a.behaviour_flags & enemy_b_shot_no_life_lost) || (s->w.boss_mode == enemy_b_mode_final && s->w.hit_now))
            steps /= 8;
        s->w.trail_interval = steps;
        a.flash = f32(enemy_b_fade_step(s->w.target_alpha, steps));
        if (boss->state != enemy_b_charge) sound_play_cue(cue_dissolve);
        // counted makes sure that live_shots goes down once for this projectile.
        if (s->w.counted) {
            s->w.counted = 0;
            --b->live_shots;
        }
        actor_drop_word_target(&a);
        a.step = 1;
        return;
    }
    case 1:
        // flash holds the alpha lost per frame. A target of 95 in 32 steps loses 5 a frame and
        // arrives on the 32nd.
        s->w.alpha = s32(f32(s->w.alpha) - a.flash);
        // A step of 0 (a target at or above 255) would never arrive: the fade is over at once.
        if (s->w.alpha > s->w.target_alpha && a.flash > 0.0f) return;
        a.step = 2;
        a.timer = 0;
        return;
    case 2:
        // The projectile lingers for 91 more updates, still drawn at its last alpha, before its
        // task ends.
        if (++a.timer > 90) actor_kill(&a);
        return;
    default: return;
    }
}
