// The pendulum, the spinner, the planks, the shaking pair, the hit zone, the swinging sign and
// the scenery set (prop_swinging.h).
#include "prop_swinging.h"

#include <cstdlib>
#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_scenery_sets.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_math.h"

namespace {

// Moves and draws props that stay in place, most of them answering a shot with a swing, spin, fall
// or shake. Set-up fills a record once with its radius, hinges or starting speeds. Each update
// then turns a pending hit into a speed or shake strength kept in that record, steps the motion,
// draws the models and registers the target for later hits. The shooter's bits must be read for
// the spark before they are cleared, so hits are handled first. The scenery set instead makes one
// prop per table row, all sharing one update that branches on the model.
s32 roll() { return wqRand(0, 32767); }

// ---- kind 7 ----
constexpr s32 pendulum_section_limit = 4;
constexpr f32 pendulum_shot_height = -57.0f;

// ---- kind 20 ----
constexpr s32 spin_start = 0x100, spin_kick = 0x400, spin_cruise = 0x180, spin_brake = 0x20;

// ---- kind 41 ----
constexpr f32 plank_2_offset[3] = { 8.0f, 0.0f, -1.0f };
constexpr s32 plank_1_kick = 0x200, plank_1_pull = 0x30, plank_2_pull = 0x20;
s32& plank_speed(prop_record& p, u32 k) { return p.spins[k]; }
s32& plank_2_started(prop_record& p) { return p.counters[0]; }

// ---- kind 57 ----
constexpr u32 shaker_path = 63;
constexpr s32 shaker_path_end = 150;
constexpr f32 shaker_base_y = -12.701f, shaker_top_y = 5.68f;
constexpr s32 shaker_yaw = -0xB00;
constexpr f32 shake_decay = 0.85f;

// ---- kind 64 ----
constexpr s32 sign_start_angle = 0x400, sign_start_speed = -32, sign_start_pull = -2, sign_speed_limit = 60;
constexpr f32 sign_scale = 0.7f, sign_board_height = 18.0f;

// ---- kind 66 ----
constexpr f32 scenery_radius = 4.0f, scenery_shot_height = -3.5f;
constexpr f32 big_sign_radius = 6.5f, big_sign_shot_height = -5.0f;
constexpr s32 awning_angle_x = -0x4000;
constexpr f32 chain_lamp_hang = 1.5f;
constexpr u32 jolt_stage = 0;
constexpr s32 jolt_at[2] = { 23, 47 };   // a 24- or 48-frame shake, one frame in

// Decides more than motion: a scenery model missing from this list is never registered as a
// target, takes no hits and gets no spring step. The ids are narrowed because the record keeps its
// model as a signed word.
bool swings(s16 model) {
    return model == s16(scenery_big_sign_model) || model == s16(scenery_lamp_model) ||
           model == s16(scenery_chain_lamp_model);
}

bool shot(prop_record* p) { return p->head.flags & prop_flag_hit; }
// Drops only the hit bit. The bits naming the shooter stay until prop_clear_player_bits, which is
// why shooter() still works after this call.
void clear_shot(prop_record* p) { p->head.flags &= ~prop_flag_hit; }
u32 shooter(const prop_record* p) { return prop_shot_player(p->head.flags); }

} // namespace

void prop_swinging_set_up(prop_record* p, s32 kind, s16 parameter) {
    switch (kind) {
    case 7: p->head.radius = 12.0f; break;
    case 20:
        p->head.radius = 7.0f;
        p->spins[1] = spin_start;
        break;
    case 41:
        p->head.radius = 7.0f;
        std::memcpy(p->segment_positions[0], p->position, sizeof p->position);
        // The second hinge is fixed relative to the first, 8 units along x and 1 back along z,
        // whatever the prop's yaw.
        for (u32 c = 0; c < 3; ++c) p->segment_positions[1][c] = p->position[c] + plank_2_offset[c];
        break;
    case 57:
        p->head.radius = 5.0f;
        // Replaces the position the prop was given; the update draws from the same constant, so
        // this pair cannot be placed elsewhere by its spawner.
        std::memcpy(p->position, shaker_place, sizeof p->position);
        break;
    // The parameter is the radius in tenths: 25 gives 2.5.
    case 59: p->head.radius = f32(parameter) / 10.0f; break;
    case 64:
        p->angles[2] = sign_start_angle;
        p->spins[2] = sign_start_speed;
        p->spins[0] = sign_start_pull;
        break;
    default: break;
    }
}

void prop_pendulum_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (prop_section_passed(p, pendulum_section_limit)) prop_end(p);
    if (shot(p)) {
        prop_count_shot(p->head.flags, 0);
        clear_shot(p);
        sound_play_cue(swing_cue_hit);
        spark_spawn_at_aim(shooter(p), p, 1.5f);
        // A new swing, not one added to the last.
        p->spins[0] = roll() % 513;
        p->spins[2] = roll() % 1025 - 512;
    }
    prop_clear_player_bits(p);
    prop_spring_step(&p->angles[0], &p->spins[0], 48, 4);
    prop_spring_step(&p->angles[2], &p->spins[2], 48, 4);
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_rotate_z(p->angles[2]);
        matrix_rotate_x(p->angles[0]);
        model_draw(pendulum_model);
        matrix_pop(1);
    }
    // The target stays at a fixed height below the pivot and does not follow the swinging model.
    prop_register_at_height(p, pendulum_shot_height);
}

void prop_spinner_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (shot(p)) {
        prop_count_shot(p->head.flags, 0);
        clear_shot(p);
        sound_play_cue(swing_cue_hit);
        spark_spawn_at_aim(shooter(p), p, 1.0f);
        // Kicks add up, so quick repeated shots spin it faster.
        p->spins[1] += spin_kick;
    }
    prop_clear_player_bits(p);
    // Braking starts in the update of the kick itself. From 0x100 a shot gives 1280, then 1248,
    // and after 28 updates 384, where it stays; the spinner never returns to its slower starting
    // speed. All the speeds are multiples of the brake, so it lands exactly on the cruise speed.
    if (p->spins[1] > spin_cruise) p->spins[1] -= spin_brake;
    p->head.angle_y = u32(prop_angle_add(s32(p->head.angle_y), p->spins[1]));
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_rotate_y(s32(p->head.angle_y));
        model_draw(spinner_model);
        matrix_pop(1);
    }
    prop_register_at_height(p, -1.0f);
}

void prop_planks_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    // The state admits one shot only. This method does not clear the hit flag itself, so without
    // the state test the kick could be given again.
    if (p->state == 0 && shot(p)) {
        spark_spawn_at_aim(shooter(p), p, 1.2f);
        prop_count_shot(p->head.flags, 1);
        p->state = 1;
        sound_play_cue(swing_cue_hit);
        plank_speed(*p, 0) = plank_1_kick;
    }
    if (p->state == 1) {
        // The angles are words; each step is summed wide and stops at its rest.
        s32 a1 = p->segment_angles[0][2];
        // Once an angle is at rest its branch is skipped, so the landing sound plays once per
        // plank.
        if (a1 < plank_1_rest) {
            plank_speed(*p, 0) += plank_1_pull;
            a1 += plank_speed(*p, 0);
            if (a1 >= plank_1_rest) {
                sound_play_cue(swing_cue_plank_down);
                a1 = plank_1_rest;
            }
        }
        s32 a2 = p->segment_angles[1][2];
        // Uses plank 1's angle from this same update. From angle 0 plank 1 reaches 560, 1168, 1824
        // and then 2528, which passes 0x800, so plank 2 starts in the fourth update.
        if (a2 < plank_2_rest && a1 > plank_2_after) {
            if (!plank_2_started(*p)) {
                plank_2_started(*p) = 1;
                // Takes the kick back out once, as if plank 1 lost it on meeting plank 2: in the
                // trace its speed falls from 704 to 192, still positive, so it goes on falling and
                // the test above keeps holding.
                plank_speed(*p, 0) -= plank_1_kick;
            }
            plank_speed(*p, 1) += plank_2_pull;
            a2 += plank_speed(*p, 1);
            if (a2 >= plank_2_rest) {
                sound_play_cue(swing_cue_plank_down);
                a2 = plank_2_rest;
            }
        }
        p->segment_angles[0][2] = s16(a1);
        p->segment_angles[1][2] = s16(a2);
    }
    for (u32 k = 0; k < 2; ++k) {
        if (!matrix_push(nullptr)) break;
        const f32* at = p->segment_positions[k];
        matrix_translate(at[0], at[1], at[2]);
        matrix_rotate_y(p->angles[1]);
        matrix_rotate_z(p->segment_angles[k][2]);
        matrix_rotate_x(p->angles[0]);
        model_draw(plank_model);
        matrix_pop(1);
    }
    prop_register_at_height(p, 5.0f);
}

void prop_shaker_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (g_camera_path_id == shaker_path && g_camera_path_frame == shaker_path_end) prop_end(p);
    if (shot(p)) {
        sound_play_cue(swing_cue_shake);
        clear_shot(p);
        flash_spawn_at_aim(shooter(p), p);
        p->position[2] = shaker_place[2];
        // Set rather than added, so another shot restarts the shake at full strength instead of
        // building it up.
        p->amplitude = 1.0f;
    }
    prop_clear_player_bits(p);
    f32 d[4];
    // Two x and z pairs, one for each model. They are taken before the decay, so the update of the
    // shot shakes at the full 1.0.
    for (f32& v : d) v = prop_shake_offset(p->amplitude, 101, 50);
    prop_shake_decay(&p->amplitude, shake_decay);
    if (matrix_push(nullptr)) {
        matrix_translate(d[0] + shaker_place[0], shaker_base_y, d[1] + shaker_place[2]);
        matrix_rotate_y(shaker_yaw);
        model_draw(shaker_model_base);
        // The matrix already carries the base's offset and yaw, so this step is relative: the top
        // gets the difference of the two pairs, along the turned axes, and ends at height -12.701
        // + 5.68 = -7.021.
        matrix_translate(d[2] - d[0], shaker_top_y, d[3] - d[1]);
        model_draw(shaker_model_top);
        matrix_pop(1);
    }
    // The target is the fixed place, without the shake offsets.
    prop_register_shot(p, shaker_place);
}

void prop_hit_zone_run(task_header* task) {
    prop_record* p = prop_of(task);
    // The spawned value serves here as the last section the zone lives through.
    if (prop_section_passed(p, p->value)) prop_end(p);
    if (shot(p)) {
        clear_shot(p);
        sound_play_cue(swing_cue_hit);
        spark_spawn_at_aim(shooter(p), p, 1.0f);
    }
    prop_clear_player_bits(p);
    prop_register_at_height(p, 0.0f);
}

void prop_swing_sign_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    s32& speed = p->spins[2];
    s32& pull = p->spins[0];
    // The pull flips before it is added, so a speed of -62 becomes -60 in the same update and does
    // not flip again next time. The speed therefore runs between -62 and 62 in steps of 2, a full
    // swing taking 124 updates. Changing the starting speed or pull must keep that step back
    // inside the limit.
    if (std::abs(speed) > sign_speed_limit) pull = -pull;
    p->angles[2] = prop_angle_add(p->angles[2], speed);
    speed += pull;
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_rotate_y(p->angles[1]);
        matrix_scale(sign_scale, sign_scale, sign_scale);
        model_draw(swing_sign_post_model);
        // Moves to the board's hinge inside the post's scale, so the 18 units are drawn as 12.6,
        // and only the board swings.
        matrix_translate(0.0f, sign_board_height, 0.0f);
        matrix_rotate_z(p->angles[2]);
        model_draw(swing_sign_board_model);
        matrix_pop(1);
    }
}

void prop_create_scenery_set(actor* spawner) {
    // Only the parameter and value come from the spawner; the places come from the table.
    const bool long_street = prop_spawn_parameter(spawner) > 0;
    const scenery_row* rows = long_street ? scenery_long_rows : scenery_short_rows;
    const u32 count = long_street ? scenery_long_count : scenery_short_count;
    const u16 value = prop_spawn_value(spawner);
    for (u32 i = 0; i < count; ++i) {
        const scenery_row& row = rows[i];
        prop_record* p = prop_new(prop_scenery_run);
        // Props already made stay, so the set may be left partly built.
        if (!p) return;   // the task heap traced it
        p->model = row.model;
        p->position[0] = row.x, p->position[1] = row.y, p->position[2] = row.z;
        p->angles[1] = row.yaw;
        std::memcpy(p->scale, row.scale, sizeof p->scale);
        const bool big = row.model == s16(scenery_big_sign_model);
        p->head.radius = big ? big_sign_radius : scenery_radius;
        p->amplitude = big ? big_sign_shot_height : scenery_shot_height;
        // The awning is not a swinging model, so no spring step disturbs this quarter turn.
        if (row.model == s16(scenery_awning_model)) p->angles[0] = awning_angle_x;
        p->value = s16(value);
        p->index = s16(i);
    }
}

void prop_scenery_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (swings(p->model)) {
        if (shot(p)) {
            clear_shot(p);
            prop_count_shot(p->head.flags, 0);
            spark_spawn_at_aim(shooter(p), p, 1.0f);
            sound_play_cue(swing_cue_scenery);
            // Gives 1536 to 2048 and replaces the current velocity.
            p->spins[0] = 0x600 + roll() % 513;
        }
        // Testing exact counts gives one kick rather than one per frame. If the counter runs down
        // frame by frame, a 48-frame shake meets both 47 and 23 and kicks twice.
        if (g_stage == jolt_stage && (g_screen_shake == jolt_at[0] || g_screen_shake == jolt_at[1])) {
            // The strength grows with the count: 736 to 1248 at 23, 1504 to 2016 at 47. It
            // overwrites a shot's velocity from the same update.
            const s32 size = roll() % 513 + 32 * g_screen_shake;
            p->spins[0] = (roll() & 1) ? -size : size;
        }
        prop_spring_step(&p->angles[0], &p->spins[0], 24, 1);
        prop_register_at_height(p, p->amplitude);
    }
    prop_clear_player_bits(p);
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2] + p->velocity[2]);
        const bool chain = p->model == s16(scenery_chain_lamp_model);
        // Turns the lamp about a point 1.5 above its position. The opposite move after the
        // rotation cancels this one when the angles are zero, and both come before the scale, so
        // the hang length is not scaled.
        if (chain) matrix_translate(0.0f, chain_lamp_hang, 0.0f);
        prop_rotate(p->angles, prop_turn_zyx);
        if (chain) matrix_translate(0.0f, -chain_lamp_hang, 0.0f);
        matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
        // Going through u16 undoes the sign of the stored word: an id of 40000 is kept as -25536
        // and comes back as 40000.
        model_draw(u32(u16(p->model)));
        matrix_pop(1);
    }
}
