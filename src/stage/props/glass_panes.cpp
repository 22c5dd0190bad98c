// Breakable glass (prop kind 40): the panes of a set, each shattering into 40 shards when shot.
#include "glass_panes.h"

#include <cstring>
#include <iterator>

#include "camera_slots.h"
#include "float_to_int.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_kinds.h"
#include "prop_services.h"
#include "render_states.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr f32 pane_radius = 5.5f;
constexpr s32 variant_house = 0, variant_remembered = 1;
constexpr u32 remembering_off_mode = 3;   // game mode 3: variant 1 always whole, never marked
constexpr u32 flag_props_end = 119;
// Variant 0's shards start at 3.5 + 2.0 = 5.5 above the pane's place, those of other variants at
// 3.5.
constexpr f32 shard_rise = 3.5f, house_shard_rise = 2.0f;
// 0x666 is 1638 angle units, so 40 sectors make 65520, 16 short of the full 65536.
constexpr s32 shard_sector = 0x666;       // 40 shards round one turn
constexpr f32 shard_gravity = 0.02722f;
// Applied to the fall speed at the ground: a shard falling at -0.5 leaves upward at 0.2. The
// sideways speed is not reduced.
constexpr f32 shard_bounce = -0.4f;
constexpr u32 break_cues[2] = { 0x2D16A9, 0x2C16A9 };
constexpr u32 tall_window_model = 6299, screen_model = 6235, lamp_model = 6021;

s32 roll() { return wqRand(0, 32767); }
f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }
s32& shard_frames(prop_record& p) { return p.counters[0]; }
// 65536 units make a turn, so variant 1's yaw of 90 degrees gives 16384 (0x4000) and -90 gives
// -16384.
s32 degrees_to_angle(f32 degrees) { return float_to_int(degrees * 65536.0f / 360.0f); }

// Variant 0's pane i: the translation of the house corner, turned by its yaw, moved by the
// row's offset.
void house_place(prop_record& p, const glass_row& row) {
    if (!matrix_push(nullptr)) return;
    // The identity drops whatever matrix was current, so the position read back depends only on
    // the corner, the yaw and the row.
    matrix_identity();
    matrix_translate(glass_house_corner[0], glass_house_corner[1], glass_house_corner[2]);
    matrix_rotate_y(glass_house_yaw);
    // Moved after the turn, so x and z run along the turned house front. The row's y is not used:
    // each window stands at the corner's height, 16.821.
    matrix_translate(row.x, 0.0f, row.z);
    matrix_get_position(p.position);
    matrix_pop(1);
}

void set_uniform_scale(prop_record& p, f32 s) { p.scale[0] = p.scale[1] = p.scale[2] = s; }

// Gives the pane its place, whole model and look. Variants without a case keep the scale of 1 set
// by prop_create_glass_set, which must therefore come before this call.
void place_pane(prop_record& p, s32 variant, u32 i) {
    const glass_row& row = glass_places[variant].rows[i];
    if (variant == variant_house) {
        house_place(p, row);
        p.model = s16(glass_house_window_model);
        return;
    }
    p.position[0] = row.x, p.position[1] = row.y, p.position[2] = row.z;
    p.model = s16(glass_models[variant]);
    switch (variant) {
    case variant_remembered:
        p.angles[0] = degrees_to_angle(row.angle_x);
        p.angles[1] = degrees_to_angle(row.yaw);
        p.angles[2] = degrees_to_angle(row.angle_z);
        // Broken earlier in the stage: the broken model from the start.
        if (!(i < prop_once_group_count && g_prop_once_flags[i] == 1) && g_game_mode != remembering_off_mode) ++p.model;
        break;
    case 6:
        set_uniform_scale(p, 1.5f);
        // Of the six panes, 0 to 2 face a quarter turn one way and 3 to 5 a quarter turn the other
        // way.
        p.angles[1] = i <= 2 ? 0x4000 : 0xC000;
        break;
    case 9: set_uniform_scale(p, 0.8f); break;
    case 11:
        if (i < std::size(glass_scales_11)) set_uniform_scale(p, glass_scales_11[i]), p.angles[1] = glass_yaws_11[i];
        break;
    case 12:
        if (i < std::size(glass_scales_12)) set_uniform_scale(p, glass_scales_12[i]), p.angles[1] = glass_yaws_12[i];
        break;
    case 13: p.angles[1] = -22112; break;
    // A byte copy: angles must stay three s32 like the table, or the values would be torn.
    case 14: std::memcpy(p.angles, glass_angles_14, sizeof p.angles); break;
    case 17:
    case 18: p.angles[1] = -0x4000; break;
    case 19: p.angles[1] = i == 0 ? 10638 : -0x4000; break;
    default: break;
    }
}

// Tells whether the pane must go: by the event flag in stage 1 only, by its section limit, or at
// two fixed camera moments. Those are compared for equality, so the pane has to be updated on that
// very frame to see them.
bool ends_now(prop_record& p) {
    if (g_stage == 1 && g_event_flags[flag_props_end]) return true;
    if (prop_section_passed(&p, p.value)) return true;
    return (g_camera_path_id == 116 && g_camera_path_frame == 80) || (g_camera_path_id == 119 && g_camera_path_frame == 10);
}

// The shards burst out round the pane, each within its own sector. The draws go one after
// another in this order: the replays depend on it.
void burst(glass_pane& g) {
    prop_record& p = g.prop;
    const f32 rise = shard_rise + (p.variant == variant_house ? house_shard_rise : 0.0f);
    for (u32 i = 0; i < glass_shard_count; ++i) {
        glass_shard& s = g.shards[i];
        const s32 a = s32(i) * shard_sector;
        s.position[0] = p.position[0];
        s.position[1] = p.position[1] + rise;
        s.position[2] = p.position[2];
        // Each draw is a statement of its own, since C++ leaves the order of calls inside one
        // expression open. A shard takes 11 draws, a pane 440; adding, dropping or moving one
        // shifts every later draw.
        for (s16& angle : s.angles) angle = s16(roll());
        // The sector's start plus 0 to 512 units. Shard 10 starts at 16380, about a quarter turn,
        // so its sine is near 1 and it flies along +x at 0 to 0.25 a frame.
        const s32 ax = a + roll() % 513;
        const f32 out_x = f32(roll() % 26) / 100.0f;
        s.velocity[0] = sin16(ax) * out_x;
        s.velocity[1] = f32(roll() % 81) / 100.0f;
        const s32 az = a + roll() % 513;
        const f32 out_z = f32(roll() % 26) / 100.0f;
        s.velocity[2] = cos16(az) * out_z;
        for (s16& spin : s.spins) spin = s16(roll() % 1025 - 512);
    }
}

// Turns a whole pane into a broken one, once: prop_glass_run calls it only while glass_flag_broken
// is clear, and this sets it.
void shatter(glass_pane& g) {
    prop_record& p = g.prop;
    burst(g);
    prop_count_shot(p.head.flags, 1);
    // This draw picks the cue and must stay after the burst's 440 to keep the sequence.
    sound_play_cue(break_cues[roll() & 1]);
    p.head.flags = (p.head.flags & ~prop_flag_hit) | glass_flag_broken;
    p.model = p.variant == variant_house ? s16(glass_house_window_model + 1) : s16(p.model + 1);
    // A flag of 1 means whole and 0 broken; place_pane reads the same entry when the set is made
    // again. The cast to u32 makes a negative index fail the bound too.
    if (p.variant == variant_remembered && g_game_mode != remembering_off_mode && u32(p.index) < prop_once_group_count)
        g_prop_once_flags[p.index] = 0;
}

// Moves the shards one step and draws them, so they advance only on frames when this is called. It
// also counts those frames, and prop_glass_run stops calling it at glass_shard_frames.
void draw_shards(glass_pane& g) {
    prop_record& p = g.prop;
    if (g_stage == 0 && g_area == 1) render_set_tint(0.5f, 1.0f, 0.5f);
    else render_set_tint(1.0f, 1.0f, 0.8f);
    const bool floor_holds = !(g_stage == 1 && g_area == 16);
    const f32 scale = f32(glass_shard_scales[p.variant]) / 100.0f;
    for (u32 i = 0; i < glass_shard_count; ++i) {
        glass_shard& s = g.shards[i];
        // Gravity goes in before the move. The fastest shard, starting at 0.80, therefore climbs
        // for about 29 frames before it falls.
        s.velocity[1] -= shard_gravity;
        for (u32 c = 0; c < 3; ++c) {
            s.position[c] += s.velocity[c];
            // Added as unsigned and cut back to 16 bits so the angle wraps round the turn: 32700 +
            // 512 = 33212 becomes -32324.
            s.angles[c] = s16(u16(s.angles[c]) + u16(s.spins[c]));
        }
        if (floor_holds && s.position[1] < g_ground_height + 1.0f) {
            s.position[1] = g_ground_height + 1.0f;
            s.velocity[1] *= shard_bounce;
        }
        // Without a matrix only the drawing is skipped; the shard has already moved.
        if (!matrix_push(nullptr)) continue;
        matrix_translate(s.position[0], s.position[1], s.position[2]);
        matrix_rotate_z(s.angles[2]);
        matrix_rotate_y(s.angles[1]);
        matrix_rotate_x(s.angles[0]);
        matrix_scale(scale, scale, scale);
        model_draw(glass_shard_model_first + i);
        matrix_pop(1);
    }
    light_apply_scene_light0();
    ++shard_frames(p);
}

void draw_pane(prop_record& p) {
    if (matrix_push(nullptr)) {
        matrix_translate(p.position[0], p.position[1], p.position[2]);
        prop_rotate(p.angles, prop_turn_zyx);
        // Variants 13 and 14 stretch each axis on its own from the tables. The others use scale[0]
        // for all three axes.
        if (p.variant == 13) matrix_scale(glass_draw_scale_13[0], glass_draw_scale_13[1], glass_draw_scale_13[2]);
        else if (p.variant == 14) matrix_scale(glass_draw_scale_14[0], glass_draw_scale_14[1], glass_draw_scale_14[2]);
        else matrix_scale(p.scale[0], p.scale[0], p.scale[0]);
        model_draw(u32(u16(p.model)));
        matrix_pop(1);
    }
    if (p.variant == 9 && matrix_push(nullptr)) {
        const f32* at = glass_frame_places[p.index == 0 ? 0 : 1];
        matrix_translate(at[0], at[1], at[2]);
        // The frame follows the pane's state: 6299 + 150 = 6449 while whole, and 6300 + 150 =
        // 6450, the broken frame, after the shot.
        model_draw(u32(u16(p.model)) + glass_frame_model_step);
        matrix_pop(1);
    }
}

// Height above the pane's place at which it is registered for shots. It is chosen by the whole
// model's id, so a new model needs a case here unless 0 suits it.
f32 shot_height(const prop_record& p) {
    f32 h = p.variant == variant_house ? 2.5f : 0.0f;
    if (u32(u16(p.model)) == tall_window_model) h = 8.0f;
    if (u32(u16(p.model)) == screen_model || u32(u16(p.model)) == lamp_model) h = 5.0f;
    return h;
}

} // namespace

// Makes one task per pane, with the pane's number kept in index, which later selects its
// remembered flag and its frame place.
void prop_create_glass_set(actor* spawner) {
    const s32 variant = prop_spawn_parameter(spawner);
    if (variant < 0 || variant >= glass_variant_count) {
        wqTrace("props: glass set %d is outside 0..19; nothing made\n", variant);
        return;
    }
    const glass_rows_span& places = glass_places[variant];
    // The smaller of the two counts, so a disagreement between the tables can't read past the
    // rows.
    const u32 panes = glass_set_counts[variant] < places.count ? glass_set_counts[variant] : places.count;
    for (u32 i = 0; i < panes; ++i) {
        prop_record* made = prop_new_sized(prop_glass_run, sizeof(glass_pane));
        // Panes already made stay; only the rest of the set is missing.
        if (!made) return;   // the task heap traced it
        prop_record& p = *made;
        p.value = s16(prop_spawn_value(spawner));
        p.section_changes = 0;
        p.index = s16(i);
        p.head.radius = pane_radius;
        set_uniform_scale(p, 1.0f);
        p.variant = s8(variant);
        place_pane(p, variant, i);
    }
}

// One update of a pane: end it if its time is over, shatter it on a fresh hit, then draw the
// shards and the pane. A broken pane goes on being drawn with its broken model after its shards
// are gone, but is no longer registered as a target.
void prop_glass_run(task_header* task) {
    glass_pane& g = *glass_pane_of(task);
    prop_record& p = g.prop;
    // The variant is checked first because it indexes the shard scale table later on.
    if (p.variant < 0 || p.variant >= glass_variant_count || ends_now(p)) {
        prop_end_release_word(&p);
        return;   // outside a task walk the end comes back
    }
    const u32 flags = p.head.flags;
    const bool remembered_broken =
        p.variant == variant_remembered && !(u32(p.index) < prop_once_group_count && g_prop_once_flags[p.index] != 0);
    if ((flags & prop_flag_hit) && !(flags & glass_flag_broken) && !remembered_broken) shatter(g);
    prop_clear_player_bits(&p);

    // Reads the flags again instead of the copy above, since shatter may just have set the broken
    // bit: the shards then appear on the frame of the shot itself.
    if ((p.head.flags & glass_flag_broken) && shard_frames(p) < glass_shard_frames) draw_shards(g);
    draw_pane(p);
    if (!(p.head.flags & glass_flag_broken)) prop_register_at_height(&p, shot_height(p));
    prop_keep_view(&p);
}
