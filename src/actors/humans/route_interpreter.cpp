// The route interpreter: applies a route script's commands to a character and its control
// block, segment by segment, and tests the present segment's wait each frame.
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "free_camera.h"
#include "game_state.h"
#include "hud_captions.h"
#include "matrix_transforms.h"
#include "route_control.h"
#include "stage_bonus.h"
#include "route_script.h"
#include "skip_prompt.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Moves a character through its script in two alternating steps. route_run applies one segment and
// leaves c->script at the command where the next begins; route_wait_check later decides whether
// the present segment is over, follows a jump or skips segments, and returns 1 when c->script
// holds a segment still to be applied. Both find the control block through route_control_of, so
// route_control_start must have marked it first. Both also point g_zombie_control at that block,
// because the item commands take no control argument and act on this global.
route_control* g_zombie_control = nullptr;

namespace {

// A one-command script handed out wherever no real command can be given, so a caller may read op
// from the result without a null test.
constexpr route_cmd k_end[] = { route::end() };
constexpr u32 scene_stage_phase_kept = 10;   // the scene whose stage phase commands leave alone
constexpr u32 scene_phase_words = 6;         // the scene that keeps command 43's values
constexpr u32 view_kind_play = 2;

// Saturates instead of wrapping: 40000 becomes 32767, while a plain cast would give -25536, which
// as a wait_timer would count as no timer at all.
s16 to_s16(s32 v) { return s16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The point carried into the frame of `frame` (translated to its pos, turned by x, z, y).
void to_frame(const actor& frame, const f32 p[3], f32 out[3]) {
    const f32 d[3] = { p[0] - frame.pos[0], p[1] - frame.pos[1], p[2] - frame.pos[2] };
    matrix_push(nullptr);
    matrix_identity();
    // Undo yaw first, then roll, then pitch: the last call acts first on the point.
    matrix_rotate_x(-s32(frame.angle_x));
    matrix_rotate_z(-s32(frame.angle_z));
    matrix_rotate_y(-s32(frame.angle_y));
    matrix_transform_vector(d, out);
    matrix_pop(1);
}

// Bit 0 of state_bits remembers that this character has left, so a script may ask for it in
// several segments and the shared count still drops once. The test above zero keeps the count from
// passing below it.
void leave_count(route_control& c) {
    if (c.state_bits & 1) return;
    c.state_bits |= 1;
    if (g_route_zombie_count > 0) --g_route_zombie_count;
}

// The request bit is cleared before the uncounted test, since route_wait_check refuses to go on
// while it is set and an uncounted character would otherwise never leave the segment.
void rescue(actor* ch, route_control& c) {
    c.segment_flags &= ~u32(route_rescue);
    if (c.segment_flags & route_uncounted) return;
    ++g_rescue_count;
    ++g_bonus_kills;
    stage_bonus_add(ch->model.model_type);
}

// Replaces the whole flag word, so nothing set during the last segment carries over, and a hold
// bit in the script itself is dropped. The word must be stored before rescue runs, which reads and
// clears bits in it. Skipped segments come through here too, so their rescue and count effects
// still happen.
void segment_start(actor* ch, route_control& c, u32 bits) {
    c.segment_flags = bits & ~u32(route_hold);
    if (bits & route_leave_count) leave_count(c);
    if (bits & route_reset_frame_limit) c.frame_limit = 0;
    if (bits & route_focusable) ch->flags &= ~u32(actor_no_focus);
    else ch->flags |= actor_no_focus;
    if (c.segment_flags & route_rescue) rescue(ch, c);
}

void start_motion(actor* ch, route_control& c, s32 motion, s32 loops, s32 frame, bool fast) {
    c.loops = to_s16(loops);
    c.frame_limit = 0;
    // A skipped segment starts no motion; it leaves behind just the loop count, the cleared frame
    // limit and the frame counter.
    if (fast) {
        ch->model.frame_counter = frame;
        return;
    }
    // Asking for the motion already playing does not restart it: the new loop count and cleared
    // frame limit apply, but the start frame and the root motion flag are passed over.
    if (ch->model.motion_id == motion) return;
    if (c.segment_flags & route_model_flag_2) ch->model.model_flags |= model_flag_root_motion;
    else ch->model.model_flags &= ~u32(model_flag_root_motion);
    route_char_motion_change(ch, motion, c.segment_flags, frame);
}

const route_cmd* run_native(actor* ch, route_control& c, const route_cmd* at, bool fast) {
    // Cleared before the routine starts, so that a wait for landing cannot be met by an earlier
    // fall.
    c.landed = 0;
    const route_cmd* next = at + 1;
    switch (at->native) {
    case route_native::none: break;
    case route_native::fall: next = route_cmd_fall(ch, at); break;
    case route_native::carry_companions: next = route_cmd_carry_companions(ch, at); break;
    case route_native::rise: next = route_cmd_rise(ch, at); break;
    case route_native::walk_local: next = route_cmd_walk_local(ch, at); break;
    default: wqTrace("route: native command %d is not known\n", s32(at->native)); break;
    }
    // In the fast form the routine has already run and its changes to velocity and flags stay;
    // just the per-frame hook is taken off again.
    if (fast || at->native == route_native::none) c.hook = route_hook_none;
    return next;
}

// The first pair becomes the pending cue and the rest stays as a list: {5, 0}, {9, 30}, {-1, 0}
// gives cue 5 with delay 0 and a list starting at {9, 30}. A null or empty list clears the list
// but leaves a pending cue alone.
void apply_sounds(route_control& c, const route_sound* s) {
    if (!s || s[0].cue == route_sound_end) {
        c.sound_list = nullptr;
        return;
    }
    c.cue = u32(s[0].cue);
    c.cue_delay = u32(s[0].frames < 0 ? 0 : s[0].frames);
    c.sound_list = s[1].cue == route_sound_end ? nullptr : &s[1];
}

// Applies one command (not a segment start or the end) and gives the next.
const route_cmd* apply(actor* ch, route_control& c, const route_cmd* at, bool fast) {
    const route_cmd& k = *at;
    switch (k.op) {
    case route_op::motion: start_motion(ch, c, k.a, k.b, 0, fast); break;
    case route_op::motion_from: start_motion(ch, c, k.a, k.b, k.c, fast); break;
    case route_op::frame_limit: c.frame_limit = k.a; break;
    case route_op::blend: c.blend = to_s16(k.a); break;
    case route_op::wait_frame: c.wait_frame = to_s16(k.a); break;
    case route_op::target:
        c.reach = k.f[0];
        if (k.point) {
            c.target_kind = route_target_ref;
            std::memcpy(c.target, k.point->v, sizeof c.target);
            c.target_ref = k.point->v;
        } else {
            // With no point, a negative operand is itself the kind (camera or opposite), and zero
            // or more means no target.
            c.target_kind = k.a < 0 ? k.a : route_target_none;
        }
        break;
    case route_op::target_ref:
        // Swaps the point but keeps kind and reach, so the new point counts only while the kind is
        // not negative.
        if (k.point) {
            c.target_ref = k.point->v;
            std::memcpy(c.target, k.point->v, sizeof c.target);
        }
        break;
    case route_op::target_angle: {
        // A full turn is 65536 units, so 0x4000 is a quarter turn and puts the target 100 units
        // toward -x. Angle 0 puts it toward -z, the direction route_yaw_step_to takes as straight
        // ahead.
        const f32 a = f32(u32(k.a) & 0xFFFFu) * (2.0f * 3.14159265f / 65536.0f);
        c.target[0] = ch->pos[0] - 100.0f * wqSin(a);
        c.target[1] = ch->pos[1];
        c.target[2] = ch->pos[2] - 100.0f * wqCos(a);
        c.target_kind = route_target_point;
        break;
    }
    case route_op::angle_y: ch->angle_y = u32(k.a) & 0xFFFFu; break;
    case route_op::wait_timer: c.wait_timer = to_s16(k.a); break;
    case route_op::enemy_limit: c.enemy_limit = to_s16(k.a); break;
    case route_op::companion_limit: c.companion_limit = to_s16(k.a); break;
    case route_op::count_limit: c.count_limit = to_s16(k.a); break;
    case route_op::camera_wait:
        c.cam_path = to_s16(k.a);
        c.cam_frame = to_s16(k.b);
        break;
    case route_op::hit_script: c.hit_script = k.script; break;
    case route_op::hit_script_alive: c.hit_script_alive = k.script; break;
    case route_op::native: return run_native(ch, c, at, fast);
    case route_op::skip: c.skip = to_s16(k.a); break;
    case route_op::end_countdown: c.end_countdown = to_s16(k.a); break;
    case route_op::item_add: route_item_add(k.item, k.bits); break;
    case route_op::item_add_chosen: route_item_add_chosen(k.bits); break;
    case route_op::item_choose: route_item_choose(k.weights); break;
    case route_op::height:
        c.height_target = k.f[0];
        // Going from 1.0 to 1.5 in 50 frames gives a step of 0.01; with no frame count the whole
        // change is one step.
        c.height_step = k.a > 0 ? (k.f[0] - ch->height) / f32(k.a) : k.f[0] - ch->height;
        break;
    case route_op::hit_pos_mode: c.hit_pos_mode = u8(k.a); break;
    case route_op::place:
        if (k.place) {
            std::memcpy(ch->pos, k.place->pos, sizeof ch->pos);
            ch->angle_x = k.place->angle[0] & 0xFFFFu;
            ch->angle_y = k.place->angle[1] & 0xFFFFu;
            ch->angle_z = k.place->angle[2] & 0xFFFFu;
        }
        break;
    case route_op::route_choice: g_route_choice = k.a; break;
    case route_op::companion_order:
        if (c.companions > 0) {
            c.companion_a = to_s16(k.a);
            c.companion_b = to_s16(k.b);
        }
        break;
    case route_op::stage_phase:
        if (g_scene != scene_stage_phase_kept) g_stage_phase = u8(k.a);
        break;
    case route_op::event_flag:
        if (k.a >= 0 && k.a < 256) g_event_flags[k.a] = 1;
        else wqTrace("route: event flag %d is outside 0..255\n", k.a);
        break;
    case route_op::caption:
        // Once an end countdown is set, captions appear only if the skip prompt was used and the
        // segment allows captions after it.
        if (!fast && (c.end_countdown == 0 || (g_skip_prompt_used && (c.segment_flags & route_captions_after_skip))))
            hud_caption_show(u32(k.a));
        break;
    case route_op::jump:
    // Only noted here: the rest of the segment is still applied, and route_wait_check follows the
    // jump when the wait ends.
    case route_op::jump_long: c.jump = k.script; break;
    case route_op::wait_flag: c.wait_flag = to_s16(k.a); break;
    // The fast form starts no sounds: a skipped segment's cue would play later.
    case route_op::cue:
        if (fast) break;
        c.cue = u32(k.a);
        c.cue_delay = u32(k.b < 0 ? 0 : k.b);
        break;
    case route_op::sound_list:
        if (!fast) apply_sounds(c, k.sounds);
        break;
    case route_op::look:
        c.look_mode = u32(k.a);
        // Mode 2 needs companions; without them it falls back to mode 0.
        if (k.a == 2 && c.companions <= 0) c.look_mode = 0;
        break;
    case route_op::look_at:
        c.look_mode = u32(k.a);
        c.look_ref = k.point ? k.point->v : nullptr;
        break;
    case route_op::face:
        c.face_frames = k.a;
        c.face_set = k.b >= 0 && k.b <= 6 ? k.b : 6;
        c.face_frame = 0;
        break;
    case route_op::move: {
        const f32* end = k.point ? k.point->v : g_view_pos;
        // At least 1 so the division below is valid, and at most 32767 so the velocity matches the
        // stored s16 count. 300 units in 60 frames gives 5 per frame.
        const s32 frames = k.a > 0 ? (k.a < 32767 ? k.a : 32767) : 1;
        std::memcpy(c.move_end, end, sizeof c.move_end);
        c.move_frames = s16(frames);
        for (u32 i = 0; i < 3; ++i) ch->vel[i] = (end[i] - ch->pos[i]) / f32(frames);
        break;
    }
    case route_op::scale: ch->model.scale = k.f[0]; break;
    case route_op::hit_bone:
        if (k.a >= 0 && u32(k.a) < actor_bone_count) c.hit_bone = s16(k.a);
        break;
    case route_op::actor_flags: ch->flags |= k.bits; break;
    case route_op::voice_set: c.voice_set = u8(k.a); break;
    case route_op::phase:
        if (g_scene == scene_phase_words) {
            c.phase_value = to_s16(k.a);
            c.phase_ref = k.phase;
        }
        break;
    case route_op::segment: segment_start(ch, c, k.bits); break;
    case route_op::end: break;
    }
    return at + 1;
}

// Applies commands from `at` (the first whatever it is, a segment start as a rule) up to the
// next segment start or the end marker, and gives that command.
const route_cmd* run(actor* ch, route_control& c, const route_cmd* at, bool fast) {
    if (!at) return k_end;
    if (at->op == route_op::end) return at;
    // Must be set before the first command, since the item commands reach the block through this
    // global.
    g_zombie_control = &c;
    for (u32 n = 0; n < route_command_budget; ++n) {
        at = apply(ch, c, at, fast);
        // Relies on segment and end being the highest opcodes, directly after phase; a new
        // ordinary opcode numbered above them would stop the run here.
        if (u32(at->op) > u32(route_op::phase)) return at;
    }
    wqTrace("route: a segment runs past %u commands; the script ends there\n", route_command_budget);
    return k_end;
}

// The conditions are alternatives: the first one met ends the wait. Counts are widened to s64 so
// that a limit of -1 stays negative and is not met by a count of 0. Camera and motion frames must
// match exactly, not merely be passed.
u32 holds(actor* ch, route_control& c) {
    const u32 f = c.segment_flags;
    if ((f & route_wait_enemies) && s64(g_enemy_count) <= c.enemy_limit) return 1;
    if ((f & route_wait_enemies_b) && s64(g_enemy_count_b) <= c.enemy_limit) return 1;
    if ((f & route_wait_companions) && c.companions <= c.companion_limit) return 1;
    if ((f & route_wait_count) && s64(g_route_zombie_count) <= c.count_limit) return 1;
    if ((f & route_wait_camera) && s64(g_camera_path_id) == c.cam_path && g_camera_path_frame == c.cam_frame) return 1;
    if ((f & route_wait_loops) && c.loops == 0) return 1;
    if ((f & route_wait_frame) && ch->model.motion_frame == c.wait_frame) return 1;
    if ((f & route_wait_landed) && c.landed) return 1;
    if (f & route_wait_signal) return 1;
    if ((f & route_wait_focus_free) && g_view_kind == view_kind_play && (g_focus_clear || !g_focus_found)) return 1;
    if ((f & route_wait_flag) && c.wait_flag >= 0 && c.wait_flag < 256 && g_event_flags[c.wait_flag]) return 1;
    if ((f & route_wait_players) && g_player_count > 0) return 1;
    if (!(f & (route_wait_reached | route_wait_facing | route_wait_behind))) return 0;

    f32 t[3];
    route_target_position(ch, c, t);
    if (f & route_wait_reached) {
        const f32 dx = t[0] - ch->pos[0], dz = t[2] - ch->pos[2];
        // Distance is measured on the ground plane, height ignored: dx 3 and dz 4 meet a reach of
        // 5. The sign test is needed because squaring would make a negative reach look valid.
        if (dx * dx + dz * dz <= c.reach * c.reach && c.reach >= 0.0f) {
            // Snaps onto a scripted point to remove the remaining error; camera-based kinds are
            // negative and leave the character where it stands.
            if (c.target_kind > 0 && c.reach >= 1.0f) {
                ch->pos[0] = t[0];
                ch->pos[2] = t[2];
            }
            c.target_kind = route_target_none;
            return 1;
        }
    }
    if ((f & route_wait_facing) && route_yaw_step_to(ch, t) == 0) {
        c.target_kind = route_target_none;
        return 1;
    }
    if (f & route_wait_behind) {
        f32 local[3];
        to_frame(*ch, t, local);
        // Ahead is local -z, so zero or more means the target is level with the character or
        // behind it.
        if (local[2] >= 0.0f) {
            c.target_kind = route_target_none;
            return 1;
        }
    }
    return 0;
}

} // namespace

void route_hook_none(actor*) {}

// Fields not named here keep what the block already held. A wait_timer of -1 means off, as 0 would
// end the first segment at its first check, and a reward_player of -1 names neither player.
void route_control_start(route_control& c) {
    c.mark = route_control_mark;
    c.wait_timer = -1;
    c.blend = 10;
    c.hit_pos_mode = 2;
    c.hit_bone = 2;
    c.voice_set = 255;
    c.reward_player = -1;
    c.face_set = 6;
    c.height_target = 1.0f;
    c.hook = route_hook_none;
}

// class_block carries no type, so the mark is what tells a route control block from another kind.
// Null means the character has none, and callers then do nothing.
route_control* route_control_of(actor* character) {
    if (!character || !character->class_block) return nullptr;
    route_control* c = static_cast<route_control*>(character->class_block);
    return c->mark == route_control_mark ? c : nullptr;
}

const route_cmd* route_run(actor* character, const route_cmd* at) {
    route_control* c = route_control_of(character);
    if (!c) return k_end;
    c->script = run(character, *c, at, false);
    return c->script;
}

// Unlike route_run, this leaves c->script untouched, so the caller must keep the result.
const route_cmd* route_fast_run(actor* character, const route_cmd* at) {
    route_control* c = route_control_of(character);
    if (!c) return k_end;
    return run(character, *c, at, true);
}

void route_target_position(actor* character, const route_control& c, f32 out[3]) {
    if (c.target_kind >= 0) {
        std::memcpy(out, c.target, sizeof c.target);
    } else if (c.target_kind == route_target_camera) {
        std::memcpy(out, g_view_pos, sizeof c.target);
    } else {
        // Mirrors the camera through the character: at 10 with the camera at 4, the target is 16.
        for (u32 i = 0; i < 3; ++i) out[i] = 2.0f * character->pos[i] - g_view_pos[i];
    }
    // A rider's pos is relative to its carrier: the target goes into that frame too.
    if (const actor* carrier = actor_ref_get(c.carrier)) {
        const f32 world[3] = { out[0], out[1], out[2] };
        to_frame(*carrier, world, out);
    }
}

// Gives the signed turn to add to angle_y to face the point; 0 means it is already faced.
s32 route_yaw_step_to(const actor* character, const f32 point[3]) {
    f32 local[3];
    to_frame(*character, point, local);
    // Facing: the point on the local -z axis.
    return angle_from_radians(wqArcTan2(-local[0], -local[2]));
}

u32 route_wait_check(actor* character) {
    route_control* c = route_control_of(character);
    if (!c || !c->script) return 0;
    g_zombie_control = c;
    u32 ended = 0;
    if (c->wait_timer >= 0) {
        // A timer of 3 ends the segment on the third check; 0 and 1 both end it on the first.
        if (c->wait_timer > 0) --c->wait_timer;
        if (c->wait_timer == 0) ended = 1;
    }
    // Tested after the timer, which thus keeps counting during a hold. It rests at 0, so the
    // segment ends at the first check after the hold is lifted.
    if (c->segment_flags & (route_hold | route_rescue)) return 0;
    if (!ended) {
        // With no condition bits, only the timer can end the segment.
        if (!(c->segment_flags & route_condition_bits)) return 0;
        if (!holds(character, *c)) return 0;
    }
    c->wait_timer = -1;
    c->landed = 0;
    const route_cmd* next = c->jump ? c->jump : c->script;
    c->jump = nullptr;
    // Skipped segments are applied in the fast form so their lasting settings are kept. With skip
    // at 2, two segments run this way and the third is left in c->script for a normal run.
    while (c->skip > 0 && next->op != route_op::end) {
        --c->skip;
        next = run(character, *c, next, true);
    }
    // Drops any count left when the end marker came first.
    c->skip = 0;
    c->script = next;
    // The end marker stops the script for good: nothing after it runs, even when the last
    // segment's flags still hold.
    if (next->op == route_op::end) return 0;
    return 1;
}
