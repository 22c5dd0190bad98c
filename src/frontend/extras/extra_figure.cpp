#include "extra_figure.h"

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "framework_services.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "versus_figure_content.h"

namespace {

// Where the board's figure stands in camera space and how it is turned (z, then y) to face the
// player. The host is a whole figure a third larger than the board was laid out for: drawn at
// seven tenths it stands in the board's lower left corner, clear of the marks and the caption.
constexpr f32 place[3] = { -10.0f, -22.0f, -27.0f };
constexpr s32 turn_z = 0xFD80, turn_y = 0x8E88;
constexpr f32 scale = 0.7f;
constexpr s32 follow_blend = 2;

} // namespace

void extra_figure_setup(actor* a) {
    if (!a) return;
    actor* const current = g_current_actor;
    g_current_actor = a;
    a->target_index = -1;
    a->focus_index = 255;
    a->model.model_type = extra_figure_kind;
    a->model.motion_id = extra_figure_motion_intro;
    model_init(a->model, a->pos, a->parts);
    target_slot_remove(a);   // model_init gave it a word-target entry the board has no use for
    a->draw_flags &= ~0x2u;
    a->model.rotation_order = 1;
    a->parts[extra_figure_face_part].part_model = versus_host_calm_face;
    g_current_actor = current;
}

void extra_figure_update(actor* a) {
    if (!a) return;
    actor_draw_camera_scaled(a, place, turn_z, turn_y, scale);
    const s32 motion = a->model.motion_id;
    const s32 next = motion == extra_figure_motion_intro ? extra_figure_motion_idle
                     : motion == extra_figure_motion_point ? extra_figure_motion_point_back
                                                           : -1;
    if (next >= 0 && a->model.motion_frame >= motion_frame_count(motion) - 1) motion_play(a->model, next, 0, follow_blend);
}

void extra_figure_release(actor* a) {
    if (a) model_free_channels(*a);
}
