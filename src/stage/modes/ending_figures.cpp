// The eight figures behind the lamps and the dance clock they keep step by. A figure stands
// slumped on the first frame of its rise until its lamp lights; then it rises over 120 frames
// and joins the dance where the clock will be once its 5-frame blend is over.
#include <cstring>

#include "actor_record.h"
#include "ending_content.h"
#include "ending_scene.h"
#include "framework_services.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "task_tree.h"
#include "title_content.h"
#include "zombie_draw.h"

namespace {

// Keeps one shared dance clock and moves the figures by it. The conductor steps the clock; a
// figure's own task reads its lamp and, once that is lit, picks the next motion frame before
// drawing. A figure that is neither rising nor blending copies the clock's frame instead of
// counting its own, so figures that joined at different times stay together.
constexpr s32 dance_table[ending_dance_steps] = { 257, 258, 259, 260, 261, 263, 264, 265, 266, 267, 268, 269,
                                                  270, 271, 272, 273, 274, 275, 277, 278, 279, 280, 281, 258 };
// The clock goes from entry 22 back to 0; entry 23 is reached only when a figure looks ahead from
// 22.
constexpr s32 clock_last_step = 22;
constexpr s32 look_ahead_frames = 5;
constexpr f32 figure_x = -42.0f;
constexpr f32 figure_z0 = 63.0f;
constexpr f32 figure_z_step = 18.0f;
constexpr u32 figure_yaw = 16384;

void figure_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    g_current_actor = &a;
    const s32 lamp = a.variant;
    if (lamp >= 0 && lamp < s32(ending_lamp_count) && g_ending.lamps[lamp]) ending_figure_motion_step(a, lamp);
    light_apply_scene_light1();
    model_update_draw(a.model, a.pos, a.parts);
    light_apply_scene_light0();
}

} // namespace

s32 ending_dance_motion(s32 step) {
    return step >= 0 && step < s32(ending_dance_steps) ? dance_table[step] : dance_table[0];
}

void ending_dance_clock_step() {
    ending_state& e = g_ending;
    ++e.dance_frame;
    if (e.dance_frame > motion_frame_count(ending_dance_motion(e.dance_step))) {
        e.dance_frame = 0;
        e.dance_step = e.dance_step >= clock_last_step ? 0 : e.dance_step + 1;
    }
}

// The order of the tests matters: the rise plays out first, up to frame 119, and a running blend
// is left to count by itself before the clock's frame is forced on it. When the clock moves to
// another motion, the figure no longer matches and comes to the last branch, which blends it over.
void ending_figure_motion_step(actor& a, s32) {
    model_state& m = a.model;
    const ending_state& e = g_ending;
    if (m.motion_id == ending_motion_rise && m.frame_counter < s32(ending_rise_frames) - 1) {
        ++m.frame_counter;
    } else if (m.track_flags[0] & track_blending) {
        ++m.frame_counter;
    } else if (m.motion_id == ending_dance_motion(e.dance_step)) {
        m.frame_counter = e.dance_frame;
    } else {
        // Where the clock will be when the blend is over.
        s32 step = e.dance_step;
        s32 frame = e.dance_frame + look_ahead_frames;
        const s32 count = motion_frame_count(ending_dance_motion(step));
        // Past the end, the frame carries into the next entry: with a count of 60, dance_frame 58
        // gives 63, so frame 3 of the next step.
        if (frame > count) {
            frame -= count;
            step = step >= s32(ending_dance_steps) - 1 ? 0 : step + 1;
        }
        motion_play(m, ending_dance_motion(step), frame, look_ahead_frames);
    }
}

void ending_figures_spawn() {
    // Cleared first, so that if a task can't be made, the remaining entries are null and not left
    // from an earlier ending.
    for (actor*& f : g_ending.figures) f = nullptr;
    for (u32 i = 0; i < ending_lamp_count; ++i) {
        task_header* task = task_create(figure_update, sizeof(actor));
        if (!task) return;
        task_clear_work(task);
        actor* a = reinterpret_cast<actor*>(task);
        a->target_index = -1;
        a->focus_index = 255;
        a->variant = s32(i);
        a->pos[0] = figure_x;
        a->pos[2] = figure_z0 - figure_z_step * f32(i);
        a->angle_y = figure_yaw;
        a->flags = actor_alive | actor_no_shadow;
        g_current_actor = a;
        a->model.model_type = title_kind;
        a->model.motion_id = ending_motion_rise;
        model_init(a->model, a->pos, a->parts);
        a->model.draw_bone = zombie_draw_part;
        a->model.rotation_order = 1;
        g_ending.figures[i] = a;
    }
    g_current_actor = nullptr;
}
