// The item box (prop kind 4): a box of one of twelve looks that opens with its tree animation
// when shot and brings out its item when its kind's count runs out.
#include "actor_record.h"
#include "actor_registry.h"
#include "box_rewards.h"
#include "camera_slots.h"
#include "game_state.h"
#include "item_box_content.h"
#include "item_box_looks.h"
#include "items.h"
#include "matrix_transforms.h"
#include "minigame_services.h"
#include "model_bank.h"
#include "model_tree.h"
#include "point_lights.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

using box_variant = item_box_look;
constexpr s32 box_variant_count = item_box_look_count;
const item_box_look (&box_variant_table)[item_box_look_count] = g_item_box_looks;
constexpr s32 variant_shows_item = 11;   // in game modes 1 and 11: the item itself, no box
constexpr s32 prop_kind_item_box = 4;
constexpr u32 shadow_model_large = 4405;

// The item box's view of the shared prop record: its look (a row of the looks table) lies in
// `index` and the item kind it gives in `variant`, each written once by the set-up.
struct item_box_fields {
    prop_record& p;
    // Both accessors are const yet give a writable reference, because p is a reference; the set-up
    // assigns through a const view.
    s16& look() const { return p.index; }
    s8& item_kind() const { return p.variant; }
};

// In other game modes this look goes through the same path as the rest, with its own table row.
bool shows_item(s32 variant) { return variant == variant_shows_item && (g_game_mode == 1 || g_game_mode == 11); }

// The single model drawn while the box is closed. For -1 draw_box uses the animation tree from the
// start.
s16 closed_model(s32 variant) {
    switch (variant) {
    case 2: return s16(item_box_crate_model);
    case 3: return s16(item_box_plain_model);
    case 8: return s16(item_box_chest_model);
    case 9: return s16(item_box_gift_model);
    default: return -1;
    }
}

// The camera moments are exact frames, and only the first is bound to a stage. The last case ends
// boxes in two areas of stage 16 whenever vs_first_turn_open gives 0.
bool ends_on_the_timeline() {
    if (g_stage == 0 && g_camera_path_id == 57 && g_camera_path_frame == 330) return true;
    if (g_camera_path_id == 63 && g_camera_path_frame == 150) return true;
    return g_stage == 16 && (g_area == 9 || g_area == 13) && vs_first_turn_open() == 0;
}

// While this holds, a shot does not open the box and is not saved for later: item_box_run clears
// the hit bit all the same.
bool shots_held_back() { return g_stage == 1 && g_area == 17 && g_event_flags[40] == 0; }

// Looks 1, 2, 8 and 9 cast none. The shadow takes the box's x and z without the shake, so it stays
// still while the box trembles.
void draw_shadow(const prop_record* p, s32 variant) {
    u32 model = 0;
    f32 size = 0;
    switch (variant) {
    case 0: case 3: case 6: case 7: case 10: case 11: model = shadow_model_large; size = 10; break;
    case 4: case 5: model = item_box_shadow_small; size = 8; break;
    default: return;
    }
    matrix_push(nullptr);
    // Laid at ground height, whatever the box's own height, and raised 0.2 so that it does not
    // coincide with the ground.
    matrix_translate(p->position[0], g_ground_height + 0.2f, p->position[2]);
    matrix_scale(size, 1.0f, size);
    model_draw(model);
    matrix_pop(1);
}

// Draws one of three forms: the bare item, the closed model, or the animation tree.
void draw_box(prop_record* p, s32 variant, f32 shake_x, f32 shake_z) {
    const s32 kind = item_box_fields{ *p }.item_kind();
    if (shows_item(variant)) {
        const reward_row& row = g_reward_table[kind];
        matrix_push(nullptr);
        matrix_translate(p->position[0], p->position[1] + row.height, p->position[2]);
        matrix_scale(row.scale, row.scale, row.scale);
        // Takes off the 0x8000 mark the set-up put on the id: 4355 (0x1103) is kept as 0x9103 and
        // comes back as 4355.
        model_draw(u32(u16(p->model)) & 0x7FFFu);
        matrix_pop(1);
        return;
    }
    if (!model_tree_ready(&p->anim)) return;
    matrix_push(nullptr);
    matrix_translate(p->position[0] + shake_x, p->position[1], p->position[2] + shake_z);
    matrix_rotate_y(p->angles[1]);
    if (g_stage == 3 && g_area == 17) matrix_scale(0.6f, 1.0f, 1.0f);
    // Frame 0 means closed. From the first shot on the frame is at least 1, so the tree replaces
    // the closed model.
    if (p->anim.frame == 0 && p->model > 0) {
        // The crate, chest and gift models are raised 0.8; the plain box is drawn at its place as
        // it is.
        if (u32(p->model) != item_box_plain_model) matrix_translate(0.0f, 0.8f, 0.0f);
        if (g_point_lights_on) model_draw_alt_lights(u32(p->model));
        else model_draw(u32(p->model));
    } else if (kind == 4 || g_stage == 3) {
        model_tree_draw_alt_lights(&p->anim);
    } else {
        model_tree_draw(&p->anim);
    }
    matrix_pop(1);
}

} // namespace

// Checks the item kind and the look before making the prop, as both index tables here, so bad
// spawn data leaves no half-made box.
void prop_create_item_box(actor* spawner) {
    const s32 parameter = prop_spawn_parameter(spawner);
    const s32 variant = s16(spawner->angle_z);
    if (parameter < 0 || parameter >= item_kind_count || variant < 0 || variant >= box_variant_count) {
        wqTrace("props: item box with item kind %d and look %d is outside the tables; nothing made\n", parameter,
                variant);
        return;
    }
    prop_record* p = prop_new(item_box_run);
    if (!p) return;
    const box_variant& v = box_variant_table[variant];
    prop_give_word(p, prop_kind_item_box, s16(parameter));
    const item_box_fields box{ *p };
    box.look() = s16(variant);
    p->position[0] = spawner->pos[0];
    p->position[1] = spawner->pos[1];
    p->position[2] = spawner->pos[2];
    p->angles[1] = s32(spawner->angle_y);
    p->head.radius = f32(v.radius);
    p->section_changes = -1;   // lives one section change more than its limit
    p->value = s16(prop_spawn_value(spawner));
    p->model = closed_model(variant);
    p->anim.tree = v.tree;
    p->anim.motion = v.motion;
    p->count = -1;
    if (shows_item(variant)) {
        // Replaces the closed model set above. The item's id carries the mark 0x8000, which makes
        // the s16 field negative; draw_box masks it off.
        p->model = s16(u16(g_reward_table[parameter].model | 0x8000u));
        p->head.word_class |= parameter == 19 ? word_class_panel_raised_96 : word_class_panel_raised_48;
    }
    // Caps the section limit at 4: 7 becomes 4, while 3 stays. It tests the spawn parameter, as
    // the final kind is chosen only below.
    if (parameter == 16 && g_stage == 1 && g_area == 6 && g_script_section == 2 && p->value > 4) p->value = 4;
    // Kind 16 stands for a kind chosen here; the box keeps the one it will give.
    box.item_kind() = s8(prop_item_count_setup(parameter, s32(spawner->angle_x)));
}

// One update of the box. anim.frame holds the state: 0 is closed and open to shots, above 0 the
// opening runs or is held. A shot moves it from 0 to 1, and nothing here brings it back.
void item_box_run(task_header* task) {
    prop_record* p = prop_of(task);
    const item_box_fields box{ *p };
    const s32 variant = box.look();
    const s32 kind = box.item_kind();
    // Checked again because the kind was chosen by prop_item_count_setup after the spawn check,
    // and both values index tables below.
    if (variant < 0 || variant >= box_variant_count || kind < 0 || kind >= item_kind_count) {
        prop_end(p);
        return;
    }
    const box_variant& v = box_variant_table[variant];

    prop_check_section_limit(p);
    if (ends_on_the_timeline()) prop_end(p);

    // A reference, so the changes below go straight into the record.
    u32& flags = p->head.flags;
    if (p->anim.frame == 0 && (flags & prop_flag_hit) && !shots_held_back()) {
        // Counted before the hit bit is cleared from the same flags.
        prop_count_shot(flags, 1);
        sound_play_cue(v.cue);
        flags &= ~prop_flag_hit;
        p->anim.frame = 1;
        spark_spawn_at_aim(prop_shot_player(flags), p, 1.5f);
        if (g_game_mode == 10) vs_first_turn_take_life(&p->head);
        prop_item_count_hit(p, kind);
        // The bare item has no lid to open, so it ends with the shot.
        if (shows_item(variant)) prop_end(p);
    }
    // Must follow the shot's handling, where prop_shot_player is given these flags to find who
    // fired.
    flags &= ~(prop_flag_hit_player0 | prop_flag_hit_player1 | prop_flag_hit);
    // Both offsets are taken before the amplitude decays, so this frame shakes at its full
    // strength. The two calls let x and z differ.
    const f32 shake_x = prop_shake_offset(p->amplitude, 151, 75);
    const f32 shake_z = prop_shake_offset(p->amplitude, 151, 75);
    prop_shake_decay(&p->amplitude, 0.85f);

    if (p->anim.frame > 0) {
        // The opening stops two short of the tree's frame count: with 30 frames, last is 28, and
        // the step to 29 ends the box or sets it back to 28.
        const s32 last = model_tree_frame_count(&p->anim) - 2;
        if (++p->anim.frame > last) {
            // Boxes of kinds 0 and 4 stay standing open; those of other kinds end here.
            if (kind != 0 && kind != 4) prop_end(p);
            // Never below 1: with a very short tree, 0 would make the box closed again and let it
            // be shot a second time.
            p->anim.frame = last > 1 ? last : 1;   // held open on its last frame
        }
    }

    draw_box(p, variant, shake_x, shake_z);
    draw_shadow(p, variant);
    // Only a closed box is registered as a target.
    if (p->anim.frame == 0) prop_register_at_height(p, f32(v.height));
    prop_keep_view(p);
}
