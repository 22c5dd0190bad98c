// Scripted humans on screen: the body with its stage prop, the part hook (the head toward the
// camera, talking and blinking faces, held props), and the replacement updates that some
// scripts hand over to.
#include <cstring>
#include <initializer_list>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "figure_hands.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "scene_human.h"
#include "scene_lights.h"
#include "scripted_human.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_math.h"
#include "zombie_bits.h"

namespace {

// Speed taken off per frame by the falling updates.
constexpr f32 gravity = 0.027222222f;

// Draws one model under a matrix of its own and restores the previous one. If the push fails
// nothing is drawn and nothing is popped, so the stack stays even.
void draw_at(u32 model, f32 x, f32 y, f32 z, s32 pitch, s32 yaw, s32 roll, f32 scale) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(x, y, z);
    matrix_rotate_z(roll);
    matrix_rotate_y(yaw);
    matrix_rotate_x(pitch);
    if (scale != 1.0f) matrix_scale(scale, scale, scale);
    model_draw(model);
    matrix_pop(1);
}

// Inside a bone's matrix: a model at a local offset and turn.
void draw_local(u32 model, f32 x, f32 y, f32 z, s32 pitch, s32 yaw, s32 roll, f32 scale) { draw_at(model, x, y, z, pitch, yaw, roll, scale); }

// The prop number comes from the type data. Props 1 and 2 stand at fixed places, 3 follows the
// person's path, and 4 shows only on camera path 163.
void draw_prop(const actor* a, const human_script_block& b) {
    switch (b.data.prop) {
    case 1: draw_at(6924, -1367.0f, -17.0f, -1845.3f, 0, 0x8000, 0, 1.0f); break;
    case 2: draw_at(6924, 214.0f, -17.0f, -2172.0f, 0, 0xaaaa, 0, 1.0f); break;
    case 3: {
        path_sample s{};
        path_eval(u32(b.path_id), f32(g_camera_path_frame), &s);
        draw_at(6924, s.x, s.y, s.z, s.angle_x, s.angle_y, s.angle_z, 1.0f);
        if (!matrix_push(nullptr)) break;
        // The wake keeps a fixed height and takes only the yaw, so it stays level when the path
        // pitches or rolls.
        matrix_translate(s.x, -25.0f, s.z);
        matrix_rotate_y(s.angle_y);
        // Steps through 22 models, 639 to 660, one per frame: frame count 45 gives 640.
        const u32 wake = 639 + g_frame_count % 22;
        draw_local(wake, 1.7f, 0.0f, 20.0f, 0, 0, 0, 1.0f);
        matrix_scale(-1.0f, 1.0f, 1.0f);   // the second copy mirrored in x
        // In the mirrored frame an x of -1.7 lands on +1.7 again, so the two copies share a centre
        // and are mirror images about it.
        draw_local(wake, 1.7f - 3.4f, 0.0f, 20.0f, 0, 0, 0, 1.0f);
        matrix_pop(1);
        break;
    }
    case 4:
        if (g_camera_path_id == 163) draw_at(4420, -636.0f, 43.35f, -952.0f, 0xc000, 0, 0, 1.0f);
        break;
    default: break;
    }
    (void)a;
}

// The head's model this frame by the face mode.
u32 head_model(actor* a, human_script_block& b, u32 fallback, f32* scale) {
    const s16 type = a->model.model_type;
    *scale = 1.0f;
    // Talking uses the person's own counter, one table entry per head drawn. Type 57 with
    // lip_count 6 shows 5456 + 6 = 5462, while type 54 at the same count shows 5434 + 1. A type
    // without a row keeps its own head.
    if (b.face_mode == 2) {
        static const struct { s16 type; u32 base; } bases[] = {
            { 54, 5434 }, { 57, 5456 }, { 58, 5472 }, { 59, 5495 }, { 60, 5502 }, { 61, 3434 }, { 62, 3191 }, { 63, 4838 },
        };
        for (const auto& row : bases) {
            if (row.type != type) continue;
            const u32 k = u32(b.lip_count) % human_lip_frames;
            ++b.lip_count;
            if (type == 63) *scale = 0.9f;
            return row.base + u32(type == 54 ? human_lip_table_54[k] : human_lip_table[k]);
        }
        return fallback;
    }
    if (b.face_mode == 1) {
        // The blink fills the first 13 frames of every 150 and runs on the shared frame count, so
        // people in this mode blink together. On frame 6 type 58 shows 5480 + 6 = 5486.
        const u32 k = g_frame_count % 150;
        if (k < human_lip_frames) {
            if (type == 57) return 5464 + u32(human_lip_table[k]);
            if (type == 58) return 5480 + u32(human_lip_table[k]);
            if (type == 59) return 5488 + u32(human_lip_table[k]);
        }
    }
    return fallback;
}

// Shown for three frames with alpha 1, 0.7 and 0.4; the falling drop is spawned once, on the first
// of them. Callers keep frame within start to start + 2.
void drip(s32 frame, s32 start) {
    model_draw_alpha(3687, 1.0f - f32(frame - start) * 0.3f);
    if (frame == start) human_drop_spawn();
}

void end_below(actor* a, bool ended) {
    if (ended) human_script_end(a);
}

} // namespace

void human_script_draw(actor* a) {
    human_script_block* b = human_script_block_of(a);
    // This stage flag hides the body only; the prop is still drawn and the motion still advances.
    if (!(g_stage_flags & 0x20)) {
        light_apply_scene_light1();
        model_update_draw(a->model, a->pos, a->parts);
        light_apply_scene_light0();
    }
    if (!b) return;
    draw_prop(a, *b);
    // Advanced after drawing, so a frame set by a command is shown before it moves on. While
    // frozen is set the pose holds.
    if (!b->frozen) ++a->model.frame_counter;
}

// Draws one bone's model and whatever goes with it, inside the matrix of that bone. The person
// comes from g_current_actor, so each update sets that before it draws.
void human_script_part_draw_hook(const bone_tree_node* node) {
    actor* a = g_current_actor;
    human_script_block* b = human_script_block_of(a);
    // Without a person, a block or a valid bone number the part gets the plain drawing, and the
    // arrays below are not indexed.
    if (!node || !b || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) {
        model_draw_bone_default(node);
        return;
    }
    const s32 part = node->bone_id;
    const s16 type = a->model.model_type;
    const s32 motion = a->model.motion_id;
    const s32 frame = a->model.frame_counter;
    const u32 own = g_model_bones[part].part_model;
    if (!matrix_push(nullptr)) return;
    if (part == 2) {
        // The turn changes the current matrix, so it has to come after the push and before the
        // head is drawn.
        if (b->head_tracking) human_script_head_turn(a);
        if (g_stage_mode_flags & 0x2) matrix_scale(2.0f, 2.0f, 2.0f);
        f32 scale = 1.0f;
        const u32 m = head_model(a, *b, own, &scale);
        if (scale != 1.0f) matrix_scale(scale, scale, scale);
        // Model 0 and numbers past the last model draw nothing.
        if (m != 0 && m <= model_id_last) model_draw(m);
    } else if (own != 0 && own <= model_id_last) {
        model_draw(own);
    }
    if ((type == 59 || type == 60) && (motion == 854 || motion == 894) && part == 5 && frame >= 1 && frame <= 3) drip(frame, 1);
    if (type == 62 && motion == 367 && part == 8 && frame >= 0 && frame <= 107)
        draw_local(2084, -0.3f, -1.4f, 0.6f, 0x1000, 0x4800, 0, 0.15f);
    if (type == 63 && part == 1) model_draw(4816);
    const s32 id = b->character_id;
    if (id == 33 || id == 52 || (id >= 57 && id <= 64)) {
        const figure_hand hand = figure_right_hand(type);
        if (motion == 851 && part == hand.bone && frame > 47) draw_local(2084, 0.9f, -1.4f - hand.drop, 0.6f, 0, 0x1000, 0x8000, 0.15f);
        if (motion == 885 && part == 8) {
            if (frame < 50) {
                // Thrown up from the character toward the hand, placed in view space.
                matrix_pop(1);
                if (!matrix_push(nullptr)) return;
                // k runs from 50 down to 1. At frame 0 the object is at height 15.394 and depth
                // -14.169, at frame 49 at 14.060 and -4.369, and from frame 50 it is drawn in the
                // bone's matrix.
                const f32 k = f32(50 - frame);
                matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
                matrix_rotate_y(s32(a->angle_y));
                draw_local(4436, -2.01f, 14.033f + k * 0.027222222f, -4.169f - k * 0.2f, 0x8b93, 0xf760, 0x61b0, 0.1f);
            } else {
                draw_local(4436, 0.0f, -0.8f, 0.1f, 0x7000, 0, 0, 0.1f);
            }
        }
        // Three drips in one motion, each lasting three frames; the ranges do not overlap.
        if (motion == 902 && part == 5)
            for (s32 start : { 38, 64, 88 })
                if (frame >= start && frame <= start + 2) drip(frame, start);
    }
    matrix_pop(1);
}

// Moves the head a little toward the camera each frame and puts the result in the current matrix.
// It is called from the part hook for bone 2, when that bone's matrix is current.
void human_script_head_turn(actor* a) {
    human_script_block& b = *human_script_block_of(a);
    f32 head[3];
    zombie_view_to_world(&a->parts[2].bone_matrix[12], head);
    s32 pitch = 0, yaw = 0;
    // Aims 15 units above the view position. The yaw is then set back half a turn, and
    // human_script_head_reset does the same, so the stored angles agree.
    math_vector_to_angles_yx(g_view_pos[0] - head[0], g_view_pos[1] + 15.0f - head[1], g_view_pos[2] - head[2], &pitch, &yaw);
    yaw -= 0x8000;
    const s32 next_pitch = math_angle_step_toward(b.head_pitch, pitch, 192);
    // A step that would take the pitch more than a quarter turn from level is dropped and the head
    // eases back to level by the same 192 units, about one degree.
    b.head_pitch = math_angle_within(next_pitch, 0, 0x4000) ? next_pitch : math_angle_step_toward(b.head_pitch, 0, 192);
    // The yaw has the same limit, measured from the body's direction, so a person with the camera
    // behind turns the head back to the front.
    const s32 centre = s32(a->angle_y) - 0x8000;
    const s32 next_yaw = math_angle_step_toward(b.head_yaw, yaw, 192);
    b.head_yaw = math_angle_within(next_yaw, centre, 0x4000) ? next_yaw : math_angle_step_toward(b.head_yaw, centre, 192);
    a->behaviour_flags = u32(u16(u32(b.head_yaw)));
    // The stored angles replace the bone's rotation and are not added to it.
    matrix_clear_rotation();
    matrix_rotate_y(b.head_yaw);
    matrix_rotate_x(b.head_pitch);
}

// Takes the direction to the camera in one go, without the limits or the small steps of
// human_script_head_turn. It measures from the person's position, not from the head bone.
void human_script_head_reset(actor* a) {
    human_script_block& b = *human_script_block_of(a);
    s32 pitch = 0, yaw = 0;
    math_vector_to_angles_yx(g_view_pos[0] - a->pos[0], g_view_pos[1] + 15.0f - a->pos[1], g_view_pos[2] - a->pos[2], &pitch, &yaw);
    b.head_pitch = pitch;
    b.head_yaw = yaw - 0x8000;
    a->behaviour_flags = u32(u16(u32(b.head_yaw)));
}

// For a script that has stopped: no commands and no movement, but the motion, the face and the
// prop go on, and the usual end test still applies.
void human_script_update_idle(task_header* task) {
    actor* a = actor_of(task);
    if (human_script_end_reached(a)) {
        human_script_end(a);
        return;
    }
    g_current_actor = a;
    human_script_draw(a);
}

// Falls with growing speed until the height limit ends it; the script's end test is not consulted
// here.
void human_script_update_sink(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    human_script_block* b = human_script_block_of(a);
    a->vel[1] -= 0.02f;
    a->pos[1] += a->vel[1];
    // Holds the motion on its last frame, since human_script_draw would otherwise count past it.
    if (b && a->model.frame_counter >= motion_frame_count(a->model.motion_id) - 1) b->frozen = 1;
    human_script_draw(a);
    if (a->pos[1] <= -27.9998f) {
        // The effect is placed 3 units above the limit and before the ending, because
        // human_script_end ends the task.
        effect_place place{ { a->pos[0], -24.9998f, a->pos[2] }, 0, 0, 0 };
        effect_spawn_impact_at(place, 97, 1, u32(-1));
        human_script_end(a);
    }
}

void human_script_update_leap(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // Done once, on the first frame. The sideways speed is the distance from x 231.5, so a start
    // at 231.6 drifts 0.1 a frame.
    if (a->step == 0) {
        a->vel[1] = 20.0f;
        a->vel[0] = a->pos[0] - 231.5f;
        a->accel[0] = a->accel[1] = a->accel[2] = 0.0f;
        a->step = 1;
    }
    // The pull itself grows each frame: the upward speed goes from 20 to 19.973 and then to
    // 19.918.
    a->accel[1] -= gravity;
    a->vel[1] += a->accel[1];
    a->pos[0] += a->vel[0];
    a->pos[1] += a->vel[1];
    human_script_draw(a);
    end_below(a, a->pos[1] < 0.0f);
}

// Ends by count and not by height: the test first passes on the 201st frame.
void human_script_update_drop(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    human_script_block* b = human_script_block_of(a);
    a->vel[1] -= gravity;
    a->pos[1] += a->vel[1];
    human_script_draw(a);
    end_below(a, !b || ++b->sink_frames > 200);
}

namespace {

void morph_frame(actor* a, s32 frame, f32 x, f32 z) {
    // Every 25 frames blend one model into the next. Frame 60 gives n = 2 and t = 0.4, a blend of
    // 470 and 471; at frame 75 t is 0 again and the blend starts from 471 itself.
    const s32 n = frame / 25;
    const f32 t = f32(frame % 25) / 25.0f;
    model_morph(6926, u32(468 + n), u32(469 + n), t);
    draw_at(468, x, 2790.3f, z, 0, 0x4000, 0, 1.0f);
    human_script_draw(a);
}

} // namespace

void human_script_update_morph_a(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (g_camera_path_frame > 590) {
        human_script_end(a);
        return;
    }
    // Negative frames count as 0, which keeps both the model number and the blend in range.
    morph_frame(a, g_camera_path_frame < 0 ? 0 : g_camera_path_frame, 1615.0f, -9774.9f);
}

// Only draws, leaving the position as it was at the handover, until the timeline is past frame
// 800.
void human_script_update_until_800(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (g_camera_path_frame > 800) {
        human_script_end(a);
        return;
    }
    human_script_draw(a);
}

void human_script_update_morph_b(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    human_script_block* b = human_script_block_of(a);
    const s32 f = g_camera_path_frame;
    if (f > 900 || !b) {
        human_script_end(a);
        return;
    }
    if (f == 674) a->pos[0] = 1620.1f;
    // Talking lasts from frame 850 to 862. With the timeline moving one frame at a time that is 13
    // frames, one pass through the lip table.
    if (f == 850) b->face_mode = 2, b->lip_count = 0;
    if (f == 863) b->face_mode = 0;
    // After frame 561 the blend runs 9 frames ahead of the timeline: 561 stays 561, but 562 is
    // drawn as 571.
    morph_frame(a, f < 0 ? 0 : (f > 561 ? f + 9 : f), 1606.1f, -9772.9f);
}
