// The simple linked props' behaviours and the rules they share.
#include <cmath>
#include <iterator>

#include "actor_record.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "game_state.h"
#include "linked_props.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "model_vertex_walk.h"
#include "motion_bank.h"
#include "point_lights.h"
#include "prop_record.h"
#include "prop_services.h"
#include "render_states.h"
#include "scene_lights.h"
#include "stage_set_common.h"
#include "skip_prompt.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 flag_119 = 119;
constexpr u32 shutter_trigger = linked_shutter_trigger_flag, shutter_end = linked_shutter_end_flag;
constexpr u32 shutter_cue = 0x1816A9, tree_cue = 0x1116A9;
// A reference to the shared array keeps its length of 9 visible to std::size, which a pointer
// would lose.
constexpr const s32 (&shutter_frames_tree2)[9] = linked_shutter_frames_tree2;
constexpr s32 shutter_frames_tree3[] = { 32, 72, 92, 122, 142, 154 };
constexpr u32 slider_marked = 0x1;   // counters[3]: the model's parts were marked

bool ready(const prop_record* p) {
    const s32 m = p->anim.motion;
    return m >= 0 && u32(m) < motion_slot_count && g_motion_slots[m].state == 2;
}

// The frame stops two short of the count, so a motion of 120 frames holds at 118. If the trigger
// drops, the animation pauses where it is.
void advance_on_trigger(prop_record* p) {
    if (linked_trigger(p) == 1 && p->anim.frame < model_tree_frame_count(&p->anim) - 2) ++p->anim.frame;
}

// The matrix is changed in place, so the caller must have pushed one. The placement yaw comes
// first, which makes the model angles turn within the placed frame.
void place_yaw_angles(const prop_record* p) {
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->target_angle);
    matrix_rotate_z(p->angles[2]);
    matrix_rotate_y(p->angles[1]);
    matrix_rotate_x(p->angles[0]);
}

// Channels count from 1 with three angles each, so channel 2 starts at index 3. Missing keys or a
// channel below 1 leave the old angles standing.
void take_angles(prop_record* p, s32 channel) {
    const s16* k = model_tree_key_angles(&p->anim, p->anim.frame);
    if (!k || channel < 1) return;
    const s16* c = k + 3 * (channel - 1);
    for (u32 i = 0; i < 3; ++i) p->angles[i] = c[i];
}

// The frame must match exactly, not merely be passed. On true the current task has been ended and
// the caller has to return.
bool ends_on_camera() {
    if (g_camera_path_id == u32(linked_slider_end_path) && g_camera_path_frame == linked_slider_end_frame) {
        task_end_current();
        return true;
    }
    return false;
}

void mark_part(model_part_header* part, void*) {
    // The word that follows the part header: bit 0 on, bit 1 off. The walk calls only for a
    // part whose blocks lie inside the model; a part without a word has nothing to mark.
    if ((part->size & ~3u) < sizeof(u32)) return;
    // The word lies directly behind the header. The size test above drops the two low bits first,
    // so a size of 3 counts as 0 and the part is skipped.
    u32* word = reinterpret_cast<u32*>(part + 1);
    *word = (*word | 1u) & ~2u;
}

} // namespace

u8 linked_trigger(const prop_record* p) { return set_piece_flag(p->counters[0]); }

// A prop with a mesh ends through prop_end, one without through task_end_current, unless the
// caller asks for prop_end in both cases. On true the caller must return at once.
bool linked_end_flag_rule(prop_record* p, bool always_prop_end) {
    if (set_piece_flag(p->counters[1]) != 1) return false;
    if (always_prop_end || p->head.mesh_id != -1) prop_end(p);
    else task_end_current();
    return true;
}

// Flag 119 counts in stage 1 alone; elsewhere it has no effect on these props.
bool linked_flag_119_rule(prop_record* p) {
    if (g_stage != 1 || !g_event_flags[flag_119]) return false;
    prop_end(p);
    return true;
}

// Call this while the prop's matrix is still on top of the stack. The matrix is saved even for a
// prop without a mesh; only the body registration is skipped, unless always is set.
void linked_register(prop_record* p, bool always) {
    matrix_get(p->head.matrix);
    if (!always && p->head.mesh_id == -1) return;
    for (u32 c = 0; c < 3; ++c) p->head.hit_pos[c] = p->position[c];
    set_piece_register_body(p->head);
}

void linked_tree_shutter_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (set_piece_flag(shutter_end) == 1) {
        prop_end(p);
        return;
    }
    // The shutter listens to two fixed flags, not to the ones its counters would name.
    if (set_piece_flag(shutter_trigger) == 1 && p->anim.frame < model_tree_frame_count(&p->anim) - 2) ++p->anim.frame;
    const bool tree2 = p->anim.tree == 2;
    const s32* list = tree2 ? shutter_frames_tree2 : shutter_frames_tree3;
    const s32 n = tree2 ? s32(std::size(shutter_frames_tree2)) : s32(std::size(shutter_frames_tree3));
    s32& at = p->counters[2];
    // The index is brought back into range before it is used on a list whose length depends on the
    // tree.
    if (at < 0 || at >= n) at = 0;
    // Moving to the next entry at once keeps a frame that is held from repeating the cue. With
    // tree 3, frame 32 plays and the list then waits for 72; after 154 it starts over at 32.
    if (p->anim.frame == list[at]) {
        sound_play_cue(shutter_cue);
        at = (at + 1) % n;
    }
    // Frames and cues have already moved on by now, so a motion that is not ready delays only the
    // drawing and the body.
    if (!ready(p)) return;
    model_tree_draw_capture(&p->anim, s8(p->counters[3]), -1);
    for (u32 i = 0; i < 16; ++i) p->head.matrix[i] = p->anim.captured[i];
    take_angles(p, p->counters[3]);
    // Elements 12 to 14 hold the translation of the captured matrix, so the hit position follows
    // the moving part.
    for (u32 c = 0; c < 3; ++c) p->head.hit_pos[c] = p->anim.captured[12 + c];
    set_piece_register_body(p->head);
}

void linked_tree_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (linked_end_flag_rule(p, false)) return;
    advance_on_trigger(p);
    const s32 f = p->anim.frame;
    if (f == 65 || f == 88 || f == 100 || f == 110) sound_play_cue(tree_cue);
    if (!ready(p) || !matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    model_tree_draw_capture(&p->anim, 1, p->model);
    matrix_pop(1);
    for (u32 i = 0; i < 16; ++i) p->head.matrix[i] = p->anim.captured[i];
    take_angles(p, 1);
    // Here the matrix comes from the captured channel, but the hit position stays at the prop's
    // fixed place.
    for (u32 c = 0; c < 3; ++c) p->head.hit_pos[c] = p->position[c];
    if (p->head.mesh_id != -1) set_piece_register_body(p->head);
}

void linked_tree_scaled_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (linked_end_flag_rule(p, false) || linked_flag_119_rule(p)) return;
    advance_on_trigger(p);
    if (!ready(p) || !matrix_push(nullptr)) return;
    place_yaw_angles(p);
    matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
    model_tree_draw_override(&p->anim, p->model);
    linked_register(p, false);
    matrix_pop(1);
}

void linked_barrier_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (set_piece_flag(p->counters[1]) == 1) {
        task_end_current();
        return;
    }
    // The height is tested before the step, so the last one may overshoot: from 0 it takes 13 runs
    // and ends near 10.4.
    if (linked_trigger(p) == 1 && p->position[1] < 10.0f) p->position[1] += 0.8f;
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    model_draw(u32(u16(p->model)));
    matrix_pop(1);
}

void linked_lift_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (set_piece_flag(p->counters[1]) == 1) {
        task_end_current();
        return;
    }
    const bool shaker = p->model == 2703;
    p->base[0] = p->base[2] = 0.0f;
    if (shaker && linked_trigger(p) == 0) {
        // The shake fades by 5 percent a run and starts again at full strength below 0.001, after
        // about 135 runs. At full strength it reaches 2 units along x and 0.5 along z.
        if (p->amplitude < 0.001f) p->amplitude = 1.0f;
        p->base[0] = f32(wqRand(0, 32767) % 401 - 200) / 100.0f * p->amplitude;
        p->base[2] = f32(wqRand(0, 32767) % 101 - 50) / 100.0f * p->amplitude;
        p->amplitude *= 0.95f;
    }
    if (linked_trigger(p) == 1) {
        // The state keeps the starting speed from being set again, so the lift goes on
        // accelerating. Its first step is 0.6 for model 2703 and 0.51 for the others.
        if (p->state == 0) {
            p->scale2 = 0.5f;
            p->state = 1;
        }
        if (shaker && p->position[1] < 20.0f) {
            p->scale2 += 0.1f;
            p->position[1] += p->scale2;
        } else if (!shaker && p->position[1] < 35.0f) {
            p->scale2 += 0.01f;
            p->position[1] += p->scale2;
        }
    }
    if (!matrix_push(nullptr)) return;
    // The shake is added only to the drawn matrix; the stored position stays put, so the offsets
    // cannot build up.
    matrix_translate(p->position[0] + p->base[0], p->position[1], p->position[2] + p->base[2]);
    matrix_rotate_y(p->target_angle);
    model_draw(u32(u16(p->model)));
    linked_register(p, false);
    matrix_pop(1);
}

void linked_slider_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (linked_end_flag_rule(p, false) || ends_on_camera()) return;
    if (linked_trigger(p) == 1) {
        // amplitude holds the distance travelled. The step that would reach the limit is not
        // taken: at speed 2 with a limit of 10, the slider moves four times and stops at 8.
        p->amplitude += std::sqrt(p->velocity[0] * p->velocity[0] + p->velocity[2] * p->velocity[2]);
        if (std::fabs(p->amplitude) < p->base[1]) {
            p->position[0] += p->velocity[0];
            p->position[2] += p->velocity[2];
        }
    }
    // Marking waits until the model is loaded and is then done once for this prop, remembered in
    // counters[3].
    if (!(p->counters[3] & slider_marked) && model_slot_loaded(u32(u16(p->model)))) {
        // Through the bounded walk: a damaged part size ends the walk, never the read.
        model_vertex_walk_loaded(u32(u16(p->model)), { mark_part, nullptr, nullptr });
        p->counters[3] |= slider_marked;
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->target_angle);
    model_draw(u32(u16(p->model)));
    matrix_get(p->head.matrix);
    // Model 6513 carries a second, flattened model. The inner push keeps its offset and scale out
    // of the slider's own matrix.
    if (p->model == 6513 && matrix_push(nullptr)) {
        matrix_translate(18.87f, 27.5f, -0.412f);
        matrix_scale(0.00889f, 1.0f, 0.66f);
        render_set_tint(0.0f, 0.01f, 0.01f);
        model_draw(6149);
        light_apply_scene_light0();
        matrix_pop(1);
    }
    matrix_pop(1);
    if (p->head.mesh_id != -1) {
        for (u32 c = 0; c < 3; ++c) p->head.hit_pos[c] = p->position[c];
        set_piece_register_body(p->head);
    }
}

void linked_riser_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (linked_end_flag_rule(p, false) || ends_on_camera()) return;
    // One unit a run up to the height set at creation, which a fractional distance can overshoot
    // by less than one unit.
    if (linked_trigger(p) == 1 && p->position[1] < p->floor) p->position[1] += 1.0f;
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->target_angle);
    model_draw(u32(u16(p->model)));
    linked_register(p, false);
    matrix_pop(1);
}

void linked_static_run(task_header* task) {
    prop_record* p = prop_of(task);
    const u32 m = g_game_mode;
    // Model 4371 disappears in these two areas of stage 2 once the skip prompt has been used, and
    // only in the listed game modes.
    if ((m == 0 || m == 1 || m == 5 || m == 6 || m == 11) && g_stage == 2 && (g_area == 11 || g_area == 13) && p->model == 4371 &&
        g_skip_prompt_used) {
        task_end_current();
        return;
    }
    prop_check_section_limit(p);
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_z(p->angles[2]);
    matrix_rotate_y(p->angles[1]);
    matrix_rotate_x(p->angles[0]);
    matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
    // Mode 3 takes the plain draw even when the point lights are on.
    if (m == 3 || g_point_lights_on != 1) model_draw(u32(u16(p->model)));
    else model_draw_alt_lights(u32(u16(p->model)));
    matrix_pop(1);
}

void linked_solid_run(task_header* task) {
    prop_record* p = prop_of(task);
    // A negative end flag means there is none, so the test comes before the lookup.
    if ((p->counters[1] >= 0 && set_piece_flag(p->counters[1]) == 1)) {
        prop_end(p);
        return;
    }
    if (linked_flag_119_rule(p)) return;
    // This is written again in each run, so flag 21 stays up in that area for as long as the prop
    // lives.
    if (g_stage == 2 && g_area == 2) g_event_flags[21] = 1;
    if (!matrix_push(nullptr)) return;
    place_yaw_angles(p);
    matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
    if (g_point_lights_on == 1 && g_camera_path_id != 86) model_draw_alt_lights(u32(u16(p->model)));
    else model_draw(u32(u16(p->model)));
    // Registration is forced because a solid prop without a mesh still has the radius its
    // constructor gave it.
    linked_register(p, true);
    matrix_pop(1);
}
