// The common zombie's constructor and set-up: what the spawn data and options make of it.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "framework_services.h"
#include "game_state.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "type_data_size.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_split.h"
#include "zombie_body.h"
#include "zombie_draw.h"
#include "zombie_follow.h"
#include "zombie_carry.h"
#include "zombie_states.h"
#include "zombie_tables.h"

namespace {
constexpr s32 motion_first = 1013;
constexpr s32 motion_first_variant4 = 1111;
constexpr s16 state_appear = 31;          // counted only when its event flag rises
constexpr u32 held_part_flags = 0x51;
constexpr u32 held_object_offset = 16;    // the data word kinds 2, 3 and 14 hold
constexpr u32 data_bytes_needed = zombie_type_data;   // kind, variant, initial state, next state
static_assert(held_object_offset + 4 == zombie_held_type_data);

// The byte is signed, so 0xff reads as -1 and fails the range checks in zombie_init. The index is
// not checked here; the size test there has to come first.
s32 data_byte(const actor* a, u32 i) { return s8(a->spawn_data[i]); }

u32 held_object(const actor* a) {
    // Data shorter than 20 bytes gives object 0. The word is copied out with memcpy because the
    // byte pointer need not be aligned for a u32.
    if (a->spawn_data_size < held_object_offset + 4) return 0;
    u32 w;
    std::memcpy(&w, a->spawn_data + held_object_offset, 4);
    return w;
}

void hold_in_part(actor* a, u32 part, u32 object) {
    a->parts[part].part_flags |= held_part_flags;
    a->parts[part].part_size = 0.0f;
    a->parts[part].class_word = s32(object);
}

// Pushing against walls and bodies is switched off for a fading zombie. Kind 9 starts at 0.25 with
// steps of 0.01666667, so 45 steps reach 1; kind 18 needs 30 steps from 0.
void fade_in(actor* a, f32 alpha, f32 step) {
    a->behaviour_flags &= ~(zb_walls_push | zb_bodies_push);
    a->zombie_flags |= zf_fading;
    a->fade_alpha = alpha;
    a->fade_step = step;
    a->armour = 100.0f;   // the fade delay
}

// Kind 18 carries a kind 9 rider: a cleared actor of its own that copies its place and data.
void make_rider(actor* a) {
    task_header* t = task_create(zombie_init, sizeof(actor));
    // Without a free task kind 18 simply goes on without a rider.
    if (!t) return;
    task_clear_work(t);
    actor* r = actor_of(t);
    r->flags = actor_alive;
    // The rider shares the spawn data by pointer, so the block has to stay valid until the rider's
    // own zombie_init has read it.
    r->spawn_data = a->spawn_data;
    r->spawn_data_size = a->spawn_data_size;
    std::memcpy(r->pos, a->pos, sizeof r->pos);
    std::memcpy(r->vel, a->vel, sizeof r->vel);
    std::memcpy(r->accel, a->accel, sizeof r->accel);
    r->angle_x = a->angle_x;
    r->angle_y = a->angle_y;
    r->angle_z = a->angle_z;
    std::memcpy(r->view_pos, a->view_pos, sizeof r->view_pos);
    std::memcpy(r->ground_pos, a->ground_pos, sizeof r->ground_pos);
    std::memcpy(r->prev_view_pos, a->prev_view_pos, sizeof r->prev_view_pos);
    r->variant = a->variant;
    r->ridden = actor_ref_to(a);
    // This is set before the rider's zombie_init runs, which then takes kind 9 instead of the
    // data's first byte. Otherwise that byte would make it another kind 18, with a rider of its
    // own.
    r->model.model_type = 9;
    r->hp = 999;
    r->hp_initial = 999;
}
} // namespace

void zombie_setup(actor* a) {
    if (a->behaviour_flags & zb_alt_lights) a->aux_flags |= zombie_aux_second_lights;
    // The spawn options share bits with the running flags, so each one is moved to its own word
    // and cleared here.
    if (a->flags & 0x2) {
        a->aux_flags |= zombie_aux_option_a;
        a->flags &= ~0x2u;
    }
    if (a->flags & 0x4) {
        a->aux_flags |= zombie_aux_option_b;
        a->flags &= ~0x4u;
    }
    if (a->flags & 0x8) {
        // Carried from the start. The option's bit is also the hit bit: cleared so that the
        // first update does not take it for a hit.
        a->flags &= ~0x8u;
        std::memcpy(a->anchor, a->pos, sizeof a->anchor);
        a->behaviour_flags |= zb_carried;
        a->carry_yaw = s32(a->angle_y);
        zombie_carried_step(a);
        a->behaviour_flags |= zb_scripted_move;
    }
    if (a->flags & 0x20) {
        a->word_class |= word_class_word_off;
        a->flags &= ~0x20u;
    }
    static const u32 range_options[3][2] = { { 0x10000000, word_class_range_a },
                                             { 0x20000000, word_class_range_b },
                                             { 0x40000000, word_class_range_c } };
    // The first option found wins and ends the loop; a second one keeps its bit in flags.
    for (const auto& o : range_options) {
        if (a->flags & o[0]) {
            a->word_class |= o[1];
            a->flags &= ~o[0];
            break;
        }
    }
    if (a->flags & 0x80000000) {
        a->word_class |= 0x4008000;
        a->flags &= ~0x80000000u;
    }

    switch (a->model.model_type) {
    case 2:
    case 3:
        if (a->model.model_type == 2) a->behaviour_flags |= zb_stand_first;
        a->flags |= 0x400;   // nothing is severed
        hold_in_part(a, 5, held_object(a));
        hold_in_part(a, 8, held_object(a));
        // The loop cue is chosen by model_type, so the kind must already be stored in the model.
        zombie_loop_sound_take(a);
        break;
    case 9: fade_in(a, 0.25f, 0.01666667f); break;
    case 12:
        a->behaviour_flags |= zb_kind12_parts;
        // The height falls from 3.5 to 2.8 here. A state chosen by zombie_make_crawler does not
        // last, because zombie_init writes the first state afterwards.
        if (a->variant == 4) zombie_make_crawler(a);
        break;
    case 14: hold_in_part(a, 5, held_object(a)); break;
    case 18:
        fade_in(a, 0.0f, 0.03333334f);
        a->flags |= 0x48500;
        make_rider(a);
        break;
    default: break;
    }
}

void zombie_init(task_header* task) {
    actor* a = actor_of(task);
    // Both globals are set first because the leap routines, among others, work on the current
    // actor instead of taking one.
    g_current_enemy = g_current_actor = a;
    // A follower's leader word becomes a checked reference while the leader's block is surely
    // still held (the frame it spawned us), whatever the leader does later.
    if (a->route) zombie_leader(a);
    // Checked before anything is registered or counted: a damaged record ends here, uncounted.
    a->aux_flags |= zombie_aux_uncounted;
    if (!a->spawn_data || a->spawn_data_size < data_bytes_needed) {
        zombie_end_invalid(a, "spawn data missing");
        return;
    }
    // A rider arrives with model_type 9 already set and keeps it; its data still names the kind of
    // the zombie it rides.
    const s32 kind = a->model.model_type == 9 ? 9 : data_byte(a, 0);
    const s32 variant = data_byte(a, 1);
    const s32 first_state = data_byte(a, 2);
    if (!zombie_kind_variant_valid(kind, variant) || first_state < 0 || first_state >= zombie_state_count) {
        // The rejected values are stored so that the trace in zombie_end_invalid can print them.
        a->model.model_type = s16(kind);
        a->variant = variant;
        a->state = s16(first_state);
        zombie_end_invalid(a, "kind, variant or state outside the class tables");
        return;
    }

    a->model.motion_id = a->variant == 4 ? motion_first_variant4 : motion_first;
    a->model.model_type = s16(kind);
    a->variant = variant;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4;
    a->model.rotation_order = 1;
    a->model.draw_bone = zombie_draw_part;
    a->model.root_hook = zombie_body_hook;
    // The counter starts between 0 and 9, so that zombies with different entries differ: entry 23
    // gives 3, and entry 0 or no entry gives 0. It is read after model_init, which enters the
    // actor in the word-target table.
    a->model.frame_counter = a->target_index > 0 ? a->target_index % 10 : 0;

    a->radius = zombie_radius(kind);
    a->height = 3.5f;
    a->hitter = {};
    // The parameter is sign-extended: 0x0010 gives 0x60000010, while a negative value sets all of
    // the upper 16 bits as well. This overwrites the whole word, so it has to precede
    // zombie_setup, which edits it.
    a->behaviour_flags = 0x60000000u | u32(s32(s16(a->spawn_param)));
    a->range_class = kind == 0 ? 2 : 0;
    if (!(a->flags & 0x40000)) {
        const f32 d[3] = { g_view_pos[0] - a->pos[0], g_view_pos[1] + 15.0f - a->pos[1], g_view_pos[2] - a->pos[2] };
        math_vector_to_angles_yx(d[0], d[1], d[2], &a->head_pitch, &a->head_yaw);
    }
    // Needs the kind, variant, height and behaviour flags from above. It can change state and
    // step, so both are written after it.
    zombie_setup(a);

    // Minus one means no claimed player; zombie_release_victim acts on 0 and 1.
    a->victim = -1;
    a->near_slot = 255;
    a->state = s16(first_state);
    a->step = 0;
    if (g_game_mode == 3) a->model.draw_bone = zombie_draw_part_plain;
    if (variant == 4) a->word_class |= word_class_panel_raised_96;
    // A rider leaves with zombie_aux_uncounted still set, so its end takes nothing off the enemy
    // counts.
    if (kind == 9) {
        a->task.update = zombie_update_rider;
        return;
    }
    if (first_state != state_appear) {
        // Clearing the mark and raising both counts belong together: zombie_uncount and
        // zombie_uncount_b subtract only when the mark is clear.
        a->aux_flags &= ~zombie_aux_uncounted;
        ++g_enemy_count;
        ++g_enemy_count_b;
    }
    a->task.update = zombie_update;
}
