// The instructor's figure on the tutorial object: the entry of tutorial_instructor_rules.cpp,
// its voices, its motions one after another, and the backdrop the walk-in is seen against.
#include "tutorial_instructor.h"

#include <cmath>

#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "hud_layout.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "tutorial_lessons.h"
#include "tutorial_state.h"
#include "wq_math.h"

namespace {

constexpr s32 motion_blend = 8;
constexpr u32 backdrop_model = 2421;
struct backdrop_piece {
    f32 pos[3];
    f32 scale;
};
constexpr backdrop_piece backdrop[3] = {
    { { 0.0f, 6.0f, -31.416f }, 7.6f }, { { -4.37f, 2.75f, -31.416f }, 12.1f }, { { 4.37f, 2.75f, -31.416f }, 12.0f },
};

instructor_entry entry = {};

bool entry_skipped() { return g_lesson_mode != 0 || tutorial_progress()[0] != 0; }

// Where the figure lies on the screen, gathered from its bones as they are drawn.
screen_rect figure_rect;
bool figure_seen;

// Draws a bone's model and widens the figure's rect by the model's bounding sphere, seen through
// the bone's matrix on the top of the stack.
void draw_bone_seen(const bone_tree_node* node) {
    model_draw_bone_default(node);
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    f32 sphere[4];
    model_get_bounds(g_model_bones[node->bone_id].part_model, sphere);
    f32 v[3], x, y;
    matrix_transform_point(sphere, v);
    if (sphere[3] < 0 || !screen_point_of_view(v, g_focal_scale, &x, &y)) return;
    const f32* m = matrix_top();
    const f32 r = g_focal_scale * sphere[3] * std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) / -v[2];
    const screen_rect seen = { x - r, y - r, x + r, y + r };
    figure_rect = figure_seen ? screen_rect_union(figure_rect, seen) : seen;
    figure_seen = true;
}

} // namespace

void tutorial_backdrop_draw() {
    for (const backdrop_piece& b : backdrop) {
        matrix_push(nullptr);
        matrix_set(camera_displayed_view());
        matrix_translate(b.pos[0], b.pos[1], b.pos[2]);
        matrix_scale(b.scale, b.scale, b.scale);
        model_draw(backdrop_model);
        matrix_pop(1);
    }
}

void tutorial_instructor_init(actor& a, s32 motion) {
    entry = instructor_entry_start(entry_skipped());
    a.model.model_type = instructor_kind;
    a.model.motion_id = motion;
    model_init(a.model, a.pos, a.parts);
    a.model.draw_bone = draw_bone_seen;
}

void tutorial_instructor_motion(actor& a, s32 motion) {
    if (a.model.motion_id == motion) return;
    motion_play(a.model, motion, 0, motion_blend);
}

void tutorial_instructor_draw(actor& a) {
    const u32 actions = instructor_entry_step(entry);
    if (actions & instructor_do_hello) {
        sound_play_cue(instructor_voice_hello);
        tutorial_instructor_motion(a, instructor_motion_first);
    }
    if (actions & instructor_do_arrived) sound_play_cue(instructor_voice_arrived);
    if (actions & instructor_do_backdrop) tutorial_backdrop_draw();
    model_state& m = a.model;
    if (m.motion_finished) {
        const s32 next = instructor_arrived(entry) ? instructor_idle_motion(u32(wqRand(0, 0x7FFF)))
                                                   : (wqRand(0, 1) ? instructor_motion_first + 4 : instructor_motion_first);
        motion_play(m, next, 0, motion_blend);
    }
    ++m.frame_counter;
    if (!(actions & instructor_do_draw)) return;
    a.pos[0] = entry.pos[0], a.pos[1] = entry.pos[1], a.pos[2] = entry.pos[2];
    a.angle_y = entry.yaw;
    actor* const current = g_current_actor;
    g_current_actor = &a;
    a.flags |= actor_no_shadow;
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    figure_seen = false;
    model_update_draw(m, a.pos, a.parts);
    matrix_pop(1);
    g_current_actor = current;
    // The figure stands in front of where the zombies come: their words step off it, never behind it.
    if (figure_seen) hud_overlay_set(figure_rect, hud_overlay_instructor);
}

bool tutorial_instructor_entered() { return instructor_arrived(entry); }
