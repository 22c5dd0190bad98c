// The arm a large zombie tears off and throws: an actor of its own with its own word. It flies
// to a point in front of the camera at the level's speed and strikes its victim there, clings
// and blinks out; shot before that it spins away and strikes nobody. Kind 24's arms leave
// fading copies behind them, each holding a checked handle to its arm.
#include <cmath>
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "large_zombie.h"
#include "large_zombie_attack_tables.h"
#include "large_zombie_moves_common.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "zombie_bits.h"

namespace {

constexpr u32 arm_word_class = 0x38000A12;
constexpr u32 arm_flags = actor_ended | actor_alive;   // 0x80000001: as a thrown weapon, pushes nobody
constexpr u32 flags_clinging = actor_killed | actor_no_collision | lz_flag_hold_frame;   // 0x400c000
constexpr u32 flags_shot = actor_killed | actor_no_collision;                           // 0x4008000
constexpr u32 cue_throw = 0x5117a9;
constexpr u32 cue_cling = 0x5217a9;
constexpr u32 cue_shot = 0x1116a9;
constexpr s32 hit_value = 6;
constexpr s32 cling_frames = 30;
constexpr s32 blink_frames = 60;
constexpr s32 fly_off_frames = 180;
constexpr s32 trail_copies_max = 10;
constexpr s32 trail_life = 15;
constexpr f32 trail_fade = 0.0666667f;

constexpr f32 level_speed[16] = { 0.15f, 0.15f, 0.15f, 0.2f, 0.2f, 0.25f, 0.25f, 0.3f,
                                  0.3f,  0.35f, 0.35f, 0.4f, 0.4f, 0.45f, 0.45f, 0.5f };

// The level is clamped to 0..15, so the table is never read outside its 16 entries. Both flights
// multiply the result by 1.2: level 5 gives 0.25, hence 0.3 units a frame.
f32 speed() {
    s32 level = stage_level_current();
    level = level < 0 ? 0 : level > 15 ? 15 : level;
    return level_speed[level];
}

bool kind22_model(u32 model) { return model >= 10028 && model <= 10035; }

// Swaps the always-active bit for the word-off bit and leaves the rest of the class as it was.
// Used both when the arm strikes and when it is shot.
void word_off(actor* arm) { arm->word_class = (arm->word_class & ~word_class_always_active) | word_class_word_off; }

// A victim other than player 0 or 1, such as the -1 of a thrower without a claim, takes no hit.
void strike(actor* arm) {
    if (arm->victim == 0 || arm->victim == 1) player_take_hit(arm->victim, 1, hit_value);
}

// Only the yaw of the flight is kept. The pitch is zeroed so that the tilt added by cling_turn
// starts from level.
void face_flight(actor* arm) {
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(arm->vel[0], arm->vel[1], arm->vel[2], &ax, &ay);
    arm->angle_y = u32(ay);
    arm->angle_x = 0;
}

// The strike's turn: the arm lands at an angle, by chance.
void cling_turn(actor* arm) {
    // The half turns below apply only with two typists, and only when the thrown part and the
    // victim's side match: part 8 with victim 0, part 5 with victim 1.
    const bool two = g_typist_count >= 2;
    const s32 part = arm->large.thrown_part;
    if (actor_kind(*arm) == 24) {
        if (part == 8) {
            if (two && arm->victim == 0) arm->angle_y += 0x8000u;
            // The mask 5 keeps bits 0 and 2, so the draw is 0, 1, 4 or 5 and the turn 0, 0x100,
            // 0x400 or 0x500.
            arm->angle_y += u32((zombie_rand() & 5) * 256);
        } else {
            if (two && arm->victim == 1) arm->angle_y += 0x8000u;
            arm->angle_y -= u32((zombie_rand() & 5) * 256);
        }
        return;
    }
    // The mask 2 gives 0 or 2, so the tilt is either nothing or 0x200, and the next draw picks its
    // sign.
    const s32 tilt = s32(zombie_rand() & 2) * 256;
    arm->angle_x += u32((zombie_rand() & 1) ? tilt : -tilt);
    const u32 turn = u32((zombie_rand() & 5) * 256);
    if (part == 5) arm->angle_y -= turn;
    else arm->angle_y += turn;
}

// The steps run in order: 0 aims, 1 flies and strikes, 2 turns the arm for clinging, 3 holds it
// before the camera, 4 blinks it out. A shot leaves this state from outside, in thrown_arm_update.
void state_fly(actor* arm) {
    // leap_start is borrowed here for the hold point; state_shot uses the same field for the point
    // it flies away to.
    f32* hold = arm->leap_start;
    switch (arm->step) {
    case 0: {
        thrown_arm_hold_point(arm, hold);
        const f32 d[3] = { hold[0] - arm->pos[0], hold[1] - arm->pos[1], hold[2] - arm->pos[2] };
        // The flight time in frames, fraction included: 12 units at level 5 are 12 / 0.3 = 40
        // frames. The velocity is the distance divided by this time, so the clamps below also
        // bound it and keep the division from meeting zero.
        f32 n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (1.2f * speed());
        if (!(n >= 1.0f)) n = 1.0f;        // already there (or no number): one frame
        if (n > 65536.0f) n = 65536.0f;
        for (u32 k = 0; k < 3; ++k) arm->vel[k] = d[k] / n;
        arm->large.countdown = n;
        sound_play_cue(cue_throw);
        arm->step = 1;
        return;
    }
    case 1:
        arm->angle_y += u32(arm->large.thrown_part == 5 ? arm->large.spin : -arm->large.spin);
        for (u32 k = 0; k < 3; ++k) arm->pos[k] += arm->vel[k];
        // A fractional time is rounded up by this test: 66.7 frames end on the 67th, slightly past
        // the point. Step 3 later puts the arm exactly on it.
        arm->large.countdown -= 1.0f;
        if (arm->large.countdown > 0.0f) return;
        // The hit lands in the frame of arrival. thrown_arm_update looks at shots before it runs
        // the state, so a shot in that same frame still prevents it.
        strike(arm);
        arm->step = 2;
        return;
    case 2:
        // The hold-frame bit among these flags is also the signal on which the trail copies end
        // themselves.
        arm->flags |= flags_clinging;
        word_off(arm);
        face_flight(arm);
        cling_turn(arm);
        arm->timer = cling_frames;
        sound_play_cue(cue_cling);
        arm->step = 3;
        return;
    case 3:
        // The point is worked out anew each frame, so the arm stays fixed before the camera while
        // the camera moves.
        thrown_arm_hold_point(arm, hold);
        std::memcpy(arm->pos, hold, sizeof arm->pos);
        if (--arm->timer > 0) return;
        arm->timer = blink_frames;
        arm->step = 4;
        return;
    default:
        // Bit 0 decides whether thrown_arm_update draws the arm: it shows on even counts and is
        // hidden on odd ones, for 60 frames.
        if (arm->timer % 2 == 0) arm->model.model_flags |= 1u;
        else arm->model.model_flags &= ~1u;
        if (--arm->timer > 0) return;
        lz_release_claim(arm);
        actor_kill(arm);
        return;
    }
}

// One of 10, 20 up to 100 units, with a second draw for the sign.
f32 random_offset() {
    const f32 size = 10.0f * f32(zombie_rand() % 10 + 1);
    return (zombie_rand() & 1) ? size : -size;
}

// Step 0 makes the impact and gives up the claim, step 1 picks the point to fly to, step 2 holds
// the arm still for five frames, and the last step flies it off until it arrives or its time is
// up.
void state_shot(actor* arm) {
    f32* away = arm->leap_start;
    switch (arm->step) {
    case 0: {
        const u32 kind = kind22_model(arm->base_motion) ? 3 : 81;
        effect_spawn_impact_at({ { arm->pos[0], arm->pos[1], arm->pos[2] }, 0, 0, 0 }, kind, 1, 0);
        arm->flags |= flags_shot;
        // The claim goes back now and not when the arm ends, so the later steps end the arm
        // without releasing it again.
        lz_release_claim(arm);
        arm->step = 1;
        return;
    }
    case 1: {
        // The point is chosen in view space at the arm's present depth, so the offsets are
        // sideways and up or down as the player sees them, and is then turned into a world
        // position.
        f32 view[3] = { arm->view_pos[0], arm->view_pos[1], arm->view_pos[2] };
        view[0] += random_offset();
        view[1] += random_offset();
        zombie_view_to_world(view, away);
        // The arm spins faster than in flight: 0x2400, which is 9216, becomes about 11980, in a
        // direction drawn at random.
        const s32 spin = float_to_int(f32(arm->large.spin) * 1.3f);
        arm->large.spin = (zombie_rand() & 1) ? -spin : spin;
        arm->timer = 5;
        sound_play_cue(cue_cling);
        sound_play_cue(cue_shot);
        arm->step = 2;
        return;
    }
    case 2:
        if (--arm->timer > 0) return;
        arm->timer = 0;
        arm->step = 3;
        return;
    default: {
        ++arm->timer;
        const f32 s = 1.2f * speed();
        const f32 d[3] = { away[0] - arm->pos[0], away[1] - arm->pos[1], away[2] - arm->pos[2] };
        const f32 n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (u32 k = 0; k < 3; ++k) {
            // The direction is taken afresh each frame; the test on n avoids a division by zero
            // when the arm already stands on the point.
            arm->vel[k] = n > 0.0f ? d[k] / n * s : 0.0f;
            arm->pos[k] += arm->vel[k];
        }
        arm->angle_x += u32(arm->large.thrown_part == 5 ? -arm->large.spin : arm->large.spin);
        // Arrival means closer than one frame's movement on all three axes, as the arm need not
        // land exactly on the point. The limit of 180 frames ends it otherwise.
        const bool there = std::fabs(away[0] - arm->pos[0]) < s && std::fabs(away[1] - arm->pos[1]) < s &&
                           std::fabs(away[2] - arm->pos[2]) < s;
        if (arm->timer >= fly_off_frames || there) actor_kill(arm);
        return;
    }
    }
}

// Indexed by arm->state: thrown_arm_spawn starts at 0 and a shot sets 1, so the order must stay.
const actor_state_fn arm_states[] = { state_fly, state_shot };

void draw(actor* arm) {
    if (matrix_push(nullptr)) {
        matrix_translate(arm->pos[0], arm->pos[1], arm->pos[2]);
        matrix_rotate_z(s32(arm->angle_z));
        matrix_rotate_y(s32(arm->angle_y));
        matrix_rotate_x(s32(arm->angle_x + u32(arm->large.pitch_offset)));
        model_draw(arm->base_motion);
        matrix_pop(1);
    }
    const f32* v = camera_displayed_view();
    const f32* p = arm->pos;
    // Turns the world position into view space, with the translation in elements 12 to 14.
    // state_shot starts from this value, so it depends on the arm having been drawn.
    for (u32 c = 0; c < 3; ++c) arm->view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    std::memcpy(arm->hit_pos, arm->pos, sizeof arm->hit_pos);
    // Registered from the draw, so a frame in which the arm is hidden by its blinking registers no
    // body.
    collide_register_body(arm);
    actor_draw_shadow_sized(arm, 5.0f, 5.0f);
}

// The claim is released here as well, or the victim would stay claimed by an arm that has ended.
void bad_state(actor* arm) {
    wqTrace("thrown arm: state %d outside its table; the arm ends\n", s32(arm->state));
    lz_release_claim(arm);
    actor_kill(arm);
}

} // namespace

// Every check that can fail, the task's creation included, comes before the thrower is changed, so
// a failed throw leaves it with its arm and its claim.
void thrown_arm_spawn(actor* thrower) {
    if (!thrower) return;
    const s32 kind = actor_kind(*thrower);
    const s32 part = thrower->large.thrown_part;
    if (part != 5 && part != 8) return;
    actor_part& limb = thrower->parts[part];
    const u32 model = large_zombie_arm_thrown_model(kind, part, limb.part_model);
    if (!model) return;   // no arm there to throw
    task_header* t = task_create(thrown_arm_update, sizeof(actor));
    if (!t) return;       // the task heap traced it
    task_clear_work(t);
    actor* arm = actor_of(t);
    arm->target_index = -1;
    arm->focus_index = 255;
    arm->near_rank = 16;
    target_slot_add(arm);

    // The limb becomes a stump of size 0 and the arm is marked as lost, so the thrower and the
    // flying arm do not both show it.
    limb.part_model = large_zombie_arm_stump(kind, part);
    limb.part_size = 0.0f;
    thrower->lost_parts |= u8(part == 5 ? lz_mask_arm_a : lz_mask_arm_b);

    zombie_view_to_world(limb.part_view_pos, arm->pos);
    arm->flags = arm_flags;
    arm->radius = arm->height = 2.0f;
    // The arm takes over the thrower's claim on its victim, and the off-screen mark with it.
    arm->victim = thrower->victim;
    // Only one of the two may hold the claim. With -1 here the arm alone is left to release it.
    thrower->victim = -1;
    if (thrower->behaviour_flags & lz_offscreen_mark) {
        thrower->behaviour_flags &= ~lz_offscreen_mark;
        arm->behaviour_flags |= lz_offscreen_mark;
    }
    arm->model.model_type = s16(kind);
    arm->model.model_flags = 5;
    arm->base_motion = model;
    arm->large.owner = actor_ref_to(thrower);
    arm->large.thrown_part = part;
    arm->large.spin = 0x2400;
    arm->large.pitch_offset = kind == 22 ? 0x600 : 0;
    arm->large.trail_interval = 4;
    // The countdown must fall below 0, so starting from 4 the first trail copy comes on the fifth
    // frame and the next ones five frames apart.
    arm->large.state_frames = 4;
    arm->state = 0;
    arm->step = 0;
    std::memcpy(arm->ground_pos, arm->pos, sizeof arm->ground_pos);
    actor_focus_list_add(arm);
    if (g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &arm->task)) {
            task_clear_work(child);
            arm->task.owner = actor_tag_word_target;
            // The word class is set only once the child task exists; without it the arm still
            // flies and strikes.
            arm->word_class = arm_word_class;
        }
    }
}

void thrown_arm_hold_point(const actor* arm, f32 out[3]) {
    if (!out) return;
    f32 local[3] = { 0.0f, 0.0f, -4.0f };
    // With two typists the point shifts to the victim's side: victim 0 gives -0.6 and victim 1
    // gives +0.6. Otherwise, or for a null arm, it stays in the middle, 4 units before the camera.
    if (arm && g_typist_count >= 2 && (arm->victim == 0 || arm->victim == 1)) local[0] = (1.0f - 2.0f * f32(arm->victim)) * -0.6f;
    zombie_view_to_world(local, out);
}

void thrown_arm_update(task_header* task) {
    actor* arm = actor_of(task);
    g_current_actor = arm;
    // A shot while it flies or clings sends it away; one already flying off is spent.
    if ((arm->flags & actor_hit_this_frame) && arm->state != 1) {
        player_record& shooter = g_players[(arm->flags & actor_hit_player1) ? 1 : 0];
        // The count stops at 0xFFFF instead of wrapping to 0.
        if (shooter.prop_shots != 0xFFFF) ++shooter.prop_shots;
        arm->state = 1;
        arm->step = 0;
        word_off(arm);
    }
    // Cleared whether or not the hit counted, so a shot at an arm already flying off is not seen
    // again next frame.
    arm->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    actor_run_state(arm, arm_states, bad_state);
    if (arm->model.model_flags & 1u) draw(arm);
    const bool flying = arm->state == 0 && arm->step < 2;
    // The countdown is the last condition, so it runs only for kind 24 and only while the arm is
    // moving, not while it clings.
    if (actor_kind(*arm) == 24 && (flying || arm->state == 1) && --arm->large.state_frames < 0) {
        arm->large.state_frames = arm->large.trail_interval;
        if (arm->large.trail_copies < trail_copies_max) thrown_arm_trail_spawn(arm);
    }
    if (arm->state == 0) {
        std::memcpy(arm->ground_pos, arm->pos, sizeof arm->ground_pos);
        actor_focus_list_add(arm);
    }
    // Copied after the draw, so next frame it holds the view position of this one.
    std::memcpy(arm->prev_view_pos, arm->view_pos, sizeof arm->prev_view_pos);
}

void thrown_arm_state_fly(actor* arm) { state_fly(arm); }
void thrown_arm_state_shot(actor* arm) { state_shot(arm); }

// The copy takes the arm's pose once and its update never moves it, so the copies stay behind
// along the flight.
void thrown_arm_trail_spawn(actor* arm) {
    if (!arm) return;
    task_header* t = task_create(thrown_arm_trail_update, sizeof(actor));
    if (!t) return;
    task_clear_work(t);
    actor* copy = actor_of(t);
    copy->target_index = -1;
    copy->focus_index = 255;
    copy->flags = actor_alive;
    std::memcpy(copy->pos, arm->pos, sizeof copy->pos);
    std::memcpy(copy->vel, arm->vel, sizeof copy->vel);
    std::memcpy(copy->accel, arm->accel, sizeof copy->accel);
    copy->angle_x = arm->angle_x;
    copy->angle_y = arm->angle_y;
    copy->angle_z = arm->angle_z;
    copy->large.spin = arm->large.spin;
    copy->large.pitch_offset = arm->large.pitch_offset;
    copy->model.model_type = arm->model.model_type;
    // Kind 24's two arm models have lighter copies of their own.
    const u32 m = arm->base_motion;
    copy->base_motion = m == 10121 ? 10124 : m == 10122 ? 10125 : m;
    copy->large.grey = m == 10121 || m == 10122 ? 0.75f : 1.0f;
    copy->large.life = trail_life;
    copy->large.fade = trail_fade;
    copy->large.owner = actor_ref_to(arm);
    // Counted on the arm to keep to the limit of ten; the copy takes itself off again when it
    // ends.
    ++arm->large.trail_copies;
}

void thrown_arm_trail_update(task_header* task) {
    actor* copy = actor_of(task);
    actor* arm = actor_ref_get(copy->large.owner);   // null once the arm has ended
    // A copy ends when its life has run out, or at once when its arm starts to cling. If the arm
    // was shot or has ended, the copy fades out in its own time.
    if (copy->large.life < 0 || (arm && (arm->flags & lz_flag_hold_frame))) {
        if (arm && arm->large.trail_copies > 0) --arm->large.trail_copies;
        copy->large.owner = {};
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(copy->pos[0], copy->pos[1], copy->pos[2]);
        matrix_rotate_z(s32(copy->angle_z));
        matrix_rotate_y(s32(copy->angle_y));
        matrix_rotate_x(s32(copy->angle_x + u32(copy->large.pitch_offset)));
        // Starting at 0.75 and losing a fifteenth a frame, the tint passes zero before the life is
        // over, so it is held at 0 here.
        model_draw_alpha(copy->base_motion, copy->large.grey > 0.0f ? copy->large.grey : 0.0f);
        matrix_pop(1);
    }
    copy->large.grey -= copy->large.fade;
    --copy->large.life;
}
