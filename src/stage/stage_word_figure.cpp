// What a stage without a script shows in place of the actors a script would spawn: one figure
// walking on the spot in front of the stage camera, carrying a word target as the spawn code
// attaches one, so that the word layer hands it words from the deck and the panel queue draws
// its panel over the figure. Everything past the attachment is the
// word layer's own: locking, the matcher, the grade, the score and the HUD.
#include "stage_word_figure.h"

#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "figure_content.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "motion_tracks.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

// The figure's feet in view space, its size, and the aim point its panel follows: above the
// head, far enough out that the panel (which the word layer brings 5 units nearer) stays in
// the upper half of the screen.
constexpr f32 feet_in_view[3] = { 0.0f, -4.5f, -30.0f };
constexpr f32 figure_size = 4.0f;
constexpr f32 aim_above_feet = 8.8f;
// Always active: with no script the stage camera keeps the view kind in which enemies' words
// rest.
constexpr u32 figure_word_class =
    word_class_has_target | word_class_part_marked | word_class_hit_on_word | word_class_always_active;
constexpr s16 figure_hit_points = 3;   // one or two would ask the deck for the short words of weak enemies

bool g_figure_ready = false;

void view_to_world(const f32 view[3], f32 world[3]) {
    matrix_push(nullptr);
    matrix_set(camera_displayed_world());
    matrix_transform_point(view, world);
    matrix_pop(1);
}

word_target* attach_word_target(actor& a) {
    task_header* child = task_create_child(target_task_run, sizeof(word_target), &a.task);
    if (!child) return nullptr;
    std::memset(reinterpret_cast<u8*>(child) + sizeof(task_header), 0, sizeof(word_target) - sizeof(task_header));
    a.task.owner = actor_tag_word_target;
    a.word_class = figure_word_class;
    return reinterpret_cast<word_target*>(child);
}

// The walk carries its root forward over each loop and back at its end; the stand-in walks on
// the spot, so the root keeps only its height (the hook runs before the root is drawn).
void keep_on_the_spot() {
    if (actor* a = g_current_actor) a->model.root[0] = a->model.root[2] = 0.0f;
}

bool start(actor& a) {
    for (u32 id : figure_model_ids)
        if (!model_get_handle(id)) return false;
    g_current_actor = &a;
    a.model.model_type = s16(model_type_figure);
    a.model.motion_id = s16(motion_id_figure_walk);
    a.angle_y = 0x4000;   // walking to the right across the screen
    view_to_world(feet_in_view, a.pos);
    model_init(a.model, a.pos, a.parts);   // takes the word-target entry
    a.model.model_flags = model_flag_draw_bones;  // on the spot
    a.model.root_hook = keep_on_the_spot;
    a.model.scale = figure_size;
    motion_set(a.model, motion_id_figure_walk);
    a.flags |= actor_alive;
    a.hp = a.hp_initial = figure_hit_points;
    a.focus_index = 255;
    if (!attach_word_target(a)) {
        wqTrace("stage figure: no room for its word target\n");
        return false;
    }
    return true;
}

void draw(actor& a) {
    g_current_actor = &a;
    view_to_world(feet_in_view, a.pos);
    std::memcpy(a.view_pos, feet_in_view, sizeof a.view_pos);
    // The model places itself at the actor's position, turned and scaled, from the view.
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    model_update_draw(a.model, a.pos, a.parts);
    matrix_pop(1);
    // The model takes its ground point and aims the panel at its focus bone, the hips; this
    // one stands on its feet and its panel floats over the head, so that the figure stays in
    // view under it.
    std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    a.aim_point[0] = feet_in_view[0];
    a.aim_point[1] = feet_in_view[1] + aim_above_feet;
    a.aim_point[2] = feet_in_view[2];
}

void figure_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    if (!g_figure_ready) {
        g_figure_ready = start(a);
        if (!g_figure_ready) return;
    }
    draw(a);
    // The walk's next frame: the motion only moves on when its owner counts the frames (the
    // walk loops; draw() puts the feet back each frame, so it walks on the spot).
    ++a.model.frame_counter;
}

} // namespace

void stage_word_figure_start() {
    g_figure_ready = false;
    res_request_model_group(figure_group);
    res_request_motion_set(motion_set_figure);
    task_header* task = task_create(figure_update, sizeof(actor));
    if (!task) return;
    std::memset(reinterpret_cast<u8*>(task) + sizeof(task_header), 0, sizeof(actor) - sizeof(task_header));
    reinterpret_cast<actor*>(task)->target_index = -1;
}
