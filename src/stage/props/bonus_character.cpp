// The bonus character (prop kind 68): a figure that plays its hit motion when shot, gives its
// shooter 400 points, shows a score popup in the shooter's colour and fades away.
//
// Fields beyond prop_figures.h's: class_bytes[0] (section changes seen), timer and timer2 (the
// two light angles), state (0 idle, 1 hit, 2 hit motion ended), path_value (the popup's first
// model), part_timer (the popup counter, which the fading draw hook reads).
#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "prop_figures.h"
#include "prop_services.h"
#include "render_lights.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "typing_score.h"
#include "wq_math.h"

namespace {

constexpr s32 hit_motion = 355;
constexpr u32 hit_cue = 0x3B17A9;
constexpr s32 bonus_points = 400;
constexpr s32 popup_player0 = 4571, popup_player1 = 4621;
constexpr s32 popup_frames = 50;
constexpr s32 light_turn_1 = 768, light_turn_2 = -384;
constexpr u32 vanish_stage = 0, vanish_area = 14;

// The section rule of the prop record, kept in the actor's bytes.
bool section_passed(actor& a) {
    const u8 now = u8(g_script_section);
    if (a.class_byte == now) return false;
    const u8 seen = a.class_bytes[0];
    const s32 changes = seen == 0xFF ? 0 : s32(seen) + 1;
    if (changes > a.hp) return true;
    a.class_bytes[0] = u8(changes < 0xFE ? changes : 0xFE);
    a.class_byte = now;
    return false;
}

// Game mode 3 holds the figure still and unlit except while flag 0xF1 is up and 0xF2 down.
bool animates() { return g_game_mode != 3 || (g_event_flags[0xF1] && !g_event_flags[0xF2]); }

u32 shooter_of(u32 flags) {
    if (!(flags & actor_hit_player0)) return 1;
    if (!(flags & actor_hit_player1)) return 0;
    return u32(wqRand(0, 32767)) % 2;
}

} // namespace

void bonus_character_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (section_passed(*a) || (g_stage == vanish_stage && g_area == vanish_area)) {
        actor_kill(a);
        return;
    }
    g_current_actor = a;
    a->timer += light_turn_1;
    a->timer2 += light_turn_2;
    const bool lit = animates();
    if (lit) {
        f32 direction[3] = { 0.0f, 0.0f, -1.0f };
        light_compute_direction(a->timer, a->timer2, direction, nullptr);
        light_set_slot_direction(0, direction);
    }
    model_update_draw(a->model, a->pos, a->parts);
    if (lit) light_apply_scene_light0();
    if ((a->flags & actor_hit_this_frame) && a->state == 0) {
        prop_count_shot(a->flags, 0);
        motion_play(a->model, hit_motion, 0, 4);
        a->state = 1;
        sound_play_cue(hit_cue);
        const u32 shooter = shooter_of(a->flags);
        score_add(shooter, bonus_points, 0);
        a->path_value = shooter == 0 ? popup_player0 : popup_player1;
    }
    if (a->state == 1 && a->model.motion_finished) a->state = 2;
    if (a->state < 2 && lit) ++a->model.motion_frame;
    if (a->state > 0 && a->part_timer < popup_frames) {
        if (matrix_push(nullptr)) {
            matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
            matrix_rotate_y(s32(a->angle_y));
            model_draw(u32(a->path_value + a->part_timer));
            matrix_pop(1);
        }
        if (++a->part_timer > popup_frames - 1) {
            actor_kill(a);
            return;
        }
    }
    for (u32 c = 0; c < 3; ++c) a->hit_pos[c] = a->ground_pos[c];
    a->hit_pos[1] -= 0.25f;
    const f32* v = camera_displayed_view();
    const f32* p = a->hit_pos;
    for (u32 c = 0; c < 3; ++c) a->view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    collide_register_body(a);
    for (u32 c = 0; c < 3; ++c) a->prev_view_pos[c] = a->view_pos[c];
}
