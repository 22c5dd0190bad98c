// The floating box (prop kind 43): a box of one of the item box's looks bobbing and swaying on
// water. Its first accepted shot brings out its reward, whatever its item kind, and opens it
// (a plain box cracks open instead); later shots are ignored. Look -1 is a box that takes no
// shots at all.
#include "box_rewards.h"
#include "camera_slots.h"
#include "item_box_content.h"
#include "item_box_looks.h"
#include "item_crates.h"
#include "items.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr s32 look_none = -1;             // shown, bobbing, never shot
constexpr s32 bob_speed = 0x200;
constexpr f32 first_amplitude = 1.5f;
constexpr f32 shot_height = 6.0f;
constexpr s32 swing_divisor = 48;
constexpr f32 closed_lift = 0.8f;

s32 roll() { return wqRand(0, 32767); }

// Swing steps: at construction (96 - r or -64 - r), at each whole bob (144 - r or -112 - r).
s32 swing_step(s32 flip, s32 base) {
    const s32 side = (roll() & 1) * flip;
    return side + base - roll() % 33;
}

bool plain_box(const prop_record* p) { return p->anim.tree == 0 && p->model > 0; }

void draw(prop_record* p) {
    if (!model_tree_ready(&p->anim) || p->anim.frame >= model_tree_frame_count(&p->anim) - 2) return;
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    prop_rotate(p->angles, prop_turn_zyx);
    if (plain_box(p)) {
        model_draw(u32(p->model));
    } else if (p->anim.frame == 0 && p->anim.tree == 7) {
        matrix_translate(0.0f, closed_lift, 0.0f);
        model_draw(item_box_crate_model);
    } else {
        model_tree_draw(&p->anim);
    }
    matrix_pop(1);
}

void open_on_shot(prop_record* p, s32 look) {
    u32& flags = p->head.flags;
    if (!(flags & prop_flag_hit) || (flags & prop_flag_done) || look == look_none) return;
    flags &= ~prop_flag_hit;
    if (p->anim.frame == 0) {
        const item_box_look& row = g_item_box_looks[look];
        const u32 player = prop_shot_player(flags);
        sound_play_cue(row.cue);
        spark_spawn_at_aim(player, p, 1.5f);
        if (plain_box(p)) {
            prop_count_shot(flags, 0);
            p->model = s16(item_box_plain_open_model);
            p->angles[1] = camera_displayed_yaw();
            flash_spawn_at_aim(player, p);
        } else {
            prop_count_shot(flags, 1);
            p->anim.frame = 1;
        }
    }
    flags |= prop_flag_done;
    p->reward_kind = p->variant;
    box_reward_give(p);
}

} // namespace

void floating_box_set_up(prop_record* p, const actor* spawner) {
    const s32 parameter = prop_spawn_parameter(spawner);
    const s32 look = s16(spawner->angle_z);
    if (parameter < 0 || parameter >= item_kind_count || look < look_none || look >= item_box_look_count) {
        wqTrace("props: floating box with item kind %d and look %d is outside the tables; nothing made\n", parameter,
                look);
        prop_end(p);   // ends at its first update, before it draws or counts anything
        return;
    }
    p->index = s16(look);
    p->variant = s8(parameter);
    p->anim.tree = -1;   // look -1: no tree, nothing of the box's table
    if (look != look_none) {
        const item_box_look& row = g_item_box_looks[look];
        p->head.radius = f32(row.radius);
        p->anim.tree = row.tree;
        p->anim.motion = row.motion;
    }
    p->base[1] = p->position[1];
    p->spins[0] = swing_step(-160, 96);
    p->spins[2] = swing_step(-160, 96);
    p->amplitude = first_amplitude;
    p->angles[0] = p->angles[2] = 0;
    p->model = look == 3 ? s16(item_box_plain_model) : s16(-1);
    if (parameter == 16) p->variant = s8(prop_item_count_setup(16, s32(spawner->angle_x)));
}

void floating_box_run(task_header* task) {
    prop_record* p = prop_of(task);
    const s32 look = p->index;
    if (look < look_none || look >= item_box_look_count || p->variant < 0 || p->variant >= item_kind_count) {
        prop_end(p);
        return;
    }
    prop_check_section_limit(p);
    open_on_shot(p, look);
    prop_clear_player_bits(p);

    if (p->anim.frame > 0) {
        const s32 last = model_tree_frame_count(&p->anim) - 2;
        if (p->anim.frame <= last) ++p->anim.frame;   // held past the end, where it no longer draws
        if (p->anim.frame > last && p->variant == 0) {
            prop_end(p);
            return;
        }
    }

    if (prop_bob_step(&p->phase, bob_speed, p->base[1], p->amplitude, &p->position[1])) {
        p->spins[0] = swing_step(-256, 144);
        p->spins[2] = swing_step(-256, 144);
        p->amplitude = f32(roll() % 51) / 100.0f + 0.25f;
    }
    prop_spring_step(&p->angles[0], &p->spins[0], swing_divisor, 1);
    prop_spring_step(&p->angles[2], &p->spins[2], swing_divisor, 1);

    draw(p);
    if (look != look_none) prop_register_at_height(p, shot_height);
    prop_keep_view(p);
}
