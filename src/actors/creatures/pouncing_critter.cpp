// The pouncing critter from its spawn to its end: the class block, the update, its death by
// word, its decisions (first the type data's command list, then its own), the head's pulse
// and the push between bodies.
#include "pouncing_critter.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "target_slots.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

// Runs each critter frame by frame and owns its class block from allocation to release. An update
// measures the distance to the eye, notes the head's world position, takes a hit, answers a due
// decision, runs the current state through critter_state_table, then moves, draws and pushes the
// body apart. A state asks for a decision by raising critter_decision_due, and critter_decide in
// the next update answers with a state and step 0. This array is shared between critters and holds
// the head of whichever updated last, so critter_push_apart can rely on it only within the same
// update.
f32 critter_head_pos[3] = {};

namespace {

constexpr f32 critter_gravity = -0.027222222f;
constexpr f32 critter_height = 3.0f;
constexpr f32 critter_radius = 3.0f;
constexpr u32 cue_burst = 0x716a9;

// Copies the bytes because a list entry need not be aligned for s16. It checks no bounds itself:
// entry_fits has to pass first.
s16 read_s16(const actor* a, u32 offset) {
    s16 v;
    std::memcpy(&v, a->spawn_data + offset, sizeof v);
    return v;
}

// The command list entry of `words` i16 at the block's offset lies inside the type data.
bool entry_fits(const actor* a, const critter_block& b, u32 words) {
    // Summed in 64 bits so that a large offset cannot wrap around below the size. A wait entry of
    // 4 words at offset 10 needs 10 + 8 = 18 bytes.
    return u64(b.command_offset) + 2u * u64(words) <= u64(a->spawn_data_size);
}

// Once this is set, next_command returns false at once and each later decision falls to
// decide_alone.
void end_list(critter_block& b) { b.list_over = 1; }

void world_of_part(const actor* a, s32 part, f32 out[3]) { zombie_view_to_world(&a->parts[part].bone_matrix[12], out); }

// Reads one command and sets the state it names; 0 when the list is over.
bool next_command(actor* a, critter_block& b) {
    if (b.list_over) return false;
    if (!entry_fits(a, b, 1)) {
        wqTrace("critter: its command list runs past its type data; it decides by itself\n");
        end_list(b);
        return false;
    }
    const s16 first = read_s16(a, b.command_offset);
    // The end mark is compared as a whole word before the mask below, which would turn -1 into 255
    // and report it as an unknown command.
    if (first == critter_command_end) {
        end_list(b);
        return false;
    }
    const s32 command = first & 0xff;
    if (command == critter_command_wait) {
        if (!entry_fits(a, b, 4)) {
            wqTrace("critter: a wait command runs past its type data; it decides by itself\n");
            end_list(b);
            return false;
        }
        b.turn = read_s16(a, b.command_offset + 2);
        b.wait_frame = read_s16(a, b.command_offset + 4);
        b.wait_motion = read_s16(a, b.command_offset + 6);
        b.command_offset += 8;
        b.critter_state = critter_wait;
    } else if (command == critter_command_turn) {
        if (!entry_fits(a, b, 2)) {
            wqTrace("critter: a turn command runs past its type data; it decides by itself\n");
            end_list(b);
            return false;
        }
        // The list gives an absolute yaw and the state wants the change from the present one,
        // wrapped to the short way round: yaw 0x1000 from a heading of 0xF000 gives +0x2000.
        b.turn = s16(u16(u32(read_s16(a, b.command_offset + 2)) - a->angle_y));
        b.command_offset += 4;
        b.critter_state = critter_crawl_turned;
    } else if (command >= 1 && command <= critter_die) {
        b.command_offset += 2;
        b.critter_state = u8(command);
    } else {
        wqTrace("critter: command %d is outside 0..8; its list ends\n", command);
        end_list(b);
        return false;
    }
    // Step 0 makes the handler run its setup again, even when the list names the same state twice
    // in a row.
    b.critter_step = 0;
    return true;
}

// The pounce's victim: 0 or 1, or -1 when it calls instead.
s32 pounce_victim() {
    s32 victim = -1;
    if (g_player_count == 1) {
        victim = g_active_player;
    } else if (g_player_count == 2) {
        // With two players a random one is picked only while both are free. If player 0 is taken
        // the choice is player 1, and the last line still turns that into -1 when player 1 is
        // taken too.
        if (!g_player_targeted[0] && !g_player_targeted[1]) victim = wqRand(0, 0x7fff) & 1;
        else if (g_player_targeted[0]) victim = 1;
        else victim = 0;
    }
    if (victim != 0 && victim != 1) return -1;
    return g_player_targeted[victim] ? -1 : victim;
}

// Inside 50 units it pounces or calls; farther out the choice follows from the state just
// finished, then from the distance.
void decide_alone(actor* a, critter_block& b) {
    if (b.eye_distance < critter_pounce_distance) {
        const s32 victim = target_word_timer_expired() ? pounce_victim() : -1;
        if (victim < 0) {
            b.critter_state = critter_call;
            a->victim = -1;
        } else {
            b.critter_state = critter_pounce;
            a->victim = s8(victim);
            // The claim keeps other critters off this player until critter_state_die or
            // critter_remove gives it back.
            g_player_targeted[victim] = 1;
        }
    } else {
        switch (b.critter_state) {
        case critter_wait:
        case critter_look:
        case critter_call: b.critter_state = critter_crawl; break;
        case critter_crawl:
        case critter_crawl_turned: {
            // Of the six remainders 0 calls, 1 and 2 look, and 3 to 5 crawl on, so about half the
            // strides are followed by another.
            const s32 r = wqRand(0, 0x7fff) % 6;
            b.critter_state = r == 0 ? critter_call : (r <= 2 ? critter_look : critter_crawl);
            break;
        }
        default: break;
        }
        // Only a plain crawl is refined by distance: at 52 units it becomes a look at the eye, at
        // 70 a near crawl, and at 76 or more it stays as it is.
        if (b.critter_state == critter_crawl) {
            if (b.eye_distance < critter_look_distance) b.critter_state = critter_look_at_eye;
            else if (b.eye_distance < critter_near_distance) b.critter_state = critter_crawl_near;
        }
    }
    b.critter_step = 0;
}

void bad_state(actor* a) {
    wqTrace("critter: state %u is outside the table; it is ended\n", unsigned(critter_block_of(a)->critter_state));
    critter_remove(a);
}

} // namespace

critter_block* critter_block_of(const actor* a) { return a ? static_cast<critter_block*>(a->class_block) : nullptr; }

void critter_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The head of the type data is copied whole further down, so a shorter record has to be
    // refused before anything is allocated.
    if (!a->spawn_data || a->spawn_data_size < critter_type_head) {
        wqTrace("critter: its %u bytes of type data do not lie in the event data; nothing made\n",
                unsigned(critter_type_head));
        actor_kill(a);
        return;
    }
    critter_block* b = static_cast<critter_block*>(task_alloc_block(sizeof(critter_block)));
    if (!b) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    // A zeroed block means no flags, no pulse, an open command list and neither enemy count left
    // yet. critter_block_init finds the block through class_block, so the pointer is stored before
    // that call.
    std::memset(b, 0, sizeof *b);
    a->class_block = b;
    critter_block_init(a);
    critter_type_record data;
    std::memcpy(&data, a->spawn_data, sizeof data);
    a->pos[1] = g_ground_height;
    a->accel[1] = critter_gravity;
    a->model.model_type = data.model_type;
    a->model.motion_id = data.first_motion;
    a->model.frame_counter = 0;
    a->model.motion_frame = 0;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4;
    std::memcpy(a->hit_pos, a->pos, sizeof a->hit_pos);
    a->radius = critter_radius;
    a->height = critter_height;
    // Both counts rise only after the last early return, and critter_uncount takes each back once.
    ++g_enemy_count;
    ++g_enemy_count_b;
    a->victim = -1;
    a->task.update = critter_update;
}

void critter_block_init(actor* a) {
    critter_block& b = *critter_block_of(a);
    critter_type_record data;
    std::memcpy(&data, a->spawn_data, sizeof data);
    b.critter_state = critter_wait;
    b.critter_step = 0;
    b.turn = data.wait_path;
    b.wait_frame = data.wait_frame;
    b.wait_motion = critter_motion_rest;
    b.edge_angle = data.edge_angle;
    // An edge angle of 0 asks for one taken from the view: the half angle less 512. With a focal
    // scale of 320 the half angle is 45 degrees, about 8192, which leaves about 7680.
    if (b.edge_angle == 0) {
        const f32 v = std::atan2(320.0f, g_focal_scale) * 65536.0f / 6.2831853f;
        b.edge_angle = s16(-512 + s32(v));
    }
    b.command_offset = critter_type_head;
}

void critter_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    critter_block* b = critter_block_of(a);
    if (!b) {
        wqTrace("critter: no class block; it is ended\n");
        critter_remove(a);
        return;
    }
    // The distance is measured on the ground plane, so height plays no part in the decision
    // thresholds.
    const f32 dx = a->pos[0] - g_view_pos[0];
    const f32 dz = a->pos[2] - g_view_pos[2];
    b->eye_distance = wqSqrt(dx * dx + dz * dz);
    // Taken before the state and the move, so that critter_push_apart can later tell how far the
    // head travelled in this update.
    world_of_part(a, 1, critter_head_pos);
    critter_check_hit(a);
    critter_decide(a);
    // The state indexes a table of function pointers, so it is checked after the last place that
    // changes it and before the lookup.
    if (b->critter_state >= critter_state_count) {
        bad_state(a);
        return;
    }
    critter_state_table[b->critter_state](a);
    critter_move(a);
    critter_draw(a);
    actor_update_view_position(1.0f);
    critter_push_apart(a);
}

void critter_check_hit(actor* a) {
    critter_block& b = *critter_block_of(a);
    if (!(a->flags & actor_hit_this_frame)) return;
    a->hp = 0;
    // Death is entered once. A hit on a critter already killed must not set the step back to 0 and
    // restart the fall.
    if (a->flags & actor_killed) return;
    a->flags |= actor_killed | actor_no_collision;
    // A decision still pending would be answered later in this same update and would replace
    // critter_die with another state.
    b.critter_flags &= ~critter_decision_due;
    b.critter_state = critter_die;
    b.critter_step = 0;
    part_order_player_hits();
    a->parts[2].part_model = 0;
    a->parts[2].part_size = 0.0f;
    effect_spawn_bone_splash(a, 2);
    const u32 hits = a->flags & (actor_hit_player0 | actor_hit_player1);
    // With exactly one player's hit bit set that player gets the shot; with both or neither a
    // random one does.
    const u32 shooter = hits == actor_hit_player0 ? 0u : (hits == actor_hit_player1 ? 1u : u32(wqRand(0, 0x7fff) & 1));
    ++g_players[shooter].prop_shots;
    sound_play_cue(cue_burst);
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
}

void critter_decide(actor* a) {
    critter_block& b = *critter_block_of(a);
    if (!(b.critter_flags & critter_decision_due)) return;
    // The request is cleared before it is answered, so one request gives one decision. The command
    // list goes first, and decide_alone runs only when it yields nothing.
    b.critter_flags &= ~critter_decision_due;
    if (next_command(a, b)) return;
    decide_alone(a, b);
}

void critter_move(actor* a) {
    critter_block& b = *critter_block_of(a);
    for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
    // Gravity is added after the position step, so a new velocity acts unchanged for its first
    // frame; the leap formula in critter_state_pounce counts on this. Clinging suspends gravity,
    // which keeps the critter in front of the camera.
    if (a->pos[1] > g_ground_height && !(b.critter_flags & critter_clinging)) a->vel[1] += a->accel[1];
}

void critter_pulse_step(critter_block& b) {
    if (!(b.critter_flags & critter_pulsing)) return;
    ++b.pulse_count;
    // The count runs on between pulses. k climbs to 29 and comes back, so k = 30 gives 28 and k =
    // 58 gives 0, and that last frame also raises critter_pulse_last for the state to see in the
    // next update.
    const s32 k = b.pulse_count % critter_pulse_period;
    if (k == critter_pulse_period - 1) b.critter_flags |= critter_pulse_last;
    else b.critter_flags &= ~critter_pulse_last;
    b.pulse_value = s16(k < 30 ? k : critter_pulse_period - 1 - k);
}

void critter_draw(actor* a) {
    critter_block& b = *critter_block_of(a);
    critter_pulse_step(b);
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
    // The head model follows the pulse value, written after the draw and so shown from the next
    // one. A killed critter is left out, because critter_check_hit has emptied this part and it
    // must stay empty.
    if (!(a->flags & actor_killed)) a->parts[2].part_model = critter_head_first_model + u32(b.pulse_value);
    // Bit 0x4000 freezes the motion's frame counter; critter_state_die sets it to hold the final
    // pose.
    if (!(a->flags & 0x4000)) ++a->model.frame_counter;
}

void critter_push_apart(actor* a) {
    critter_block& b = *critter_block_of(a);
    f32 p[3];
    world_of_part(a, 1, p);
    // A pouncing critter is not pushed, since a shove would take it off the path worked out for
    // its leap.
    if (b.critter_state != critter_pounce && collide_sphere_vs_bodies(p, a->height)) {
        const actor* other = static_cast<const actor*>(collide_last_object());
        const f32 depth = other ? other->hitter_depth : 0.0f;
        const f32 hx = p[0] - critter_head_pos[0];
        const f32 hz = p[2] - critter_head_pos[2];
        const f32 d = wqSqrt(hx * hx + hz * hz);
        // The push grows with the head's travel in this update. For a depth of 1 it is 0.05 at a
        // travel of 0.05, 0.15 at 0.5 and 0.3 at 1. Without a body record the depth is 0 and
        // nothing moves.
        const f32 f = d < 0.1f ? depth * 0.05f : (d <= 0.6f ? depth * 0.3f * d : depth * 0.3f);
        a->pos[0] += f * g_collision_hit.normal[0];
        a->pos[2] += f * g_collision_hit.normal[2];
        // The head point gets the same shift as the body, so the hit position stored below matches
        // the pushed place.
        p[0] += f * g_collision_hit.normal[0];
        p[2] += f * g_collision_hit.normal[2];
    }
    std::memcpy(a->hit_pos, p, sizeof a->hit_pos);
}

// The bits in counted let critter_state_die leave the second count early and critter_remove ask
// for both later without lowering it twice.
void critter_uncount(actor* a, u8 which) {
    critter_block* b = critter_block_of(a);
    if (!b) return;
    if ((which & critter_left_count) && !(b->counted & critter_left_count)) {
        b->counted |= critter_left_count;
        if (g_enemy_count > 0) --g_enemy_count;
    }
    if ((which & critter_left_count_b) && !(b->counted & critter_left_count_b)) {
        b->counted |= critter_left_count_b;
        if (g_enemy_count_b > 0) --g_enemy_count_b;
    }
}

void critter_remove(actor* a) {
    // Only a critter still holding a victim frees that player; one that died earlier has already
    // set victim to -1, so it cannot cancel a claim made since by another.
    if (a->victim == 0 || a->victim == 1) g_player_targeted[a->victim] = 0;
    a->victim = -1;
    // This has to come before the block is freed, because the record of which counts were left
    // lives in it.
    critter_uncount(a, critter_left_count | critter_left_count_b);
    if (a->target_index >= 0 && u32(a->target_index) < target_table_size) {
        // A player's lock is dropped only if it points at this critter's entry; locks on other
        // targets stay.
        for (u32 p = 0; p < 2; ++p)
            if (target_get_player_lock(p) == a->target_index) target_set_player_lock(-1, p);
        target_slot_clear(a->target_index);
    }
    if (critter_block* b = critter_block_of(a)) {
        a->class_block = nullptr;
        task_free_block(b);
    }
    actor_kill(a);
}

s32 critter_eye_angle(const actor* a) {
    const f32 in[3] = { a->pos[0] - g_view_pos[0], a->pos[1] - g_view_pos[1], a->pos[2] - g_view_pos[2] };
    f32 out[3] = { in[0], in[1], in[2] };
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(-s32(a->angle_y));
        matrix_rotate_z(-s32(a->angle_z));
        matrix_rotate_x(-s32(a->angle_x));
        matrix_transform_vector(in, out);
        matrix_pop(1);
    }
    // The eye from the critter: the offset reversed.
    return s32(s16(float_to_int(std::atan2(-out[0], -out[2]) * 65536.0f / 6.2831853f)));
}
