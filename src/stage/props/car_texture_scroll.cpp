// The players' car's scrolling textures (prop kind 3 once its preparation has handed over): the
// road and scenery seen on the car's glass, wheels and mode-7 glass move with the car. Outside
// stage 14 the rates follow how the car turns against the camera along paths 287 and 288, and
// once the car stands, how its steering along path 289 changes.
#include <cstring>

#include "camera_paths.h"
#include "camera_slots.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_data.h"
#include "model_vertex_walk.h"
#include "scenery_props.h"
#include "skip_prompt.h"
#include "stage_set_common.h"
#include "surface_effects.h"
#include "wq_math.h"

namespace {

constexpr s32 end_flag = 224;
constexpr u32 skip_path_id = 49, first_path_id = 48;
constexpr s32 second_phase_frame = 350, steer_frames = 50, steer_lead = 100;
constexpr u32 steer_path = 289;

struct scroll_edit { u32 slot; f32 du; f32 dv; };
// Adds to the coordinates the vertex already holds, so shifts build up from frame to frame and a
// du of zero leaves u where it is.
void scroll_vertex(model_vertex* v, void* context) {
    const scroll_edit& e = *static_cast<const scroll_edit*>(context);
    v->u += e.du;
    v->v = surface_marked(v->v + e.dv);
}

// Negates through unsigned, so the lowest s32 wraps to itself instead of overflowing.
s32 abs32(s32 v) { return v < 0 ? s32(0u - u32(v)) : v; }

} // namespace

void car_texture_scroll_run(task_header* task) {
    car_scroll_work& s = task_work<uv_prep_work>(task)->scroll;
    if (set_piece_flag(end_flag) == 1 || (g_camera_path_id == skip_path_id && g_skip_prompt_used)) {
        task_end_current();
        return;
    }
    const camera_slot& current = g_camera_slots[g_camera_index % camera_slot_count];
    const camera_slot& slot0 = g_camera_slots[0];
    f32 dx = 0.0f, dy = 0.0f, dz = 0.0f;
    if (g_stage == uv_prep_stage) {
        // In this stage the rates are the eye's travel since the last run times 0.0032: 10 units
        // give 0.032.
        dx = (current.pose.eye[0] - s.previous_eye[0]) * 0.016f * 0.2f;
        dy = (current.pose.eye[1] - s.previous_eye[1]) * 0.016f * 0.2f;
        dz = (current.pose.eye[2] - s.previous_eye[2]) * 0.016f * 0.2f;
    } else if (!s.second_phase && !(g_camera_path_id == skip_path_id && g_camera_path_frame >= second_phase_frame)) {
        path_sample at{};
        path_eval(g_camera_path_id == first_path_id ? 287 : 288, f32(g_camera_path_frame), &at);
        s32 d = abs32(s32(u32(at.angle_y) - u32(current.pose.angle[1])));
        // Folds the difference about a quarter turn, so 20000 becomes 12768; a full quarter,
        // 16384, gives dx = dz = 0.369.
        if (d > 16384) d = 32768 - d;
        dx = dz = f32(d) * 2.25e-05f;
        dy = (slot0.pose.eye[1] - s.reference[1]) * 0.006f;
        s.reference[0] = at.x;
        s.reference[1] = slot0.pose.eye[1];
        s.reference[2] = at.z;
    } else {
        // Latched: nothing here clears it, so the branch above is not taken again even if the
        // camera path changes.
        s.second_phase = 1;
        // Only path frames below 50 steer, reading path 289 up to frame 149; after them dx, dy and
        // dz stay zero.
        if (g_camera_path_frame < steer_frames) {
            path_sample at{};
            path_eval(steer_path, f32(g_camera_path_frame + steer_lead), &at);
            const s32 a = at.angle_y - 16384;
            const f32 change = f32(abs32(s32(u32(a) - u32(s.previous_angle)))) * 0.001f;
            // The first change only becomes the base and moves nothing; later ones count from it,
            // so a base of 0.2 and a change of 0.5 give 0.3.
            if (!s.first_time) {
                s.first_time = 1;
                s.base_rate[0] = s.base_rate[1] = change;
            } else {
                dx = change - s.base_rate[0];
                dz = change - s.base_rate[1];
            }
            s.previous_angle = a;
        }
    }
    const f32 wheel = wqSqrt(dx * dx + dz * dz) * 0.016f;
    // Slot 2 runs against slot 1, and only with more than one player; slot 3 ignores the rates and
    // takes the z travel from the eye saved last run to slot 0's eye.
    const f32 du[4] = { 0.0f, wheel, g_player_count > 1 ? -wheel : 0.0f, (s.previous_eye[2] - slot0.pose.eye[2]) * 0.016f };
    for (u32 i = 0; i < 4; ++i) {
        scroll_edit e{ i, du[i], i < 3 ? dy : 0.0f };
        model_vertex_walk_loaded(car_scroll_models[i], { nullptr, scroll_vertex, &e });
    }
    // Saved last, since the code above still needs the eye of the run before.
    std::memcpy(s.previous_eye, current.pose.eye, sizeof s.previous_eye);
}
