// The orb boss's body: its record and constructor, the scenery variant, the appearance states
// 0 to 2, the tail of the fighting states, the hits on its body, its aggression, the drawing
// of its parts with their shells, and its small effects (hit spark, intro flash).
#include "orb_boss.h"
#include "orb_boss_effect_content.h"
#include "orb_boss_pictures.h"

#include <cstring>

#include "actor_record.h"
#include "actor_ref.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "cutscene_controller.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "panel_frame.h"
#include "player_records.h"
#include "render_states.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "framework_services.h"
#include "actor_services.h"

// Builds the boss from its spawn data, carries it from its appearance to the first attack, and
// supplies what the later states share: movement, hits, aggression and drawing. The constructor
// checks the data, allocates the class block and either turns the actor into scenery or makes the
// orbs and starts the state table. The camera path's frame drives the appearance, then a timer
// leads into the fight. The class block links the parts: hits set a tint that the drawing fades,
// and the attack states set the glow that the mouth's drawing steps. Spark and flash are separate
// short tasks.
orb_boss_orb_record g_orb_boss_orbs[orb_boss_orb_count] = {};
orb_boss_orb_record g_orb_boss_orbs_sorted[orb_boss_orb_count] = {};
u8 g_orb_boss_minion_alive = 0;

// Visited in a cycle from 0 to 4 and back to 0. The fight starts at entry 0 and first flies to
// entry 1.
const f32 orb_boss_waypoints[5][3] = {
    { 1141.76f, 2807.1f, -9774.93f }, { 964.86f, 2786.1f, -9719.23f }, { 1076.07f, 2837.1f, -9861.69f },
    { 1076.01f, 2791.1f, -9680.96f }, { 970.9f, 2812.1f, -9833.76f },
};
// Applied twice per hit by orb_boss_take_hits, so a hit costs 24 hit points with one player and 14
// with two.
const s16 orb_boss_damage_per_hit[3] = { 0, 12, 7 };

// Indexed by a->state, so the order of the entries is the state numbering.
const actor_state_fn orb_boss_state_table[orb_boss_state_count] = {
    orb_boss_state_intro, orb_boss_state_descend, orb_boss_state_awaken, boss2d_state_attack,
    boss2d_state_summon, orb_boss_state_final,  orb_boss_state_defeat,
};

namespace {

constexpr u32 intro_path = 242;
constexpr u32 hang_path = 422;
constexpr u32 descend_path = 423;
constexpr s32 hang_until = 1310;
constexpr s32 hang_last = 1576;
constexpr s32 flash_frame = 1639;
constexpr s32 landed_frame = 1810;
constexpr u32 flag_descend = 49;
constexpr u32 flag_fight = 50;
constexpr f32 arena_x = 752.8753f;
constexpr f32 arena_z = -9872.09f;
constexpr f32 hang_offset = 40.763f;
constexpr s32 awaken_frames = 300;
constexpr u32 cue_hit = 0x1625a9;
constexpr u32 cue_wake_a = 0x1225a9;
constexpr u32 cue_wake_b = 0x25a9;
constexpr u32 cue_fight = 0x1425a9;
constexpr u32 sound_archive = 7;
constexpr u32 orb_word_class = 0x38000008;
constexpr u32 core_model = 2042;
constexpr u32 mouth_model = 2047;
constexpr u32 spark_first = orb_boss_spark.first;
constexpr s32 spark_frames = s32(orb_boss_spark.frames);
constexpr u32 flash_first = orb_boss_flash.first;
constexpr s32 flash_frames = s32(orb_boss_flash.frames);
constexpr s32 flash_shake_frame = 7;   // the eighth frame of the flash

// The boss's introduction, as the cut-scene controller reads it.
constexpr cutscene_block intro_block = {
    50, 244, 300, 6651, 0.18f, -0.07f, -1.0f, 0.06f, 0.01f, -1.0f,
    { { orb_boss_picture_name_left, orb_boss_name_left_x, orb_boss_name_left_y, 1.0f },
      { orb_boss_picture_name_right, orb_boss_name_right_x, orb_boss_name_right_y, 1.0f } },
};

// Pairs a part model with the shell drawn around it; the shell's number is the part's plus 27. A
// part without a row gets no shell.
struct shell_row {
    u32 part;
    u32 shell;
};
constexpr shell_row shell_rows[] = {
    { 2025, 2052 }, { 2026, 2053 }, { 2032, 2059 }, { 2033, 2060 }, { 2034, 2061 },
    { 2035, 2062 }, { 2036, 2063 }, { 2039, 2066 }, { 2040, 2067 }, { 2041, 2068 },
    { 2042, 2069 }, { 2046, 2073 }, { 2047, 2074 }, { 2048, 2075 }, { 2049, 2076 },
};

// The header comes first so that the task pointer can be cast to the whole record. The boss is a
// checked handle because it may end while the spark still plays.
struct spark_task {
    task_header task;
    actor_ref boss;
    s32 part;
    s32 n;
};

struct flash_task {
    task_header task;
    s32 c;
};

// Only in these scenes do the orbs get a word child.
bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

void bad_state(actor* a) {
    wqTrace("orb boss: state %d is outside its table; the boss is ended\n", int(a->state));
    orb_boss_end(a);
}

void set_pose(actor* a, const path_sample& s) {
    // The path's angles may be negative or beyond a full turn; the mask brings them into 0 to
    // 0xffff.
    a->pos[0] = s.x, a->pos[1] = s.y, a->pos[2] = s.z;
    a->angle_x = u32(s.angle_x) & 0xffff;
    a->angle_y = u32(s.angle_y) & 0xffff;
    a->angle_z = u32(s.angle_z) & 0xffff;
}

void set_angles(actor* a, u32 x, u32 y, u32 z) { a->angle_x = x, a->angle_y = y, a->angle_z = z; }

void make_orbs(actor* boss) {
    // An orb that can't be made is skipped and the fight goes on with fewer. Each orb learns its
    // index from class_byte and its boss from route.
    for (u32 i = 0; i < orb_boss_orb_count; ++i) {
        actor* orb = actor_of(task_create(orb_boss_orb_init, sizeof(actor)));
        if (!orb) {
            wqTrace("orb boss: no room for orb %u\n", unsigned(i));
            continue;
        }
        task_clear_work(&orb->task);
        orb->target_index = -1;
        orb->focus_index = 255;
        orb->class_byte = u8(i);
        orb->route = boss;
        if (scene_gives_words()) {
            if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &orb->task)) {
                task_clear_work(child);
                orb->task.owner = actor_tag_word_target;
                orb->word_class = orb_word_class;
            }
        }
        target_slot_add(orb);   // a full table leaves the orb without a word
    }
}

// The spark and the flash draw in camera space.
void camera_space() { matrix_identity(); }

} // namespace

orb_boss_block* orb_boss_block_of(const actor* a) { return a ? static_cast<orb_boss_block*>(a->class_block) : nullptr; }

void orb_boss_end(actor* a) {
    // The pointer is cleared with the block, so a second call can't free it again.
    if (a->class_block) {
        task_free_block(a->class_block);
        a->class_block = nullptr;
    }
    actor_kill(a);
}

void orb_boss_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The checks come before the allocation, so a rejected record leaves no block behind.
    if (!a->spawn_data || a->spawn_data_size < orb_boss_type_data) {
        wqTrace("orb boss: its %u bytes of type data do not lie in the event data; nothing made\n",
                unsigned(orb_boss_type_data));
        actor_kill(a);
        return;
    }
    orb_boss_type_record data;
    // Copied rather than cast, because the bytes in the event data need not be aligned for the
    // record.
    std::memcpy(&data, a->spawn_data, sizeof data);
    if (data.variant != 0 && data.variant != 1) {
        wqTrace("orb boss: variant %d is neither 0 nor 1; nothing made\n", int(data.variant));
        actor_kill(a);
        return;
    }
    auto* b = static_cast<orb_boss_block*>(task_alloc_block(sizeof(orb_boss_block)));
    if (!b) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    // Timers, sub-stage, glow and hold all start from this zero fill; only the fields with another
    // start value are set below.
    std::memset(b, 0, sizeof *b);
    b->data = data;
    a->class_block = b;

    a->target_index = -1;
    a->focus_index = 255;
    a->state = a->step = 0;
    a->variant = data.variant;
    a->model.model_type = orb_boss_model_type;
    a->model.motion_id = data.first_motion;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0xC;
    a->model.rotation_order = 5;
    a->model.draw_bone = orb_boss_draw_part;
    a->model.frame_counter = data.first_clock;
    a->radius = orb_boss_radius;
    b->orb_signal = orb_signal_none;
    b->alpha = 1.0f;
    b->tint[0] = b->tint[1] = b->tint[2] = 1.0f;

    // The scenery leaves here, before the sound archive, the introduction and the orbs are set up.
    if (data.variant == 0) {
        a->task.update = orb_boss_scenery_update;
        orb_boss_scenery_update(task);
        return;
    }
    res_request_sound_archive(sound_archive);
    target_set_glyph_slot_count(256);
    stage_mark_boss_reached(0x100);
    hud_cutscene_start(&intro_block);
    std::memset(g_orb_boss_orbs, 0, sizeof g_orb_boss_orbs);
    make_orbs(a);
    if (g_game_mode == 4) {
        // VS Boss skips the appearance: the boss stands where it lands and wakes at once.
        path_sample s{};
        if (path_eval(descend_path, f32(landed_frame), &s)) set_pose(a, s);
        motion_set(a->model, 165);
        g_event_flags[flag_fight] = 1;
        b->timer = 0;
        b->orb_signal = orb_signal_return;
        a->state = 2;
    }
    a->task.update = orb_boss_update;
    // Runs the first update at once, so the boss is already posed and drawn in the frame that
    // constructs it.
    orb_boss_update(task);
}

void orb_boss_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The state handlers dereference the class block without a test and rely on this check.
    if (!orb_boss_block_of(a)) {
        wqTrace("orb boss: no class block; the boss is ended\n");
        actor_kill(a);
        return;
    }
    // Cleared before the state runs; a state that wants the bit sets it again each frame.
    a->word_class &= ~u32(word_class_always_active);
    actor_run_state(a, orb_boss_state_table, bad_state);
}

void orb_boss_scenery_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    orb_boss_block* b = orb_boss_block_of(a);
    if (!b) {
        actor_kill(a);
        return;
    }
    // Gone once the camera is on the given path at or past the given frame; on any other path it
    // stays.
    if (g_camera_path_id == u32(s32(b->data.scenery_end_path)) && b->data.scenery_end_frame <= s32(g_camera_path_frame)) {
        if (a->target_index != -1) target_slot_remove(a);
        task_free_block(a->class_block);
        a->class_block = nullptr;
        task_end_current();
        return;
    }
    // The pose is set once. The model clock is never advanced here, so the scenery keeps the
    // motion frame it was given.
    if (a->step == 0) {
        a->pos[0] = arena_x, a->pos[1] = 2595.0f, a->pos[2] = arena_z;
        set_angles(a, 0x8000, 0xfaa8, 0);
        a->step = 1;
    }
    if (!(g_stage_flags & 0x20)) orb_boss_draw(a);
}

void orb_boss_state_intro(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    if (g_camera_path_id == intro_path) {
        const s32 f = s32(g_camera_path_frame);
        if (f <= hang_last) {
            path_sample s{};
            // Before frame 1310 the path is read at 1310, so the body waits at one height: at
            // frame 1200 it stands at that sample's y + 40.763 + 0.5. From 1310 on it follows the
            // path's height, while x and z stay fixed.
            const f32 t = f < hang_until ? f32(hang_until) : f32(f < 1630 ? f : 1630);
            if (path_eval(hang_path, t, &s)) {
                a->pos[0] = arena_x;
                a->pos[1] = s.y + hang_offset + (f < hang_until ? 0.5f : 0.0f);
                a->pos[2] = arena_z;
            }
            set_angles(a, 0x8000, 0x0a20, 0);
        } else {
            // The path frame can stay at 1639 for several updates, so the mark is needed to keep
            // the flash to one task. It is set even if the task can't be made, so there is no
            // second try.
            if (f == flash_frame && !b.intro_flash_made) {
                b.intro_flash_made = 1;
                if (task_header* t = task_create(orb_boss_intro_flash_run, sizeof(flash_task))) task_clear_work(t);
            }
            // The turn and the drop of 38 units happen once, because the state changes in the same
            // update.
            if (g_event_flags[flag_descend]) {
                set_angles(a, 0, 0x8a20, 0);
                a->pos[1] -= 38.0f;
                actor_set_state(a, 1);
            }
        }
    }
    orb_boss_draw(a);   // the clock stands still while it hangs
}

void orb_boss_state_descend(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    if (g_camera_path_id == intro_path) {
        if (a->model.motion_id == 163 && a->model.motion_frame == 78) motion_play(a->model, 165, 0, 20);
        const s32 f = s32(g_camera_path_frame);
        // The state changes only when the path shows frame 1810 itself. The pose below is still
        // set in that update and uses the landing sample.
        if (f == landed_frame) {
            g_event_flags[flag_fight] = 1;
            a->state = 2;
            b.timer = 0;
            b.orb_signal = orb_signal_return;
        }
        path_sample s{};
        // Frames past the landing are read as the landing frame, so the body doesn't follow the
        // path any further.
        if (path_eval(descend_path, f32(f < landed_frame ? f : landed_frame), &s)) set_pose(a, s);
    }
    orb_boss_draw(a);
    ++a->model.frame_counter;
}

void orb_boss_state_awaken(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    ++b.timer;
    if (b.timer == 160) sound_play_cue(cue_wake_a);
    if (b.timer == 240) sound_play_cue(cue_wake_b);
    // Runs once, since it moves the boss to state 3. Everything the fight reads is set here: hit
    // points, first pattern, aggression from the stage level, and position.
    if (b.timer >= awaken_frames) {
        a->hp = b.data.fight_hp;
        hud_spawn_shared_gauge(320.0f, 35.0f);
        ++g_enemy_count;
        ++g_enemy_count_b;
        actor_focus_slot_take(a);
        g_boss_fight = 1;
        a->flags |= actor_no_part_damage;
        sound_play_cue(cue_fight);
        a->state = 3, a->step = 0;
        b.sub = 0;
        b.pattern = 1;
        const s32 level = stage_level_current();
        b.aggression = level < 0 ? 0 : (level > orb_boss_aggression_max ? orb_boss_aggression_max : level);
        b.waypoint = 0;
        b.hold = 0;
        a->pos[0] = orb_boss_waypoints[0][0], a->pos[1] = orb_boss_waypoints[0][1], a->pos[2] = orb_boss_waypoints[0][2];
        // The body stands at waypoint 0 and its goal is waypoint 1. The timer is zeroed with them
        // because orb_boss_waypoint_move counts its flight in it.
        b.waypoint = 1;
        std::memcpy(b.goal, orb_boss_waypoints[1], sizeof b.goal);
        b.timer = 0;
    }
    orb_boss_draw(a);
    ++a->model.frame_counter;
}

void orb_boss_face_point(const f32 p[3], const f32 q[3], s32* out_yaw, s32* out_pitch) {
    s32 pitch = 0, yaw = 0;
    // The angles are those of the vector from q to p. This call returns pitch first, while the
    // function's own results are yaw first.
    math_vector_to_angles_yx(p[0] - q[0], p[1] - q[1], p[2] - q[2], &pitch, &yaw);
    *out_yaw = yaw & 0xffff;
    *out_pitch = pitch & 0xffff;
}

void orb_boss_fight_tail(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    s32 yaw = 0, pitch = 0;
    // Turns the body to the camera every frame, whatever motion it plays.
    orb_boss_face_point(a->pos, g_view_pos, &yaw, &pitch);
    a->angle_y = u32(yaw), a->angle_x = u32(pitch);
    // The remaining share of the hit points, so 300 of 1200 gives 0.25; a zero initial value gives
    // an empty gauge.
    g_boss_gauge = a->hp_initial != 0 ? f32(a->hp) / f32(a->hp_initial) : 0.0f;
    orb_boss_draw(a);
    // b.hold stops the clock only in state 3, where the lunge sets it; in state 4 the clock runs
    // on regardless.
    if (a->state != 3 || b.hold == 0) ++a->model.frame_counter;
    a->flags &= ~u32(0xE);
    actor_update_view_position(5.0f);
}

// The caller must set b.timer to 0 before the first call and again after arrival. The step count
// shrinks with the timer, so the path divides itself over the remaining frames.
u32 orb_boss_move_toward_goal(actor* a, orb_boss_block& b, s32 frames) {
    const s32 before = b.timer;
    for (u32 c = 0; c < 3; ++c) a->pos[c] = math_lerp_steps(a->pos[c], b.goal[c], 1, frames - b.timer);
    ++b.timer;
    // With 40 frames, the calls that start at timer 0 to 40 return 0 and the one that starts at 41
    // arrives. The copy then puts the body exactly on the goal, free of rounding.
    if (before <= frames) return 0;
    std::memcpy(a->pos, b.goal, sizeof a->pos);
    return 1;
}

u32 orb_boss_waypoint_move(actor* a, orb_boss_block& b) {
    if (!orb_boss_move_toward_goal(a, b, 40)) return 0;
    // The waypoint just reached is kept for the lunge's flight back and for placing a minion. The
    // goal isn't changed here; the rest sets it for the next flight.
    b.prev_waypoint = b.waypoint;
    b.waypoint = b.waypoint >= 4 ? 0 : b.waypoint + 1;
    b.timer = 0;
    return 1;
}

void orb_boss_aggression_add(actor* boss, s32 delta) {
    orb_boss_block* b = orb_boss_block_of(boss);
    if (!b) return;
    // Clamped to 0 to 15, so the lunge's -3 at aggression 2 gives 0.
    s32 v = b->aggression + delta;
    b->aggression = v < 0 ? 0 : (v > orb_boss_aggression_max ? orb_boss_aggression_max : v);
}

u32 orb_boss_take_hits(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    // Step 0 is the flight between waypoints, where a hit costs nothing.
    if (a->step < 1 || a->step > 5 || !(a->flags & actor_hit_this_frame)) return 0;
    const u32 players = g_player_count < 3 ? g_player_count : 0;
    // Both passes run whichever player hit: one hit on the body costs two passes of damage.
    for (u32 slot = 0; slot < 2; ++slot) {
        const u32 bit = slot == 0 ? actor_hit_player0 : actor_hit_player1;
        // May fall below zero; the rest only compares it with the thresholds, so the state ends at
        // the next rest and not in the middle of a pattern.
        a->hp = s16(a->hp - orb_boss_damage_per_hit[players]);
        // Two passes raise the aggression by 2 for each counted hit.
        orb_boss_aggression_add(a, 1);
        // Red stays full while green and blue drop. orb_boss_draw adds 0.01 a frame, so green
        // needs about 75 frames to recover and blue about 50.
        b.tint[0] = 1.0f, b.tint[1] = 0.25f, b.tint[2] = 0.5f;
        orb_boss_spawn_hit_spark(a);
        sound_play_cue(cue_hit);
        a->part_hit[slot] = 0;
        a->parts[orb_boss_part_core].part_flags &= ~(bit | actor_part_hit_this_frame);
        a->flags &= ~bit;
    }
    return 1;
}

void orb_boss_draw(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    for (f32& t : b.tint)
        if (t < 1.0f) t += 0.01f;
    light_apply_custom(0.7f, g_light_state.x_angle, g_light_state.y_angle, b.tint[0], b.tint[1], b.tint[2]);
    // orb_boss_draw_part receives only the bone node and finds the boss through this global, so it
    // must be set before the model is drawn.
    g_current_actor = a;
    model_update_draw(a->model, a->pos, a->parts);
    // Puts the scene's light back, so that the tint doesn't reach what is drawn next.
    light_apply_scene_light0();
}

void orb_boss_draw_part(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    orb_boss_block* b = orb_boss_block_of(g_current_actor);
    if (!b) return;
    const u32 m = g_model_bones[node->bone_id].part_model;
    const f32 alpha = b->alpha;
    render_set_model_layer(4);
    if (m == core_model && matrix_push(nullptr)) {
        // The product is taken in 64 bits because 32 would overflow from frame 65536 on. Frame 15
        // gives 16384, a quarter turn.
        const s32 s = s32((u64(g_frame_count) * 65536 / 60) % 65536);   // one turn in 60 frames
        matrix_translate(2.3121f, 0.1097f, 0.0f);
        matrix_rotate_x(0x4000);
        matrix_rotate_z(s);
        model_draw_alpha(1992, 1.0f);
        if (b->core_spin == 1 && matrix_push(nullptr)) {
            matrix_rotate_x(s);
            matrix_rotate_y(s);
            matrix_rotate_z(s);
            model_draw_alpha(orb_boss_core_spin.first + g_frame_count % orb_boss_core_spin.frames, 1.0f);
            matrix_pop(1);
        }
        matrix_pop(1);
    }
    for (const shell_row& r : shell_rows) {
        // While the mouth glows, the glow models below take the place of its shell.
        if (r.part != m || (m == mouth_model && b->glow_mode != 0)) continue;
        model_update_envmap(r.shell);
        model_draw_alpha(r.shell, alpha);
        if (m == core_model) {
            model_update_envmap(2077);
            model_draw_alpha(2077, alpha);
        }
    }
    render_set_model_layer(8);
    if (m == mouth_model) {
        if (b->glow_mode == 1) {
            // One glow model per drawn frame, then the last is held until the lunge sets mode 2.
            // The counter moves in the drawing, so its pace follows the draws and not the updates.
            if (b->glow < 59) ++b->glow;
            model_update_envmap(orb_boss_glow.first + b->glow);
            model_draw_alpha(orb_boss_glow.first + b->glow, alpha);
            if (matrix_push(nullptr)) {
                // The height grows with the glow from 0 to 2.5, so glow 30 gives about 1.27.
                matrix_scale(0.5f, f32(b->glow) * 2.5f / 59.0f, 0.5f);
                model_draw_alpha(6792 - g_stage_frame_count % 24, alpha);
                matrix_pop(1);
            }
            return;   // the charging mouth hides the part itself
        }
        if (b->glow_mode == 2) {
            // The mode goes to 0 only on the draw after the counter has reached 0, so the first
            // glow model is still shown once more. In this mode the part itself is drawn as well.
            if (b->glow < 1) b->glow_mode = 0, b->glow = 0;
            else --b->glow;
            model_update_envmap(orb_boss_glow.first + b->glow);
            model_draw_alpha(orb_boss_glow.first + b->glow, alpha);
        }
    }
    // Model 0 means a bone with nothing to draw.
    if (m == 0 || !matrix_push(nullptr)) return;
    matrix_scale(1.001f, 1.001f, 1.001f);
    model_update_envmap(m);
    model_draw_alpha(m, alpha);
    matrix_pop(1);
}

void orb_boss_spawn_hit_spark(actor* boss) {
    task_header* t = task_create(orb_boss_spark_run, sizeof(spark_task));
    if (!t) return;
    task_clear_work(t);
    auto* s = reinterpret_cast<spark_task*>(t);
    // Kept as a reference and resolved again each frame, so the spark ends if its boss has gone.
    s->boss = actor_ref_to(boss);
    s->part = orb_boss_part_core;
}

void orb_boss_spark_run(task_header* task) {
    auto* s = reinterpret_cast<spark_task*>(task);
    actor* boss = actor_ref_get(s->boss);
    if (!boss) {
        task_end_current();
        return;
    }
    const actor_part& p = boss->parts[s->part];
    // The camera looks along negative z, so adding the part's size brings the spark from the
    // part's centre to its near side.
    const f32 d = p.part_view_pos[2] + p.part_size;
    // Full size beyond 20 units, smaller when nearer: at d = -10 it is 0.375 + 0.25 = 0.625, and
    // 0.1875 after the factor below. The two branches meet at 1.0 for d = -20.
    f32 scale = d < -20.0f ? 1.0f : -d / 26.6666f + 0.25f;
    scale *= 0.3f;
    if (matrix_push(nullptr)) {
        camera_space();
        matrix_translate(p.part_view_pos[0], p.part_view_pos[1], d);
        matrix_scale(scale, scale, scale);
        model_draw(spark_first + u32(s->n));
        matrix_pop(1);
    }
    if (++s->n >= spark_frames) task_end_current();
}

// Seventeen frames, one picture each, the screen shaking from the eighth.
void orb_boss_intro_flash_run(task_header* task) {
    auto* f = reinterpret_cast<flash_task*>(task);
    if (matrix_push(nullptr)) {
        camera_space();
        matrix_translate(0.0f, 0.0f, -8.6f);
        // 0xf000 is a sixteenth of a turn backwards, or -22.5 degrees.
        matrix_rotate_x(0xf000);
        model_draw(flash_first + u32(f->c));
        matrix_pop(1);
    }
    if (f->c == flash_shake_frame) g_screen_shake = 48;
    // Counts even when no matrix could be pushed, so the task ends on time without having drawn.
    if (++f->c >= flash_frames) task_end_current();
}
