/*
 * Plays a fixed row of motions on a stage figure and removes it when its time is up. The init step
 * checks the type data, hangs a work block on the actor and installs the update last. The update
 * draws the figure, steps its frame counter and walks two parallel tables, one naming the motion
 * and the other how often it runs. The work block keeps the place in the row between frames and
 * has to be freed before the actor is killed.
 */
#include "motion_figure.h"

#include <cstring>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "model_state.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "task_tree.h"
#include "wq_kernel.h"

const s16 motion_figure_sequences[motion_figure_rows][motion_figure_entries] = {
    { 808, 809, 803, -1, -1 }, { 803, 805, 806, -1, -1 }, { 810, 813, 803, 805, 806 },
    { 812, 813, 806, -1, -1 }, { 805, -1, -1, -1, -1 },   { 814, 805, 806, -1, -1 },
};
// Read at the same row and entry as the motions: row 1 plays 803 four times, 805 once, then 806
// until the figure leaves.
const s16 motion_figure_loops[motion_figure_rows][motion_figure_entries] = {
    { -2, 1, -2, 0, 0 }, { 4, 1, -2, 0, 0 }, { 2, 1, 1, 1, -2 }, { 4, 1, -2, 0, 0 }, { -2, 0, 0, 0, 0 }, { 2, 1, -2, 0, 0 },
};

namespace {

constexpr u32 aux_point_lights = 0x8;   // drawn with the stage's point lights

actor* actor_of_task(task_header* task) { return reinterpret_cast<actor*>(task); }
motion_figure_work* work_of(actor* a) { return static_cast<motion_figure_work*>(a->class_block); }

// Gives the class block back and ends the figure.
void leave(actor* a) {
    // Freed before the kill, because inside a task walk the kill may not return and the block
    // would be lost.
    task_free_block(a->class_block);
    a->class_block = nullptr;
    actor_kill(a);
}

s16 read_s16(const u8* data, u32 at) {
    s16 v;
    std::memcpy(&v, data + at, sizeof v);
    return v;
}

} // namespace

void motion_figure_init(task_header* task) {
    actor* a = actor_of_task(task);
    g_current_actor = a;
    a->model.model_type = motion_figure_model_type;
    if (!a->spawn_data || a->spawn_data_size < motion_figure_type_data) {
        wqTrace("motion figure: its type data does not lie in the event data; nothing shown\n");
        actor_kill(a);
        return;
    }
    const s16 row = read_s16(a->spawn_data, 0);
    const s16 mode = read_s16(a->spawn_data, 2);
    if (row < 0 || u32(row) >= motion_figure_rows) {
        wqTrace("motion figure: sequence row %d is outside 0..5; nothing shown\n", row);
        actor_kill(a);
        return;
    }
    motion_figure_work* w = static_cast<motion_figure_work*>(task_alloc_block(sizeof(motion_figure_work)));
    if (!w) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    *w = { row, 0, 0, 0 };
    a->class_block = w;
    a->model.motion_id = motion_figure_sequences[row][0];
    // The block already hangs on the actor here, so this exit goes through leave and not through a
    // bare kill.
    if (mode >= 2) {
        leave(a);
        return;
    }
    if (mode == 1) a->aux_flags |= aux_point_lights;
    model_init(a->model, a->pos, a->parts);
    a->task.update = motion_figure_update;
}

void motion_figure_update(task_header* task) {
    actor* a = actor_of_task(task);
    motion_figure_work* w = work_of(a);
    if (!w) {
        actor_kill(a);
        return;
    }
    g_current_actor = a;
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
    ++a->model.frame_counter;
    ++w->age;
    const s16* motions = motion_figure_sequences[w->row];
    const s16* loops = motion_figure_loops[w->row];
    // Counting from 0, a motion of 40 frames goes back to 0 on reaching 39, so one loop lasts 39
    // updates.
    if (a->model.frame_counter == motion_frame_count(motions[w->entry]) - 1) {
        a->model.frame_counter = 0;
        ++w->loops_done;
        if (loops[w->entry] != motion_figure_for_good && w->loops_done == loops[w->entry]) {
            const s16 next = w->entry + 1;
            // A row ends at its -1 or at the table's width; either sends the figure back to entry
            // 0.
            w->entry = next < s16(motion_figure_entries) && motions[next] != motion_figure_end ? next : 0;
            a->model.motion_id = motions[w->entry];
            w->loops_done = 0;
        }
    }
    if (w->age > motion_figure_lifetime) leave(a);
}
