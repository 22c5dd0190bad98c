// The timeline scene's three zombies, A, B and C, each with a word, and their scripts on the
// scene's clock: player 1's side locks them by itself and types their words key by key, one
// shot a key, until they sink away. They wear the title zombie's models and sway with its
// motion; the motions the scripts ask for are kept in the actor's work for what watches them.
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_avatar.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "timeline_rules.h"
#include "timeline_scene.h"
#include "title_scene.h"
#include "typing_player.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_draw.h"

namespace {

constexpr u32 cue_shot[2] = { 0x3416A9, 0x216A9 };
constexpr u32 cue_groan = 0x17A9, cue_swap = 0x3E16A9;
constexpr s32 motion_idle = 1079, motion_shot_a = 1034, motion_shot_b = 1039, motion_shot_c = 1036, motion_fall = 1045;
constexpr s32 sink_frames = 120;
constexpr u32 word_on_bit = 0x200, word_off_bit = 0x400;

enum : s32 { actor_a = 0, actor_b = 1, actor_c = 2 };

struct actor_row {
    s32 motion;
    f32 pos[3];
    u32 yaw;
    u32 word_class;
};
const actor_row rows[3] = {
    { 1052, { -5.5f, 1.9f, -292.3f }, 64000, 0x30000202 },   // A
    { 1052, { -20.0f, 1.9f, -230.0f }, 64000, 0x30000402 },  // B, its word off until its turn
    { 827, { 5.6f, 1.9f, -287.3f }, 1280, 0x30000202 },      // C
};

struct demo_work {
    s32 which;
    s32 motion;       // the motion the script asked for last
    s32 loops;
    s32 sink;         // 0 standing, else frames left of the sinking + 1
};
struct demo_actor {
    actor body;
    demo_work w;
};
static_assert(sizeof(demo_actor) > sizeof(actor));

demo_actor& demo_of(task_header* t) { return *reinterpret_cast<demo_actor*>(t); }
s32 rand15() { return wqRand(0, 32767); }

void play(demo_actor& d, s32 motion, s32 loops) {
    d.w.motion = motion;
    d.w.loops = loops;
}

bool word_on(const actor& a) { return !(a.word_class & word_off_bit); }
void word_off(actor& a) {
    a.word_class = (a.word_class & ~word_on_bit) | word_off_bit;
    target_release_word(&a);
}
void locks_clear() { target_clear_player_locks(); }

// One of three motions by the given thirds (tenths for B) and a shot; false when it found no lock.
bool volley(demo_actor& d, bool b_odds) {
    const s32 r = rand15() % (b_odds ? 10 : 3);
    play(d, r == 0 ? motion_shot_a : r == 1 ? motion_shot_b : motion_shot_c, 1);
    return timeline_autoshot(&d.body, 0) != 0;
}

void script_a(demo_actor& d) {
    const s32 t = g_timeline_clock, *m = timeline_marks;
    actor& a = d.body;
    if (t == 60) play(d, motion_idle, 10);
    if (t == m[0] + 120) {
        typing_player_request_autolock(0);
        play(d, motion_shot_a, 5);
        timeline_autoshot(&a, 0);
    } else if (t > m[0] + 120 && t < m[1] && (t - m[0] - 121) % 10 == 0 && word_on(a)) {
        if (!volley(d, false)) {
            locks_clear();
            word_off(a);
            g_timeline_clock = m[1] - 1;
        }
    }
    if (t == m[1] + 120) {
        sound_play_cue(cue_groan);
        play(d, motion_fall, 10);
        locks_clear();
        word_off(a);
    }
    if (t == m[1] + 290) d.w.sink = sink_frames + 1;
}

// C and B after their turn's start: a volley every `every` frames while the word is on; without
// a lock the word goes with a last shot, and the clock goes back to the frame after the start.
void volleys(demo_actor& d, s32 start, s32 every, bool b_odds) {
    const s32 t = g_timeline_clock;
    actor& a = d.body;
    if (t <= start || !word_on(a) || (t - start) % every != 0) return;
    if (volley(d, b_odds)) return;
    locks_clear();
    word_off(a);
    sound_play_cue(cue_groan);
    timeline_autoshot(&a, 0);
    play(d, motion_fall, 5);
    g_timeline_clock = start + 1;
}

void script_c(demo_actor& d) {
    const s32 t = g_timeline_clock, *m = timeline_marks;
    actor& a = d.body;
    if (t == m[2] - 200) play(d, 833, 1);
    if (t == m[2] - 91) play(d, 821, 1);
    if (t == m[2] - 21) {
        timeline_damage_flash_spawn();
        g_timeline_lives = 2;
    }
    if (t == m[2] + 120) {
        play(d, 827, 1);
        target_set_player_lock(target_actor_entry(&a), 1);
    }
    if (t == m[6] + 120) {
        target_set_player_lock(target_actor_entry(&a), 1);
        typing_player_request_autolock(0);
        play(d, motion_shot_a, 1);
        timeline_autoshot(&a, 0);
    }
    volleys(d, m[6] + 120, 12, false);
    if (t == m[6] + 285) d.w.sink = sink_frames + 1;
}

void script_b(demo_actor& d) {
    const s32 t = g_timeline_clock, *m = timeline_marks;
    actor& a = d.body;
    if (t == m[3] - 60) a.word_class = (a.word_class & ~word_off_bit) | word_on_bit;
    if (t == m[3] + 30) {
        typing_player_request_autolock(0);
        play(d, motion_shot_a, 1);
        timeline_autoshot(&a, 0);
        for (u32 cue : cue_shot) sound_play_cue(cue);
    }
    if (t == m[3] + 35) play(d, 1052, 1);
    if (t == m[6] - 30) {
        sound_play_cue(cue_swap);
        locks_clear();
        actor* one = g_target_table[1];
        g_target_table[1] = g_target_table[2];
        g_target_table[2] = one;
        for (s32 e = 1; e <= 2; ++e)
            if (g_target_table[e]) g_target_table[e]->target_index = decltype(g_target_table[e]->target_index)(e);
    }
    if (t == m[7] + 120) {
        typing_player_request_autolock(0);
        play(d, motion_shot_a, 1);
        timeline_autoshot(&a, 0);
    }
    volleys(d, m[7] + 120, 10, true);
    if (t == m[7] + 285) d.w.sink = sink_frames + 1;
}

using script_fn = void (*)(demo_actor&);
const script_fn scripts[3] = { script_a, script_b, script_c };

void draw(actor& a) {
    light_apply_scene_light1();
    model_update_draw(a.model, a.pos, a.parts);
    light_apply_scene_light0();
    a.ground_pos[0] = a.pos[0];
    a.ground_pos[2] = a.pos[2];
    const f32 foot[3] = { a.pos[0], -3.0f, a.pos[2] };
    matrix_transform_point(foot, a.prev_view_pos);
}

void demo_update(task_header* task) {
    demo_actor& d = demo_of(task);
    actor& a = d.body;
    g_current_actor = &a;
    if (d.w.which < 0 || d.w.which >= 3) {
        wqTrace("timeline: demo actor %d outside A, B, C; ended\n", d.w.which);
        actor_kill(&a);
        return;
    }
    if (d.w.sink > 0) {
        // Sinking: down 0.04 a frame, gone when the countdown runs out.
        a.pos[1] -= 0.04f;
        if (--d.w.sink <= 0) {
            word_off(a);
            actor_kill(&a);
            return;
        }
    } else {
        scripts[d.w.which](d);
    }
    draw(a);
    if (!g_timeline_pause) ++a.model.frame_counter;
}

actor* make(s32 which) {
    task_header* t = task_create(demo_update, sizeof(demo_actor));
    if (!t) return nullptr;
    task_clear_work(t);
    demo_actor& d = demo_of(t);
    actor& a = d.body;
    const actor_row& r = rows[which];
    g_current_actor = &a;
    a.flags = actor_alive;
    a.target_index = -1;
    a.focus_index = 255;
    a.model.model_type = title_actor_kind;
    a.model.motion_id = title_motion_zombie;
    std::memcpy(a.pos, r.pos, sizeof a.pos);
    a.angle_y = r.yaw & 0xFFFF;
    model_init(a.model, a.pos, a.parts);   // takes the word-target entry
    a.model.draw_bone = zombie_draw_part;
    a.model.rotation_order = 1;
    a.hp = a.hp_initial = 3;
    d.w.which = which;
    d.w.motion = r.motion;
    if (task_header* child = task_create_child(target_task_run, sizeof(word_target), t)) {
        task_clear_work(child);
        a.task.owner = actor_tag_word_target;
        a.word_class = r.word_class;
    }
    if (a.target_index < 0) target_slot_add(&a);
    return &a;
}

} // namespace

void timeline_actors_create() {
    make(actor_a);
    make(actor_c);
    make(actor_b);
}

u32 timeline_autoshot(actor* a, s32 part) {
    if (target_get_player_lock(0) < 0) return 0;
    for (u32 cue : cue_shot) sound_play_cue(cue);
    if (task_header* t = task_create(player_flash_model_run, sizeof(player_flash_model_task))) {
        task_clear_work(t);
        player_flash_model_task& f = *reinterpret_cast<player_flash_model_task*>(t);
        const f32* v = a && part >= 0 && u32(part) < actor_part_count ? a->parts[part].part_view_pos : nullptr;
        const f32 z = v && v[2] != 0.0f ? v[2] : -1.0f;
        const f32 dx = v ? -v[0] / z : 0.0f, dy = v ? -v[1] / z : 0.0f;
        f.yaw = (angle_from_radians(wqArcTan2(dx, -1.0f)) + 0x8000) & 0xFFFF;
        f.pitch = -angle_from_radians(wqArcTan2(dy, 1.0f));
        f.player = 0;
    }
    typing_player_request_autokey(0);
    return 1;
}
