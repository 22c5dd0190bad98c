// The title's actors, both of kind 7: the figure that assembles itself part by part during the
// opening, and the seven zombies turning on the spot. Kind 7 has the common zombie's bone tree
// (title_content.h); the zombies wear the title zombie's part models, the figure is one model
// (7533) carried by its body bone, whose chunks after the first two are the parts it reveals.
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_channels.h"
#include "model_data.h"
#include "motion_tracks.h"
#include "render_states.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "title_content.h"
#include "title_scene.h"
#include "wq_math.h"
#include "zombie_draw.h"

f32 title_figure_part_saved[title_figure_parts] = {};

namespace {

constexpr u32 figure_moan_frames[2] = { 480, 600 };   // camera path frames
constexpr u32 enlarged_head_bit = 0x2;
constexpr s32 depth_always = 8;

// The figure: an actor and the count of parts it has shown.
struct title_figure {
    actor body;
    u32 revealed;
};

u32 read_u32(const u8* p) {
    u32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Both actors draw under scene light 1, as the stage's zombies do.
void draw_kind7(actor* a, bool without_depth) {
    light_apply_scene_light1();
    if (without_depth) render_override_depth_func(depth_always);
    model_update_draw(a->model, a->pos, a->parts);
    if (without_depth) render_override_depth_func(-1);
    light_apply_scene_light0();
}

actor* new_kind7(task_update_fn update, u32 size, s32 motion, const f32 position[3]) {
    task_header* task = task_create(update, size);
    if (!task) return nullptr;
    task_clear_work(task);
    actor* a = reinterpret_cast<actor*>(task);
    g_current_actor = a;
    a->model.model_type = title_actor_kind;
    a->model.motion_id = motion;
    std::memcpy(a->pos, position, sizeof a->pos);
    model_init(a->model, a->pos, a->parts);
    a->model.draw_bone = zombie_draw_part;
    a->model.rotation_order = 1;
    return a;
}

} // namespace

u32 title_figure_part_show(u8* data, u32 size, u32 n, u32 show) {
    if (n >= title_figure_parts || !data) return 0;
    const u32 wanted = title_figure_part_order[n] + title_figure_fixed_chunks;
    // Every step moves on by a whole part header at least, so the walk ends within the buffer.
    u64 at = model_parts_offset;
    for (u32 index = 0;; ++index) {
        if (at + sizeof(u32) > size) return 0;
        const u32 head = read_u32(data + at);
        if (head == 0 || !(head & model_part_marker)) return 0;   // the list ended, or not a part
        if (at + sizeof(model_part_header) > size) return 0;
        if (index == wanted) {
            u8* visibility = data + at + title_part_visibility_offset;
            if (show) {
                std::memcpy(visibility, &title_figure_part_saved[n], sizeof(f32));
            } else {
                std::memcpy(&title_figure_part_saved[n], visibility, sizeof(f32));
                const f32 hidden = -1.0f;
                std::memcpy(visibility, &hidden, sizeof hidden);
            }
            return 1;
        }
        const u32 blocks = read_u32(data + at + offsetof(model_part_header, size)) & ~3u;
        at += sizeof(model_part_header) + u64(blocks);
    }
}

void title_figure_spawn() {
    actor* a = new_kind7(title_figure_update, sizeof(title_figure), title_motion_figure_forming, title_figure_start);
    if (!a) return;
    a->flags |= actor_no_shadow;
    g_stage_mode_flags &= ~enlarged_head_bit;
    // The whole figure rides on its body bone; the other bones draw nothing.
    for (actor_part& p : a->parts) p.part_model = 0;
    a->parts[title_figure_bone].part_model = title_figure_model;
    u8* data = model_get_handle(title_figure_model);
    const u32 size = model_get_size(title_figure_model);
    if (data) model_parts_set_flag_2000(data);
    for (u32 n = 0; n < title_figure_parts; ++n) title_figure_part_show(data, size, n, 0);
}

u32 title_figure_revealed(const actor& figure) { return reinterpret_cast<const title_figure&>(figure).revealed; }

void title_figure_update(task_header* task) {
    title_figure& f = *reinterpret_cast<title_figure*>(task);
    actor* a = &f.body;
    if (g_scene_timer > title_fade_last) {
        model_free_channels(*a);
        target_slot_remove(a);
        task_end_current();
        return;
    }
    g_current_actor = a;
    a->model.frame_counter += 1;
    const s32 path_frame = g_camera_path_frame;
    if (path_frame == s32(figure_moan_frames[0])) {
        motion_play(a->model, title_motion_figure_standing, 0, 0);
        a->pos[1] = 0.0f;
    }
    if (path_frame == s32(figure_moan_frames[0]) || path_frame == s32(figure_moan_frames[1]))
        sound_play_cue(title_moan_cues[wqRand(0, 32767) & 1]);
    if (f.revealed < title_figure_parts && g_scene_timer == title_figure_part_frames[f.revealed]) {
        sound_play_cue(title_part_cue);
        title_figure_part_show(model_get_handle(title_figure_model), model_get_size(title_figure_model), f.revealed, 1);
        ++f.revealed;
    }
    draw_kind7(a, a->model.motion_id == title_motion_figure_forming);
}

void title_zombies_spawn_all() {
    for (const auto& position : title_zombie_positions) title_zombie_spawn(position);
}

void title_zombie_spawn(const f32 position[2]) {
    const f32 at[3] = { position[0], 0.0f, position[1] };
    actor* a = new_kind7(title_zombie_update, sizeof(actor), title_motion_zombie, at);
    if (!a) return;
    a->angle_y = u32(wqRand(0, 32767) % 32) * title_zombie_heading_step;
}

void title_zombie_update(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    g_current_actor = a;
    a->model.frame_counter += 1;
    a->angle_y = (a->angle_y + title_zombie_turn) & 0xFFFFu;
    draw_kind7(a, false);
}
