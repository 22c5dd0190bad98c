// The route character's constructor, its per-frame update (standing and carried), its
// companions, its steering and its end.
#include "route_character.h"

#include <cstring>

#include "actor_frames.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_screen.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "point_lights.h"
#include "route_character_parts.h"
#include "route_control.h"
#include "route_script.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "skip_prompt.h"
#include "spawn_actor.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "zombie_tables.h"

// Percent of the spawn hit points a companion gets, indexed by the level that route_companion_hp
// works out.
const u8 route_companion_hp_percent[route_char_level_count] = {
    60, 60, 70, 80, 90, 100, 100, 100, 105, 110, 115, 120, 125, 125, 130, 130,
};

s16 g_stage_special_spawns[stage_id_count] = {};
u32 g_route_zombie_count = 0;   // route characters in play; the event script waits on it
// In game mode 3, a non-zero value leaves the companions' hit points as they were spawned.
u8 g_mode3_selector_a = 0;
// In game mode 3, picks the companions' level through mode3_levels; 0 gives them a single hit
// point.
u8 g_mode3_selector_b = 0;
u8 g_mode3_result = 0;

namespace {

constexpr u32 model_flag_pool_on_ground = 0x4;
constexpr u32 aux_point_lights = 0x8;
constexpr f32 companion_height = 3.5f;
constexpr f32 default_radius = 10.0f;        // survivors are not in the zombies' radius table
constexpr f32 view_height = 4.0f;
constexpr u32 companion_gone_flag = 0x1000000;
constexpr u32 companion_leader_dead = 0x1;   // behaviour bit the followers read
// Largest turn per frame toward a target. Angles wrap at 0x10000, so a full turn would take 128
// frames.
constexpr s32 turn_step = 0x200;
constexpr u8 mode3_levels[] = { 0, 0, 2, 4, 7 };

actor* actor_of_task(task_header* task) { return reinterpret_cast<actor*>(task); }

// Reads a field of the type data by byte offset. A field that does not lie wholly inside the data
// reads as 0, so callers need no check of their own; the copy also allows odd addresses.
s16 data_s16(const actor* a, u32 at) {
    s16 v = 0;
    if (a->spawn_data && at + sizeof v <= a->spawn_data_size) std::memcpy(&v, a->spawn_data + at, sizeof v);
    return v;
}

u32 data_u32(const actor* a, u32 at) {
    u32 v = 0;
    if (a->spawn_data && at + sizeof v <= a->spawn_data_size) std::memcpy(&v, a->spawn_data + at, sizeof v);
    return v;
}

// The part list at an event address (0: none): its entries up to the negative one that ends it
// must lie in the event data, else the character has none.
const s16* part_list_at(u32 address) {
    if (address == 0) return nullptr;
    const u32 words = event_words_available(address);
    const s16* list = reinterpret_cast<const s16*>(event_words_at(address, words));
    if (!list) {
        wqTrace("route character: its part list at 0x%08X is not in the event data\n", address);
        return nullptr;
    }
    // Each 32-bit event word holds two list entries, hence twice the word count.
    for (u32 i = 0; i < words * 2; ++i)
        if (list[i] < 0) return list;
    wqTrace("route character: its part list at 0x%08X has no end in the event data\n", address);
    return nullptr;
}

// Has to run before the update body: hooks and helpers such as actor_update_view_position are
// handed no actor and depend on these globals.
void publish(actor* a, route_control* c) {
    g_current_enemy = a;
    g_current_actor = a;
    g_zombie_control = c;
}

// The one way out: clears its word entry, leaves the route count once, frees what it holds.
// In a walk it does not return; outside one the caller must not touch the block again.
void remove_character(actor* a) {
    route_control* c = route_block_of(a);
    if (c) {
        // Bit 0 marks a character that has already left the route count, so the count the event
        // script waits on drops once per character.
        if (!(c->state_bits & 0x1)) {
            c->state_bits |= 0x1;
            if (g_route_zombie_count > 0) --g_route_zombie_count;
        }
        // The shared pointer and the actor's own are cleared before the block is freed, so neither
        // is left pointing at freed memory. The kill comes last because it may not return.
        if (g_zombie_control == c) g_zombie_control = nullptr;
        a->class_block = nullptr;
        task_free_block(c);
    }
    target_slot_remove(a);
    actor_focus_slot_release(a);
    actor_kill(a);
}

// The track-0 clock, as the loop count and the frame limit say.
void step_animation(actor* a, route_control& c) {
    // In game mode 3 the motion stands still until event flag 0xF1 is set.
    if (g_game_mode == 3 && !g_event_flags[0xF1]) return;
    model_state& m = a->model;
    // A negative loop count runs the motion on without end.
    if (c.loops < 0) {
        ++m.frame_counter;
        return;
    }
    if (c.frame_limit == 0) {
        if (c.loops == 0) return;
        if (m.motion_frame < motion_frame_count(m.motion_id)) {
            ++m.frame_counter;
            return;
        }
        // With 2 loops, the first end leaves 1 and the clock steps on; the second leaves 0 and the
        // last pose is held, because a count of 0 returns above.
        if (--c.loops > 0) ++m.frame_counter;
        return;
    }
    if (m.motion_frame < c.frame_limit) {
        ++m.frame_counter;
        return;
    }
    // At the frame limit the pose is held unless the segment waits on loops. With 3 loops the
    // counter restarts twice, so the stretch plays three times before it holds.
    if ((c.segment_flags & route_wait_loops) && c.loops > 0 && --c.loops > 0) m.frame_counter = 0;
}

// The skip, the end countdown and the off-screen rule.
void step_end(actor* a, route_control& c) {
    // A used skip prompt sets the countdown to 1, which runs out further down in this same call.
    // Otherwise the countdown starts when the camera reaches the path and frame given in the type
    // data, with its length read from offset 6.
    if (g_skip_prompt_used && !(c.segment_flags & route_captions_after_skip)) {
        c.end_countdown = 1;
    } else if (c.end_countdown == 0) {
        if (s32(g_camera_path_id) == c.end_path && g_camera_path_frame == c.end_frame) {
            c.end_countdown = data_s16(a, 6);
        } else if ((c.segment_flags & route_remove_offscreen) && g_view_kind != 2 && c.companions == 0 &&
                   !actor_in_view_margin(*a)) {
            remove_character(a);
            return;
        }
    }
    if (c.end_countdown > 0 && --c.end_countdown == 0) {
        // Held at 1 while companions remain, so the character is removed in the first frame that
        // finds its list empty.
        if (c.companions > 0) c.end_countdown = 1;
        else remove_character(a);
    }
}

void step_straight_move(actor* a, route_control& c) {
    if (c.move_frames == 0) return;
    // The last frame copies the end point instead of adding the velocity, so rounding cannot build
    // up. A move of 3 frames adds the velocity twice and then lands exactly on move_end.
    if (--c.move_frames > 0) {
        for (u32 i = 0; i < 3; ++i) a->pos[i] += a->vel[i];
        return;
    }
    std::memcpy(a->pos, c.move_end, sizeof a->pos);
}

void step_sound(route_control& c) {
    // A delay of 0 means no cue is waiting. In the attract scene the countdown stands still.
    if (c.cue_delay == 0 || g_scene == scene_attract) return;
    if (--c.cue_delay != 0) return;
    sound_play_cue(c.cue);
    if (!c.sound_list) return;
    if (c.sound_list->cue == route_sound_end) {
        c.sound_list = nullptr;
        return;
    }
    c.cue = u32(c.sound_list->cue);
    // The next cue waits its entry's frames, counted from this one. An entry with 0 or fewer
    // frames leaves the delay at 0, which stops the list there.
    c.cue_delay = c.sound_list->frames > 0 ? u32(c.sound_list->frames) : 0;
    ++c.sound_list;
}

void step_hit_pos(actor* a, const route_control& c) {
    // The point aimed at follows the root, the head (bone 2), the upper body (bone 1) or the
    // midpoint between the feet (bones 12 and 15). Another mode leaves hit_pos as it was.
    switch (c.hit_pos_mode) {
    case 0: std::memcpy(a->hit_pos, a->pos, sizeof a->hit_pos); break;
    case 1: route_bone_world(a, 2, a->hit_pos); break;
    case 2: route_bone_world(a, 1, a->hit_pos); break;
    case 3: {
        f32 p[3], q[3];
        route_bone_world(a, 12, p);
        route_bone_world(a, 15, q);
        for (u32 i = 0; i < 3; ++i) a->hit_pos[i] = 0.5f * (p[i] + q[i]);
        break;
    }
    default: break;
    }
}

// Companions of a dead character are let go.
void release_companions(actor* a, route_control& c) {
    // Runs in every update while the character is flagged killed; repeating it does no harm, since
    // it only clears one bit and sets another. Companions that have already ended give no actor
    // and are passed over.
    if (!(a->flags & actor_killed)) return;
    for (s32 i = 0; i < c.companions && i < s32(route_companion_cap); ++i) {
        if (actor* m = actor_ref_get(c.companion_list[i])) {
            m->flags &= ~companion_gone_flag;
            m->behaviour_flags |= companion_leader_dead;
        }
    }
}

void update_body(actor* a, route_control& c) {
    // Pruning comes first so that the hook, the script and the end rule see a list without dead
    // companions.
    route_char_prune_companions(a, c);
    if (c.hook) c.hook(a);
    if (c.target_kind != route_target_none) route_char_move_target(a, c);
    step_straight_move(a, c);
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
    step_animation(a, c);
    // The script runs on only when its current wait is over, after the motion clock has been
    // stepped for this frame.
    if (route_wait_check(a) == 1) route_run(a, c.script);
    route_char_take_shots(a, c);
    step_sound(c);
    actor_update_view_position(view_height);
    step_hit_pos(a, c);
    route_char_draw_items(a, c);
    release_companions(a, c);
    // Has to stay last: it can remove the character and free the block that c refers to.
    step_end(a, c);
}

// Pops what it pushed even when the update leaves through actor_kill.
struct matrix_scope {
    // What matrix_push returned; 0 means nothing was pushed, so nothing is popped.
    u32 pushed;
    ~matrix_scope() {
        if (pushed) matrix_pop(1);
    }
};

void spawn_companions(actor* a, route_control& c) {
    // The count is read unsigned and taken as signed, so a huge value turns negative and becomes
    // 0; the rest is capped at the list's size. The companions' event addresses follow the fixed
    // type data, 4 bytes each, and the loop stops at the first that would run past the data.
    s32 n = s32(data_u32(a, route_char_companion_count_offset));
    if (n < 0) n = 0;
    if (n > s32(route_companion_cap)) n = s32(route_companion_cap);
    c.companions = 0;
    for (s32 i = 0; i < n; ++i) {
        const u32 at = route_char_type_data + u32(i) * 4;
        if (at + 4 > a->spawn_data_size) break;
        actor* m = spawn_actor_at(data_u32(a, at));   // checks the address against the event data
        // A failed spawn is skipped without using up a place, so the list has no gaps.
        if (!m) continue;
        m->height = companion_height;
        m->route = a;
        // The flags tested are those standing after the script's first run in route_char_init.
        // Both hit point fields get the scaled value so that they agree.
        if (!(c.segment_flags & route_uncounted) && !(g_game_mode == 3 && g_mode3_selector_a != 0)) {
            m->hp_initial = route_companion_hp(m->hp);
            m->hp = m->hp_initial;
        }
        c.companion_list[c.companions++] = actor_ref_to(m);
    }
}

} // namespace

route_control* route_block_of(actor* a) { return route_control_of(a); }

// Sorts the model types into the hit kinds 0 to 5, kept in the control block at init: type 44
// gives 1, type 50 gives 4, and a type not named here gives 5.
s16 route_char_hit_kind(s32 t) {
    if (t == 32 || t == 35) return 0;
    if (t == 36 || t == 37 || (t >= 49 && t <= 51)) return 4;
    if (t == 38 || (t >= 41 && t <= 45) || t == 56) return 1;
    if (t == 39 || t == 40) return 2;
    if (t >= 46 && t <= 48) return 3;
    return 5;
}

// Scales the spawn hit points by level: 50 at level 2 gives 50 * 70 / 100 = 35. In mode 3 a
// selector of 3 means level 4, so 45, and selectors past the table use its last entry. The result
// is kept within 1 and 0x7FFF, so 1 hit point at 60 percent stays 1 rather than dropping to 0.
s16 route_companion_hp(s16 spawn_hp) {
    s32 level;
    if (g_game_mode == 3) {
        if (g_mode3_selector_b == 0) return 1;
        level = mode3_levels[g_mode3_selector_b < sizeof mode3_levels ? g_mode3_selector_b : sizeof mode3_levels - 1];
    } else {
        level = stage_level_current();
        if (level < 0) level = 0;
        if (level >= s32(route_char_level_count)) level = route_char_level_count - 1;
    }
    const s32 hp = s32(spawn_hp) * route_companion_hp_percent[level] / 100;
    return s16(hp < 1 ? 1 : hp > 0x7FFF ? 0x7FFF : hp);
}

// Moves spawn flags over into word_class and clears each flag it has used. Of the three range
// flags only the first one set is taken; a second stays in flags untouched.
void route_char_word_bits(actor* a) {
    if (a->flags & 0x20) {
        a->word_class = (a->word_class & ~0x410u) | 0x8u;
        a->flags &= ~0x20u;
    }
    if (a->flags & 0x80000000u) {
        a->word_class |= 0x4008000u;
        a->flags &= ~0x80000000u;
    }
    static const u32 range_flags[3] = { 0x10000000u, 0x20000000u, 0x40000000u };
    static const u32 range_bits[3] = { word_class_range_a, word_class_range_b, word_class_range_c };
    for (u32 i = 0; i < 3; ++i) {
        if (a->flags & range_flags[i]) {
            a->word_class |= range_bits[i];
            a->flags &= ~range_flags[i];
            break;
        }
    }
}

// Builds the character from its type data. The data, model type and route are checked before
// anything is allocated or counted, so a refused spawn has only its actor to kill. After the
// script's first run come the counts, the choice between standing and carried, and the companions.
void route_char_init(task_header* task) {
    actor* a = actor_of_task(task);
    g_current_enemy = a;
    g_current_actor = a;
    if (!a->spawn_data || a->spawn_data_size < route_char_type_data) {
        wqTrace("route character: its type data does not lie in the event data; nothing made\n");
        actor_kill(a);
        return;
    }
    // Type data: signed byte 0 is the model type, signed byte 1 the route, then 16-bit end path,
    // end frame and end countdown at 2, 4 and 6, and the part list's address at 8.
    const s32 model_type = s32(s8(a->spawn_data[0]));
    if (model_type < route_char_model_first || model_type > route_char_model_last) {
        wqTrace("route character: model type %d is outside %d..%d; nothing made\n", model_type, route_char_model_first,
                route_char_model_last);
        actor_kill(a);
        return;
    }
    const s32 route = s32(s8(a->spawn_data[1]));
    const route_cmd* script = route_script_of(route);
    if (!script) {
        wqTrace("route character: route %d is not in the route table; nothing made\n", route);
        actor_kill(a);
        return;
    }
    route_control* c = static_cast<route_control*>(task_alloc_block(sizeof(route_control)));
    if (!c) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    std::memset(c, 0, sizeof *c);
    route_control_start(*c);
    c->end_path = data_s16(a, 2);
    c->end_frame = data_s16(a, 4);
    a->class_block = c;
    g_zombie_control = c;
    a->task.update = route_char_update;   // the block is the character's from here on

    a->target_index = -1;
    a->focus_index = 255;
    a->model.motion_id = route_char_first_motion;
    a->model.model_type = s16(model_type);
    model_init(a->model, a->pos, a->parts);
    // Runs once the model is set up, and before the counts and companions below, which go by the
    // segment flags the script leaves.
    route_run(a, script);

    a->model.model_flags |= model_flag_pool_on_ground;
    a->model.draw_bone = route_char_draw_part;
    a->model.root_hook = route_char_draw_hook;
    if (g_point_lights_on) {
        a->model.draw_extra_parts = model_draw_part_list;
        a->aux_flags |= aux_point_lights;
    }
    c->hit_kind = route_char_hit_kind(a->model.model_type);
    a->victim = -1;
    const f32 r = zombie_radius(a->model.model_type);
    a->radius = r > 0.0f ? r : default_radius;
    a->height = 1.0f;
    actor_focus_slot_take(a);
    // Raised for uncounted characters too, since remove_character lowers it for them as well; the
    // flag only keeps them out of the spawn totals.
    ++g_route_zombie_count;
    if (!(c->segment_flags & route_uncounted)) {
        ++g_spawned_count;
        if (g_stage < stage_id_count) ++g_stage_special_spawns[g_stage];
    }
    a->model.part_list = part_list_at(data_u32(a, 8));
    if (a->model.part_list) model_apply_part_list(a->model);

    // Spawn hit points other than 0 mark a character that rides on a carrier; its position is then
    // relative to that carrier.
    if (a->hp == 0) {
        a->task.update = route_char_update;
    } else {
        c->carrier = g_rider_carrier;
        a->task.update = route_char_update_carried;
    }
    spawn_companions(a, *c);
    route_char_word_bits(a);
}

void route_char_update(task_header* task) {
    actor* a = actor_of_task(task);
    route_control* c = route_block_of(a);
    if (!c) {
        actor_kill(a);
        return;
    }
    publish(a, c);
    update_body(a, *c);
}

void route_char_update_carried(task_header* task) {
    actor* a = actor_of_task(task);
    route_control* c = route_block_of(a);
    if (!c) {
        actor_kill(a);
        return;
    }
    const actor* carrier = actor_ref_get(c->carrier);
    // When the carrier dies, the position is turned into world space while the carrier can still
    // be read. The standing update then runs in the same call, so no frame is missed.
    if (!carrier || (carrier->flags & actor_killed)) {
        if (carrier) zombie_local_to_world(*a, *carrier);
        c->carrier = {};
        a->task.update = route_char_update;
        route_char_update(task);
        return;
    }
    publish(a, c);
    // With the carrier's transform on the stack, the shared update body works in the carrier's
    // frame. The scope object undoes the push on the way out.
    matrix_scope scope{ matrix_push(nullptr) };
    matrix_translate(carrier->pos[0], carrier->pos[1], carrier->pos[2]);
    matrix_rotate_x(s32(carrier->angle_x));
    matrix_rotate_z(s32(carrier->angle_z));
    matrix_rotate_y(s32(carrier->angle_y));
    update_body(a, *c);
}

// Closes the gaps in place: of A, B and C with B killed, A and C stay, the third place is cleared
// and the count becomes 2. Writing to kept is sound because it does not run ahead of the entry
// being read.
void route_char_prune_companions(actor* a, route_control& c) {
    (void)a;
    s32 kept = 0;
    const actor* focus = actor_ref_get(c.companion_focus);
    const s32 n = c.companions < s32(route_companion_cap) ? c.companions : s32(route_companion_cap);
    for (s32 i = 0; i < n; ++i) {
        actor* m = actor_ref_get(c.companion_list[i]);
        if (m && (m->flags & actor_killed)) {
            // The killer is noted for the reward; if several companions died since the last pass,
            // the last in the list decides.
            c.reward_player = s16(m->killer);
            if (m == focus) c.companion_focus = {};
            continue;
        }
        if (!m) {
            // Ended without being seen dead: it leaves the list all the same.
            continue;
        }
        c.companion_list[kept++] = c.companion_list[i];
    }
    for (s32 i = kept; i < n; ++i) c.companion_list[i] = {};
    c.companions = s16(kept);
    if (!actor_ref_get(c.companion_focus)) c.companion_focus = {};
}

// Turns by at most max_step either way and returns the signed step taken. The mask wraps the
// angle: 0x0100 with a step of -0x200 becomes 0xFF00.
s32 route_char_turn_toward(actor* a, const f32 point[3], s32 max_step) {
    s32 step = route_yaw_step_to(a, point);
    if (step > max_step) step = max_step;
    if (step < -max_step) step = -max_step;
    a->angle_y = (a->angle_y + u32(step)) & 0xFFFFu;
    return step;
}

void route_char_move_target(actor* a, route_control& c) {
    f32 p[3];
    route_target_position(a, c, p);   // in the carrier's frame while carried
    route_char_turn_toward(a, p, turn_step);
}

// Switches the motion without a visible jump: the old and new poses' roots are compared, and the
// body's yaw and position are corrected by the difference. If either pose cannot be found, the
// motion starts uncorrected.
void route_char_motion_change(actor* a, s32 motion, u32 command_flags, s32 start_frame) {
    route_control* c = route_block_of(a);
    if (!c) return;
    model_state& m = a->model;
    const u32 seg = c->segment_flags;
    const u8* to = motion_get_frame(m.model_type, motion, start_frame / 2);
    const u8* from = motion_get_frame(m.model_type, m.motion_id, m.motion_frame / 2);
    if (to && from) {
        s32 old_root[3] = {}, new_root[3] = {};
        f32 old_pos[3] = {}, new_pos[3] = {};
        motion_read_bone(m.model_type, from, 0, old_root);
        motion_read_bone(m.model_type, to, 0, new_root);
        motion_read_root(from, old_pos);
        motion_read_root(to, new_pos);
        // Kept because angle_y may change next, while the old root offset has to be turned by the
        // yaw it was shown with.
        const u32 old_yaw = a->angle_y;
        if (seg & (route_root_turn_bones | route_root_turn_root))
            a->angle_y = (a->angle_y + u32(old_root[1] - new_root[1])) & 0xFFFFu;
        // The push is part of the test, so a failed push skips both the correction and its
        // matching pop.
        if ((seg & route_root_keep_position) && matrix_push(nullptr)) {
            // The root bone stays where it stood: the body moves by the old root's offset less
            // the new one's, each turned by its own yaw and scaled by the model scale.
            const f32 s = m.scale > 0.0f ? m.scale : 1.0f;
            const f32 o[3] = { old_pos[0] * s, 0.0f, old_pos[2] * s };
            const f32 n[3] = { new_pos[0] * s, 0.0f, new_pos[2] * s };
            f32 ow[3], nw[3];
            matrix_identity();
            matrix_rotate_y(s32(old_yaw));
            matrix_transform_vector(o, ow);
            matrix_identity();
            matrix_rotate_y(s32(a->angle_y));
            matrix_transform_vector(n, nw);
            matrix_pop(1);
            // With yaw 0 and scale 1, an old root at z -6 and a new one at 0 move the body by -6,
            // where the root bone stood. Height is left alone.
            a->pos[0] += ow[0] - nw[0];
            a->pos[2] += ow[2] - nw[2];
        }
        if (command_flags & route_model_flag_2) {
            m.root_reference[0] = new_pos[0];
            m.root_reference[2] = new_pos[2];
        }
    }
    // Comes last, because the old pose above is read through the motion and frame that this call
    // replaces.
    motion_play(m, motion, start_frame, (seg & route_root_no_blend) ? 0 : c->blend);
}
