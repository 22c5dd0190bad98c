// The giant's record, drawing, hit reaction, walking and footfalls, its entrances beside the
// mounted boss, its fall and its remains.
#include "giant.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "model_bank.h"
#include "framework_services.h"
#include "game_state.h"
#include "giant_partner.h"
#include "hit_effects.h"
#include "hud_picture_text.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "mounted_boss.h"
#include "player_records.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"

// Builds the giant's record and runs it through four states: entrance, combat, fall and remains.
// giant_init checks the variant, takes the class block and enters both enemy counts; after that
// giant_update calls, each frame, the function that the variant and state select. The entrances
// hand over to combat once the partner fights, and the fall hands over to the remains when its
// motion is done. Footfalls, hit reaction, walking and drawing are helpers that the combat code
// calls. The block's counted bits record which enemy counts still include this giant, so that each
// is given back once.
const s16 giant_motion_pairs[giant_role_count][2] = {
    { 958, 959 }, { 955, 956 }, { 953, 954 }, { 953, 954 }, { 947, 948 }, { 950, 951 },
};
const giant_attack_record giant_attack_table[4] = {
    { 942, 164, 50.0f, 149, 4 },
    { 943, 132, 50.0f, 120, 4 },
    { 944, 150, 45.0f, 139, 4 },
    { 944, 150, 45.0f, 139, 4 },
};

namespace {

using giant_state_fn = void (*)(actor*);
// Rows are variants and columns are the giant_state values, so the enum and the column order must
// change together. The fall and the remains are the same functions in all four rows.
const giant_state_fn giant_state_table[giant_variant_count][4] = {
    { giant_entrance_a_run, giant_combat_run, giant_dying_run, giant_remains_run },
    { giant_entrance_b_run, giant_combat_run, giant_dying_run, giant_remains_run },
    { giant_word_start_run, giant_word_combat_run, giant_dying_run, giant_remains_run },
    { giant_sequence_start_run, giant_sequence_combat_run, giant_dying_run, giant_remains_run },
};

constexpr f32 ground_a_x = -1042.8f, ground_a_z = -475.7f;
constexpr u32 yaw_entrance_a = 0xC6DD;
constexpr u32 path_entrance_a = 63, path_entrance_b = 224, path_dust = 361;
constexpr u32 dust_model = 6301;
// Hits on part 2 are shown at part 9, because giant_init leaves part 2 without a model or a size.
constexpr u32 head_part = 2, head_shown_at = 9;
constexpr s32 dust_frames = 80;

// Frames are compared exactly with the playing motion's frame, and -1 fills the places a motion
// does not need. Motion 955, for example, has footfalls at frames 75 and 166 only.
struct footfall_row {
    s16 motion;
    s16 frames[4];
};
const footfall_row footfalls[] = {
    { 958, { 55, 129, 207, 282 } }, { 959, { 45, 103, 167, 225 } }, { 955, { 75, 166, -1, -1 } },
    { 956, { 60, 132, -1, -1 } },   { 947, { 57, 90, -1, -1 } },    { 948, { 47, 72, -1, -1 } },
};
const footfall_row stagger_cue_frames[] = { { 950, { 15, 30, 40, -1 } }, { 951, { 13, 24, 30, -1 } } };

actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

bool hit_mode() { return g_game_mode == 3 || g_game_mode == 9 || g_game_mode == 10; }

// The reference is resolved on each call instead of keeping a pointer, and the kind is checked
// too. A reference that resolves to nothing, or to another kind of actor, counts as having no
// partner.
actor* partner_of(const giant_block& b) {
    actor* p = actor_ref_get(b.partner);
    return p && actor_kind(*p) == mounted_boss_body_type ? p : nullptr;
}

// Data too short for the value reads as -1, which giant_remains_run takes as no end path. The copy
// by memcpy keeps an odd offset from becoming a misaligned read.
s16 type_i16(const actor* a, u32 at) {
    if (!a->spawn_data || a->spawn_data_size < at + 2) return -1;
    s16 v;
    std::memcpy(&v, a->spawn_data + at, sizeof v);
    return v;
}

// Leaves whatever it still counts, gives back its entries and its block, and ends.
void giant_end(actor* a) {
    // Each count drops only while its bit is set, so a giant that left a count during its fall is
    // not subtracted again. A record without a block has nothing to give back here.
    if (giant_block* b = giant_block_of(a)) {
        if (b->counted & giant_counted_b) --g_enemy_count_b;
        if (b->counted & giant_counted) --g_enemy_count;
        a->class_block = nullptr;
        task_free_block(b);
    }
    target_slot_remove(a);
    actor_focus_slot_release(a);
    actor_kill(a);
}

// The partner's state, or -1 without one.
s32 partner_state(const giant_block& b) {
    const actor* p = partner_of(b);
    return p ? p->state : -1;
}

// The sub-state goes back to 0 because combat numbers its own steps from there; a leftover
// entrance step would start the fight in the middle of its cycle.
void enter_combat(actor* a, giant_block& b) {
    b.combat_point[0] = a->pos[0] - 50.0f;
    b.combat_point[1] = a->pos[1];
    b.combat_point[2] = a->pos[2];
    a->state = giant_state_combat;
    a->step = giant_phase_fighting;
    b.sub_state = 0;
}

} // namespace

word_sequence_block g_giant_sequence_block = {};

giant_block* giant_block_of(const actor* a) { return a ? static_cast<giant_block*>(a->class_block) : nullptr; }

// The remainder and the mask keep both indexes inside the table. The stagger role (4) in phase 1
// gives motion 948.
s32 giant_motion(const giant_block& b, u32 role) { return giant_motion_pairs[role % giant_role_count][b.phase & 1]; }

// The choice selects the pair and the phase the row within it: choice 0 in phase 1 is row 1,
// motion 943 with range 50. Choice 1 gives rows 2 and 3, which are equal, so the phase changes
// nothing there.
const giant_attack_record& giant_attack(const giant_block& b) {
    return giant_attack_table[u32((b.phase & 1) + 2 * (b.attack_choice & 1))];
}

// Higher levels walk more slowly: level 0 gives 0.125 a frame and level 5 gives 0.1.
f32 giant_walk_speed(s32 level) { return 0.1f + 0.005f * f32(5 - level); }

// Height is left out, so a giant standing above or below the view still measures its reach along
// the ground.
f32 giant_distance(const actor* a) {
    const f32 dx = a->pos[0] - g_view_pos[0], dz = a->pos[2] - g_view_pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

// With turn set, the yaw is taken anew from the view position before moving; without it, the last
// yaw stays and the path is straight. The rotated direction has length 1, so speed is the distance
// covered per call. If no matrix can be pushed, the position stays as it was.
void giant_walk_step(actor* a, f32 speed, bool turn) {
    if (turn) {
        s32 yaw = 0;
        math_yaw_between_points(a->pos[0], a->pos[2], g_view_pos[0], g_view_pos[2], &yaw);
        a->angle_y = u32(yaw) & 0xFFFF;
    }
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    // The yaw is the eye's bearing from behind the giant; turned by it, -z points at the eye.
    matrix_rotate_y(s32(a->angle_y & 0xFFFF));
    const f32 forward[3] = { 0.0f, 0.0f, -1.0f };
    f32 v[3];
    matrix_transform_point(forward, v);
    matrix_pop(1);
    a->pos[0] += speed * v[0];
    a->pos[2] += speed * v[2];
}

// The playing motion decides whether a foot lands, so callers need not know which motion is on;
// walking only selects the cue. Call it once a frame, since a second call on the same frame would
// repeat the sound.
void giant_footfalls(actor* a, bool walking) {
    const s32 frame = a->model.motion_frame;
    for (const footfall_row& r : footfalls) {
        if (r.motion != a->model.motion_id) continue;
        for (s16 f : r.frames) {
            if (f != frame) continue;
            // A shake already running is left alone, so a footfall cannot cut the 48 set by the
            // entrance down to 24.
            if (g_screen_shake == 0) g_screen_shake = 24;
            const s32 v = a->variant;
            const u32 cue = v == 1 ? (walking ? 0x2523A9u : 0x2723A9u) : (walking ? 0x218A9u : 0x418A9u);
            sound_play_cue(cue);
        }
    }
}

void giant_stagger_cues(actor* a) {
    for (const footfall_row& r : stagger_cue_frames)
        if (r.motion == a->model.motion_id)
            for (s16 f : r.frames)
                if (f == a->model.motion_frame) sound_play_cue(0x3C16A9);
}

void giant_hit_react(actor* a) {
    if (!hit_mode() || !(a->flags & actor_hit_this_frame)) return;
    giant_block* b = giant_block_of(a);
    // Each player's hit is handled on its own, so two hits in one frame give two bursts. Part 0
    // and numbers beyond the bones give no burst, and part_hit goes back to 0 once handled.
    for (u32 p = 0; p < 2; ++p) {
        s32 part = a->part_hit[p];
        if (part == s32(head_part)) part = s32(head_shown_at);
        if (part > 0 && part < s32(actor_bone_count)) {
            const actor_part& bp = a->parts[part];
            // The burst is placed in front of the part by its size along view z, then carried from
            // view space into the world by the current camera's matrix.
            const f32 local[3] = { bp.part_view_pos[0], bp.part_view_pos[1], bp.part_view_pos[2] + bp.part_size };
            effect_place place{};
            if (matrix_push(g_camera_slots[g_camera_index % camera_slot_count].world)) {
                matrix_transform_point(local, place.position);
                matrix_pop(1);
            }
            const bool light = part == 1 || part == 3 || part == 4 || part == 6 || part == 7 || part == 9 ||
                               part == 11 || part == 14;
            effect_spawn_burst(place, light ? 90 : 92, p);
            sound_play_cue(light ? 0x1216A9 : 0x1316A9);
        }
        const u32 bit = p ? actor_hit_player1 : actor_hit_player0;
        if (part >= 0 && part < s32(actor_bone_count)) a->parts[part].part_flags &= ~(actor_part_hit_this_frame | bit);
        a->part_hit[p] = 0;
        a->flags &= ~bit;
    }
    // A hit that cost no hit points still shows its burst and sound but must not make the giant
    // reel, so the flag is used up and the function leaves before the stagger.
    if (a->flags & actor_hit_no_hp_loss) {
        a->flags &= ~actor_hit_no_hp_loss;
        return;
    }
    if (!b) return;
    // The partner's giants reel at once: the stagger step waits for a stagger motion, and
    // nothing else would start one for them.
    if (a->variant <= 1 && b->sub_state != 6) {
        motion_play(a->model, giant_motion(*b, giant_role_stagger), 0, 3);
        // Kept only when the stagger begins. A further hit during step 6 does not get here, so the
        // step to go back to is not overwritten with 6.
        b->return_sub = b->sub_state;
    }
    // Variants 2 and 3 get only the step number here; their own step 6 counts the word and starts
    // the motion.
    b->sub_state = 6;
}

// Scene light 1 applies to the giant alone, and light 0 is put back so that whatever is drawn next
// is lit as before.
void giant_draw(actor* a) {
    g_current_actor = a;
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
}

// Kept apart from giant_draw so that a state can draw without advancing the motion: the course
// giants hold their pose this way before the intro is over and after the end.
void giant_count_frame(actor* a) { a->model.frame_counter += 1; }

// The phase only goes up to 1 here and does not return to 0. Combat calls this between two attack
// cycles, so a motion pair does not change column in the middle of a swing or stagger.
void giant_phase_sync(actor* a) {
    giant_block* b = giant_block_of(a);
    if (b && mounted_boss_partner_phase(b->partner) == 1) b->phase = 1;
}

// The giant leaves g_enemy_count_b as soon as it starts to fall, but stays in g_enemy_count until
// giant_dying_run sees the motion end. Clearing the bit keeps giant_end from subtracting again.
void giant_fall_start(actor* a) {
    giant_block* b = giant_block_of(a);
    if (b && (b->counted & giant_counted_b)) {
        --g_enemy_count_b;
        b->counted &= ~giant_counted_b;
    }
    motion_play(a->model, giant_motion_fall, 0, 3);
    a->state = giant_state_dying;
    a->step = giant_phase_down;
    if (b) b->sub_state = 0;
}

void giant_set_gauge(const actor* a) {
    g_boss_gauge = a->hp_initial > 0 ? f32(a->hp) / f32(a->hp_initial) : 0.0f;
}

void giant_partner_attach(actor* giant, actor_ref boss) {
    if (giant_block* b = giant_block_of(giant)) b->partner = boss;
}

void giant_init(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    a->state = 0;
    a->step = giant_phase_entering;
    a->target_index = -1;
    a->focus_index = 255;
    a->focus_side = -1;
    a->near_slot = 255;
    // The byte is read as signed, so 0xFF becomes -1 and is refused like missing data.
    const s32 variant = a->spawn_data && a->spawn_data_size >= 2 ? s32(s8(a->spawn_data[1])) : -1;
    // Refused before anything is counted or taken: damaged data makes nothing.
    if (variant < 0 || variant >= s32(giant_variant_count)) {
        wqTrace("giant: variant %d is outside 0..3; nothing made\n", variant);
        actor_kill(a);
        return;
    }
    giant_block* b = static_cast<giant_block*>(task_alloc_block(sizeof(giant_block)));
    if (!b) {
        actor_kill(a);
        return;
    }
    // Zeroing matters because the states rely on it: sub_state 0 is the first step, counted starts
    // with no bits, and the timer starts at 0.
    std::memset(b, 0, sizeof *b);
    a->class_block = b;
    a->variant = variant;
    a->model.model_type = giant_kind;
    a->model.motion_id = giant_motion_stand;
    model_init(a->model, a->pos, a->parts);
    a->draw_flags |= 0x4;
    a->draw_byte = 1;
    a->radius = giant_radius;
    a->parts[head_part].part_model = 0;
    a->parts[head_part].part_size = 0.0f;
    // Counted only after the block has been obtained, so the early exits above have no count to
    // undo.
    ++g_enemy_count;
    ++g_enemy_count_b;
    b->counted = giant_counted | giant_counted_b;
    actor_focus_slot_take(a);
    b->phase = 0;
    if (variant == 0) stage_mark_boss_reached(1);
    task->update = giant_update;
    // The first update runs at once, so the giant is placed in the frame it is made instead of one
    // frame later.
    giant_update(task);
}

void giant_update(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // The state functions use the block without checking it, so this test must come before the
    // table call. The unsigned cast also turns a negative variant into a number beyond the table.
    if (!giant_block_of(a) || a->state < 0 || a->state > giant_state_remains || u32(a->variant) >= giant_variant_count) {
        wqTrace("giant: state %d of variant %d is outside its table; it ends\n", s32(a->state), a->variant);
        giant_end(a);
        return;
    }
    giant_state_table[a->variant][a->state](a);
}

void giant_entrance_a_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    switch (b.sub_state) {
    case 0:
        // Game mode 4 skips the whole entrance: the giant stands on its final spot and goes
        // straight to waiting for its partner.
        if (g_game_mode == 4) {
            motion_set(a->model, giant_motion_stand);
            a->pos[0] = ground_a_x, a->pos[1] = g_ground_height, a->pos[2] = ground_a_z;
            a->angle_x = a->angle_z = 0;
            a->angle_y = yaw_entrance_a;
            b.sub_state = 4;
            break;
        }
        // Leaving before the draw keeps the giant invisible until frame 515 of the camera path. On
        // another path it is placed at once.
        if (g_camera_path_id == path_entrance_a && g_camera_path_frame < 515) return;   // not drawn yet
        a->pos[0] = -1061.0f, a->pos[1] = g_ground_height, a->pos[2] = -476.0f;
        a->angle_x = a->angle_z = 0;
        a->angle_y = yaw_entrance_a;
        b.sub_state = 1;
        [[fallthrough]];
    case 1:
        if (g_camera_path_id == path_entrance_a && g_camera_path_frame >= 601) {
            motion_play(a->model, giant_motion_rise, 0, 2);
            b.sub_state = 2;
        }
        break;
    case 2: {
        const s32 f = a->model.motion_frame;
        if (f == 50) sound_play_cue(0x18A9);
        // The dust is a task of its own that takes a copy of the position, so it stays where the
        // giant rose. If the task cannot be made, the shake and the cues still happen.
        if (f == 70) {
            if (task_header* t = task_create(giant_dust_run, sizeof(actor))) {
                task_clear_work(t);
                actor* d = as_actor(t);
                std::memcpy(d->pos, a->pos, sizeof d->pos);
                d->angle_y = a->angle_y;
                d->timer = 1;
            }
            g_screen_shake = 48;
            sound_play_cue(0x2316A9);
            sound_play_cue(0x2B16A9);
        }
        // The roar cuts in 25 frames before the end of the rise; with a motion of 200 frames that
        // would be frame 175.
        if (f == motion_frame_count(giant_motion_rise) - 25) {
            motion_play(a->model, giant_motion_pairs[giant_role_roar][0], 0, 5);
            sound_play_cue(0x417A9);
            b.sub_state = 3;
        }
        break;
    }
    case 3:
        // The giant is moved from x -1061 to -1042.8 and set standing on this one frame of the
        // camera path, which places it where the mode 4 shortcut also puts it.
        if (g_camera_path_id == path_entrance_a && g_camera_path_frame == 830) {
            motion_set(a->model, giant_motion_stand);
            a->pos[0] = ground_a_x, a->pos[1] = g_ground_height, a->pos[2] = ground_a_z;
            b.sub_state = 4;
        }
        break;
    default:
        // Without a partner there is nobody to fight beside: it stays where it stands.
        if (partner_state(b) == mounted_boss_fight) enter_combat(a, b);
        break;
    }
    giant_draw(a);
    giant_count_frame(a);
}

void giant_entrance_b_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    switch (b.sub_state) {
    case 0:
        if (g_camera_path_id == path_entrance_b && g_camera_path_frame < 180) return;
        a->pos[0] = 584.0f, a->pos[1] = -70.9f, a->pos[2] = -1170.0f;
        a->angle_x = a->angle_z = 0;
        a->angle_y = 0x8000;
        b.sub_state = 1;
        [[fallthrough]];
    case 1:
        if (g_camera_path_frame == 445) b.sub_state = 2, b.timer = 0;
        break;
    case 2:
        // Tested for equality while the timer keeps counting, so the roar starts once, 700 updates
        // after the camera path reached frame 445. The last frame of that roar then leads back to
        // standing.
        if (++b.timer == 700) {
            motion_play(a->model, giant_motion_pairs[giant_role_roar][0], 0, 2);
            sound_play_cue(0x417A9);
        }
        if (a->model.motion_id == giant_motion_pairs[giant_role_roar][0] &&
            a->model.motion_frame == motion_frame_count(a->model.motion_id) - 1) {
            motion_play(a->model, giant_motion_stand, 0, 10);
            b.sub_state = 3;
        }
        break;
    default:
        if (partner_state(b) == mounted_boss_fight) enter_combat(a, b);
        break;
    }
    giant_draw(a);
    giant_count_frame(a);
}

void giant_dying_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    giant_draw(a);
    if (a->model.motion_frame == 104) {
        g_screen_shake = 24;
        sound_play_cue(0x2216A9);
    }
    if (a->model.motion_frame >= motion_frame_count(giant_motion_fall)) {
        // Only now does the giant leave g_enemy_count, so it still counts as present for as long
        // as the fall lasts.
        if (b.counted & giant_counted) {
            --g_enemy_count;
            b.counted &= ~giant_counted;
        }
        if (a->target_index != -1) target_slot_remove(a);
        actor_focus_slot_release(a);
        a->flags |= actor_no_collision;
        a->state = giant_state_remains;
        b.sub_state = 0;
        // Leaving before the frame is counted keeps the body in its last pose, and
        // giant_remains_run draws without counting too.
        return;
    }
    giant_count_frame(a);
    if (!hit_mode()) {
        a->flags &= ~actor_hit_this_frame;
        collide_register_body(a);
    }
}

void giant_remains_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    const s16 path = type_i16(a, 6), frame = type_i16(a, 8);
    // The remains last until the named camera path reaches the named frame. A path of -1, from the
    // data or because it is too short, never matches, so the remains stay.
    if (path >= 0 && g_camera_path_id == u32(path) && g_camera_path_frame >= frame) {
        giant_end(a);
        return;
    }
    giant_draw(a);
    // The move to x -1091 belongs to variant 0's clearing (its partner falls beside it there);
    // variant 1 stands some 1,700 units east of that x, where the move would throw its remains
    // out of sight in the middle of its partner's fall.
    if (b.sub_state == 0 && !hit_mode() && a->variant == 0) {
        const actor* p = partner_of(b);
        if (p && p->state == mounted_boss_death && p->step == 2) {
            if (a->pos[0] > -1091.0f) a->pos[0] = -1091.0f;
            // Step 1 makes the move a single one, taken while the partner is in step 2 of its
            // death.
            b.sub_state = 1;
        }
    }
}

void giant_dust_run(task_header* task) {
    actor* d = as_actor(task);
    // The dust's path keeps its scale in the position channels and its fade in the first
    // look-at channel.
    f32 scale[3] = {}, look[3] = {}, spare = 0.0f;
    s32 roll = 0;
    // The timer starts at 1 and the task ends once it passes 80, so the path is read at 1 to 80
    // and the dust is drawn for at most 80 frames. At 8 units a frame it turns 640 of 65536, about
    // 3.5 degrees in all.
    path_eval_camera(path_dust, f32(d->timer), scale, look, &roll, &spare);
    d->angle_y = (d->angle_y + 8) & 0xFFFF;
    if (matrix_push(nullptr)) {
        matrix_translate(d->pos[0], d->pos[1], d->pos[2]);
        matrix_rotate_y(s32(d->angle_y));
        matrix_scale(scale[0], scale[1], scale[2]);
        model_draw_alpha(dust_model, 1.0f - look[0]);
        matrix_pop(1);
    }
    if (++d->timer > dust_frames) task_end_current();
}
