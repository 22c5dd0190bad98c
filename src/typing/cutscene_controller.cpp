// The cut-scene controller.
#include "cutscene_controller.h"

#include <cstring>
#include <iterator>

#include "camera_paths.h"
#include "camera_slots.h"
#include "cutscene_card_content.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sprites.h"
#include "stage_banner.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

constexpr u32 vs_boss_mode = 4;
// The frame counter restarts at 1 when the cards are set up, so the flip covers frames 1 to 79 and
// frame 80 is already the fold's first.
constexpr s32 flip_frames = 80;          // the flip ends and the fold starts
constexpr s32 fade_frames = 60;          // the pictures' fade-in from frame 80
constexpr s32 lead_turn = 768;           // angle16 a frame: the first card
constexpr s32 card_turn = 512;           //   and the others
constexpr s32 half_turn = -32768;
// Must stay a whole multiple of both turn speeds, because flip_cards tests for it with ==: 22
// steps of 768 and 33 steps of 512 both make 16896. Change a speed alone and that card may step
// over the angle and never change its depth.
constexpr s32 edge_on = -16896;          // the angle at which a card is seen edge-on
constexpr f32 card_scale = 0.03f;
constexpr f32 centre_scale = 0.06f;
constexpr f32 centre_growth = 0.001f;
constexpr f32 fold_step = 0.005f;
constexpr f32 centre_glide = 29.999998f; // frames of the centre's glide to its goal
constexpr u32 banner_pictures[] = { 3348, 3441, 4105, 4096, 3934, 3441 };

cutscene_work& work_of(task_header* task) { return *static_cast<cutscene_work*>(task->attached_block); }

// When the path gives no camera for this frame, slot 0 is left as it was, so the view holds still
// instead of jumping.
void follow_path(const cutscene_block& b, s32 frame) {
    f32 eye[3], look_at[3], spare = 0.0f;
    s32 roll = 0;
    if (!path_eval_camera(u32(u16(b.camera_path)), f32(frame), eye, look_at, &roll, &spare)) return;
    camera_slot& s0 = g_camera_slots[0];
    std::memcpy(s0.pose.eye, eye, sizeof eye);
    std::memcpy(s0.look_at, look_at, sizeof look_at);
    camera_look_at(&s0.pose, s0.look_at, roll);
}

void draw_cards(const cutscene_work& w) {
    for (u32 k = 0; k < cutscene_card_count; ++k) {
        const cutscene_card& c = w.cards[k];
        matrix_push(nullptr);
        // The identity drops whatever matrix was current, so a card's x, y and z count in view
        // space and the row stays in front of the camera while the path moves it.
        matrix_identity();
        matrix_translate(c.x, c.y, c.z);
        matrix_rotate_y(c.angle);
        matrix_scale(c.scale, c.scale, c.scale);
        model_draw(u32(w.models[k]));
        matrix_pop(1);
    }
}

void draw_pictures(const cutscene_block& b, s32 frame) {
    // Frame 80 gives 0, frame 110 gives 0.5 and frame 140 gives 1; later frames are held at 1.
    // Called before frame 80 this would go negative, so the caller checks the frame first.
    f32 alpha = f32(frame - flip_frames) / fade_frames;
    if (alpha > 1.0f) alpha = 1.0f;
    for (const cutscene_sprite& s : b.sprites) {
        sprite_params p{};
        p.picture = s32(s.picture);
        p.x = s.x;
        p.y = s.y;
        p.depth = s.depth;
        p.scale_x = p.scale_y = 1.0f;
        p.u1 = p.v1 = 1.0f;
        p.colour = 0;
        p.alpha = alpha;
        p.blend = -1;
        p.flags = 0;
        sprite_draw_params(p);
    }
}

void set_up_cards(const cutscene_block& b, cutscene_work& w) {
    camera_slot& s0 = g_camera_slots[0];
    // The camera has to be saved before follow_path first writes to slot 0; finish puts these
    // values back.
    std::memcpy(w.saved_eye, s0.pose.eye, sizeof w.saved_eye);
    std::memcpy(w.saved_target, s0.look_at, sizeof w.saved_target);
    g_camera_override = 1;
    // The counter also ran during the wait for the event flag, so it starts afresh here for the
    // flip's timing and the camera path.
    w.frame = 1;
    for (u32 k = 0; k < cutscene_card_count; ++k) {
        // Each card lies 0.01 behind the one before, from b.z for card 0 to b.z - 0.07 for card 7,
        // so no two share a depth at the start.
        w.cards[k] = { b.x, b.y, b.z - 0.01f * f32(k), 0, card_scale };
        w.models[k] = s32(cutscene_card_model);
    }
    w.models[0] = s32(cutscene_card_lead_model);
    w.models[cutscene_centre_card] = b.centre_model;
}

// The first six cards turn one after another, five frames apart; as each passes edge-on it
// drops behind the cards still to come, so the row reads as pages being turned.
void flip_cards(const cutscene_block& b, cutscene_work& w) {
    for (u32 k = 0; k < 6; ++k) {
        if (w.frame < 15 + 5 * s32(k)) continue;
        cutscene_card& c = w.cards[k];
        c.angle -= k == 0 ? lead_turn : card_turn;
        // Card 0 needs this: its 43rd step would reach -33024, past the half turn.
        if (c.angle < half_turn) c.angle = half_turn;
        // Card 0 goes to b.z - 0.08 on frame 36 and card 5 to b.z - 0.03 on frame 72, so the
        // turned cards stack in reverse order, the latest nearest the viewer.
        if (c.angle == edge_on) c.z = b.z - f32(8 - s32(k)) * 0.01f;
    }
}

// The other cards shrink from 0.03 to nothing in about six frames, while the centre card takes
// about thirty to double its size and reach its goal.
void fold_cards(const cutscene_block& b, cutscene_work& w) {
    for (u32 k = 0; k < cutscene_card_count; ++k) {
        cutscene_card& c = w.cards[k];
        if (k != cutscene_centre_card) {
            c.scale -= fold_step;
            if (c.scale < 0.0f) c.scale = 0.0f;
            continue;
        }
        if (c.scale >= centre_scale) continue;
        // The last step lands exactly: growth in steps of 0.001 need not sum to 0.06.
        if (c.scale + centre_growth >= centre_scale) {
            c.scale = centre_scale;
            c.x = b.goal_x;
            c.y = b.goal_y;
            continue;
        }
        c.scale += centre_growth;
        // The step is taken from the starting place b.x, not from c.x, so the glide keeps an even
        // speed.
        c.x += (b.goal_x - b.x) / centre_glide;
        c.y += (b.goal_y - b.y) / centre_glide;
    }
}

void restore_lights() {
    light_restore_scene_tint();
    render_set_lights_off(0);
}

void finish(task_header* task, cutscene_work& w) {
    g_stage_phase = 1;
    g_camera_override = 0;
    camera_slot& s0 = g_camera_slots[0];
    std::memcpy(s0.pose.eye, w.saved_eye, sizeof w.saved_eye);
    std::memcpy(s0.look_at, w.saved_target, sizeof w.saved_target);
    model_release(cutscene_card_lead_model);
    model_release(cutscene_card_model);
    restore_lights();
    // Detached before it is freed, so the task never points at a released block. The saved camera
    // must be copied out of w before this.
    task->attached_block = nullptr;
    task_free_block(&w);
    task_end_current();
}

} // namespace

u32 hud_cutscene_banner_picture(u32 stage) {
    // Only stages 1 to 4 get a picture, for example 4105 for stage 2. Stages 0 and 5 are refused
    // although the table has entries for them.
    if (stage == 0 || stage == 5 || stage >= std::size(banner_pictures)) return 0;
    return banner_pictures[stage];
}

cutscene_work* hud_cutscene_work(task_header* task) {
    return task ? static_cast<cutscene_work*>(task->attached_block) : nullptr;
}

task_header* hud_cutscene_start(const cutscene_block* block) {
    if (!block) return nullptr;
    void* work = task_alloc(sizeof(cutscene_work));
    if (!work) return nullptr;
    task_header* task = task_create(hud_cutscene_run, sizeof(cutscene_task));
    if (!task) {
        task_free_block(work);
        return nullptr;
    }
    // Zeroed work also sets the state to cutscene_state_request, where the controller begins.
    std::memset(work, 0, sizeof(cutscene_work));
    task_attach_block(task, work);
    reinterpret_cast<cutscene_task*>(task)->block = block;
    return task;
}

// Runs one frame of the show. A state that is done falls through to the next in the same call, so
// no frame passes without cards between the flip and the fold. Lights and tint are changed on
// entry and restored before returning, so the change covers only this task's own drawing.
void hud_cutscene_run(task_header* task) {
    const cutscene_block& b = *reinterpret_cast<cutscene_task*>(task)->block;
    cutscene_work& w = work_of(task);
    render_set_lights_off(1);
    render_set_tint(1.0f, 1.0f, 1.0f);
    bool cards_shown = false;
    switch (w.state) {
    case cutscene_state_request:
        res_request_model(cutscene_card_lead_model);
        res_request_model(cutscene_card_model);
        w.state = cutscene_state_wait;
        [[fallthrough]];
    case cutscene_state_wait:
        // A flag index outside the 256 flags can never be raised: the show starts at once
        // rather than wait for ever.
        if (b.wait_flag < 0 || b.wait_flag > 255) {
            wqTrace("cut-scene wait flag %d outside the event flags\n", b.wait_flag);
        } else if (g_event_flags[b.wait_flag] != 1) {
            break;
        }
        w.state = cutscene_state_cards;
        [[fallthrough]];
    case cutscene_state_cards:
        set_up_cards(b, w);
        w.state = cutscene_state_flip;
        [[fallthrough]];
    case cutscene_state_flip:
        if (w.frame != flip_frames) {
            follow_path(b, w.frame);
            flip_cards(b, w);
            draw_cards(w);
            cards_shown = true;
            break;
        }
        w.state = cutscene_state_fold;
        [[fallthrough]];
    case cutscene_state_fold:
        follow_path(b, w.frame);
        fold_cards(b, w);
        draw_cards(w);
        cards_shown = true;
        // An end frame before the fold began would never be met: the fold ends on its first frame.
        if (w.frame >= b.end_frame) {
            // Called once, on the fold's last frame, ahead of the first title step on the next.
            hud_stage_fade_prepare();
            w.state = cutscene_state_banner;
        }
        break;
    case cutscene_state_banner: {
        const u32 picture = hud_cutscene_banner_picture(g_stage);
        // The task stays in this state until the title step returns nonzero. With no picture for
        // the stage, or in mode 4, it finishes at once.
        if (picture && g_game_mode != vs_boss_mode && !hud_stage_title_step(picture, nullptr)) break;
        finish(task, w);
        break;
    }
    default:
        restore_lights();
        task_end_current();
    }
    if (cards_shown && w.frame >= flip_frames) draw_pictures(b, w.frame);
    restore_lights();
    ++w.frame;
}
