// The ending's word carriers: one name each, with no model, only the name's panel at the
// carrier's view-space point. A carrier slides in from the right to the centre line, then
// falls out of view; the last name instead slides on off the left edge. Each name typed
// counts toward its group's lamp.
#include <algorithm>
#include <iterator>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "ending_scene.h"
#include "framework_services.h"
#include "game_state.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "word_source.h"
#include "word_target.h"

namespace {

constexpr f32 start_x_units = 16000.0f;   // over the focal scale: 400 screen units right of the centre
constexpr f32 start_y_units = -2800.0f;   // 70 below it
constexpr u32 carrier_word_class = 0x32100208;   // key sound hits, always active, panel at its point
constexpr s32 slide_frames = 60;
constexpr s32 last_leave_frames = 180;

enum : s16 { state_slide = 0, state_leave = 1 };

f32 slide_accel(u32 kills) { return 0.002f * f32(kills) + 0.02f; }
f32 fall_speed(u32 kills) { return 0.001f * f32(kills) + 0.04f; }

bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

void carrier_update(task_header* task) { ending_carrier_step(*reinterpret_cast<actor*>(task)); }

} // namespace

void ending_carrier_spawn() {
    const ending_state& e = g_ending;
    if (g_word_sequence_pos >= e.waves) return;
    task_header* task = task_create(carrier_update, sizeof(actor));
    if (!task) return;
    task_clear_work(task);
    actor* a = reinterpret_cast<actor*>(task);
    a->target_index = -1;
    a->focus_index = 255;
    a->flags = actor_alive;
    a->hp = a->hp_initial = 1;
    const f32 f = g_focal_scale > 0.0f ? g_focal_scale : 1.0f;
    a->aim_point[0] = start_x_units / f;
    a->aim_point[1] = start_y_units / f;
    a->aim_point[2] = ending_carrier_depth;
    std::copy(std::begin(a->aim_point), std::end(a->aim_point), a->view_pos);
    a->variant = g_word_sequence_pos == e.tables->slow_index - 1 ? ending_tag_slow
                 : g_word_sequence_pos == e.waves - 1          ? ending_tag_last
                                                               : ending_tag_normal;
    // Without an entry the carrier crosses the screen with no name on it.
    if (target_slot_add(a) >= s32(target_table_size) || !scene_gives_words()) return;
    task_header* child = task_create_child(target_task_run, sizeof(word_target), &a->task);
    if (!child) return;
    task_clear_work(child);
    a->task.owner = actor_tag_word_target;
    a->word_class = carrier_word_class;
}

void ending_carrier_step(actor& a) {
    g_current_actor = &a;
    const u32 kills = g_ending.total_kills;
    f32& x = a.aim_point[0];
    f32& y = a.aim_point[1];
    f32& v = a.vel[0];
    if (a.state == state_slide) {
        v = std::clamp(v - slide_accel(kills), -2.0f, 2.0f);
        x = std::max(x + v, 0.0f);
        if (++a.timer > slide_frames) {
            a.state = state_leave;
            if (a.variant == ending_tag_last) {
                v = 0.0f;
                a.timer = 0;
            }
        }
    } else if (a.variant == ending_tag_last) {
        v = std::clamp(v - slide_accel(kills), -1.0f, 1.0f);
        x += v;
        if (++a.timer > last_leave_frames) actor_kill(&a);
    } else {
        f32 fall = fall_speed(kills);
        if (a.variant == ending_tag_slow) fall /= 1.8f;
        if (g_ending.kind == 5) fall /= 1.25f;
        y -= fall;
    }
    // The panel is sized by the distance to the eye: the carrier stands at the eye, nearest.
    std::copy(std::begin(g_view_pos), std::end(g_view_pos), a.ground_pos);
    std::copy(std::begin(a.aim_point), std::end(a.aim_point), a.view_pos);
    if (a.flags & actor_killed) {
        ending_kill_counted();
        actor_kill(&a);
    }
    if (y < ending_carrier_fall_limit) actor_kill(&a);
}
