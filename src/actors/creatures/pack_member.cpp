// A pack member's life after its start: the shot that kills it, its states (wait, enter along
// the path, turn, leap, fall back, roam), the right to attack that passes between members, its
// draw and its dying.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_screen.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "pack.h"
#include "player_records.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "splash_effect.h"
#include "spline_weights.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "target_slots.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Runs a member from its wait to the release of its work block, one state per update.
// pack_member_update first turns an accepted hit into die, then runs the handler of the current
// state, draws, and registers the new position for collision and focus. A member goes from wait to
// enter, then to roam or straight to turn, leap and fall, and from fall back to roam.
// g_pack_attacker and g_pack_attack_frame are shared by the pack and decide who may leave roam for
// the next attack. die swaps the task's update for pack_member_dying, which finishes through
// end_member.
constexpr f32 two_pi = 6.28318530718f;
constexpr u32 shadow_model = 0x1135;
constexpr u32 event_pool = 94;
constexpr u32 event_ledge_drawn = 2;
constexpr s32 last_segment = s32(pack_path_points) - 3;   // the last three points a segment reads

enum : s16 {
    member_wait = 0,
    member_enter = 1,
    member_turn = 2,
    member_leap = 3,
    member_fall = 4,
    member_roam = 5,
    member_dying = 6,
};

// The result is not wrapped: callers mask it to 0..65535 or cut it to s16 as they need.
s32 angle16(f32 dx, f32 dz) { return float_to_int(wqArcTan2(dx, dz) * 65536.0f / two_pi); }
f32 sin16(s32 a) { return wqSin(f32(a) * two_pi / 65536.0f); }
f32 cos16(s32 a) { return wqCos(f32(a) * two_pi / 65536.0f); }

actor* member_in(s32 i) { return i >= 0 && u32(i) < pack_member_max ? actor_ref_get(g_pack_members[i]) : nullptr; }

// Leaves both enemy counts once, however the member ends.
void uncount(pack_member_work& w) {
    if (!(w.out_of_count & 0x1) && g_enemy_count > 0) --g_enemy_count;
    if (!(w.out_of_count & 0x2) && g_enemy_count_b > 0) --g_enemy_count_b;
    // die calls this at the shot and end_member calls it again when the body goes; the bits make
    // the second call do nothing.
    w.out_of_count = 0x3;
}

void end_member(actor* m, pack_member_work* w) {
    const s32 i = w ? w->member_index : -1;
    // The entry is cleared only while it still refers to this member, since a new pack may have
    // taken it over.
    if (member_in(i) == m) g_pack_members[i] = {};
    if (w) {
        uncount(*w);
        m->class_block = nullptr;
        task_free_block(w);
    }
    actor_kill(m);
}

void draw_shadow(actor* m, f32 y) {
    matrix_push(nullptr);
    matrix_translate(m->pos[0], y, m->pos[2]);
    matrix_rotate_y(s32(m->angle_y));
    matrix_translate(0.0f, 0.0f, -1.0f);
    matrix_scale(4.0f, 1.0f, 8.0f);
    model_draw(shadow_model);
    matrix_pop(1);
}

// Drawn facing backward: the model looks along its -z.
void draw_body(actor* m, pack_member_work& w) {
    // The half turn is taken back after the draw because angle_y is also the direction of travel.
    m->angle_y += 0x8000;
    light_apply_scene_light1();
    model_node_draw(w.animator, nullptr, w.nodes);
    light_apply_scene_light0();
    m->angle_y -= 0x8000;
}

bool hidden_under_water(const actor* m, const pack_member_work& w) {
    // The first three members of layout 2 stay undrawn near their start until their leap has set
    // the attacked flag.
    return w.layout == 2 && w.member_index <= 2 && m->pos[0] > w.origin_x - 8.0f && !(m->flags & pack_flag_attacked);
}

void draw(actor* m, pack_member_work& w) {
    bool shown = m->state != member_wait && m->state != member_dying && !hidden_under_water(m, w);
    // The event shows the ledge members even while they still wait.
    if (w.layout == 2 && w.member_index >= 3 && g_event_flags[event_ledge_drawn] == 1) shown = true;
    if (shown) draw_body(m, w);
    ++w.animator.counter;
    // On the ledge there is no shadow, as it would be drawn down at ground height.
    if (w.layout == 2 && w.member_index >= 3 && m->pos[0] > -504.0f) return;
    draw_shadow(m, g_ground_height + (w.layout == 2 ? 0.51f : 0.1f));
}

void die(actor* m, pack_member_work& w) {
    effect_spawn_splash(*m);
    model_node_play_motion(w.animator, pack_motion_death, 0, 4);
    uncount(w);
    const bool odd = (wqRand(0, 32767) & 1) != 0;
    if (g_stage == 0) sound_play_cue(odd ? 0x1d18a9 : 0x1e18a9);
    else sound_play_cue(odd ? 0x2019a9 : 0x2119a9);
    // When both players hit in the same frame, one is picked at random for the count, which stops
    // at 65535.
    s32 shooter = 1;
    if ((m->flags & (actor_hit_player0 | actor_hit_player1)) == (actor_hit_player0 | actor_hit_player1)) shooter = wqRand(0, 32767) & 1;
    else if (m->flags & actor_hit_player0) shooter = 0;
    if (g_players[shooter].prop_shots < 0xffff) ++g_players[shooter].prop_shots;
    effect_place pool{};
    pool.position[0] = m->pos[0];
    pool.position[2] = m->pos[2];
    pool.angle_y = s32(m->angle_y);
    // Each index lies 0.01 higher, so overlapping pools do not share one plane.
    const f32 lift = f32(w.member_index) * 0.01f;
    f32 scale = 1.0f;
    // Splits layout 2 by height: members at the water get their pool just above the ground level,
    // those still on the ledge get a smaller one at 40.4, which is 1.0 below their standing
    // height.
    if (w.layout == 2 && (w.member_index <= 2 || m->pos[0] < -504.0f)) {
        pool.position[1] = lift + g_ground_height + 0.51f;
    } else if (w.layout == 2) {
        pool.position[1] = lift + 40.4f;
        scale = 0.75f;
    } else {
        pool.position[1] = lift + g_ground_height;
    }
    effect_spawn_pool_at(pool, scale);
    m->vel[1] = 0.0f;
    m->timer = 0;
    if (m->state >= member_enter && m->state <= member_leap && g_pack_live_count > 1) {
        pack_pass_attack(u32(w.member_index), w.member_count);
        // Moves the attack clock back so that the next member need not wait out the full pause: 20
        // frames after the attack began, the elapsed time becomes 110, past the 90 that roam asks
        // for.
        g_pack_attack_frame -= 90;
    }
    m->state = member_dying;
    // The last of the pack keeps its focus so that the camera has something to look at.
    if (g_pack_live_count > 1) {
        m->flags |= actor_no_focus;
        // The count stops at 1 here, and pack_member_dying tests for 1 to keep the body in the
        // camera's focus list.
        --g_pack_live_count;
        actor_focus_slot_release(m);
    }
    target_slot_clear(m->target_index);
    target_slot_remove(m);
    // The current update still runs to its end. Its switch has no handler for member_dying, so the
    // dying steps begin with the next update.
    m->task.update = pack_member_dying;
}

void enter_path(actor* m, pack_member_work& w) {
    // pack_member_update compares this count with pack_entry_guard and ignores hits until it is
    // reached.
    ++m->timer;
    // A member that stays on its path after the end holds its last segment: only its own eight
    // points are read.
    const s32 step = w.path_step < last_segment ? w.path_step : last_segment;
    f32 k[3];
    spline_quadratic_weights(w.path_t, k);
    const auto& pts = pack_paths[w.layout][w.member_index];
    m->pos[0] = w.origin_x;
    m->pos[2] = w.origin_z;
    for (s32 i = 0; i < 3; ++i) {
        m->pos[0] += k[i] * f32(pts[step + i][0]);
        m->pos[2] += k[i] * f32(pts[step + i][1]);
    }
    w.heading = s32(s16(angle16(m->pos[0] - w.prev_pos[0], m->pos[2] - w.prev_pos[2])));
    // Closes a quarter of the gap per update: a gap of 8000 turns by 2000, then 1500. A member
    // that stands still has no direction of movement, so it keeps its angle.
    if (w.path_dt != 0.0f || w.path_t != 0.0f) m->angle_y = u32(s32(m->angle_y) + (w.heading - s32(m->angle_y)) / 4);
    if (w.layout == 2 && w.member_index >= 3) {
        // Starts the drop off the ledge. On the first update the speed goes to -0.02722 and then
        // -0.05444, which brings y below 41.4, so this line does not restart the fall.
        if (m->pos[1] >= 41.4f && m->pos[0] < -504.0f) m->vel[1] = -0.02722f;
        if (m->vel[1] < 0.0f) {
            m->angle_x -= 384;
            m->vel[1] -= 0.02722f;
            m->pos[1] += m->vel[1];
            if (m->pos[1] < g_ground_height + 1.0f) {
                m->pos[1] = g_ground_height + 1.0f;
                m->angle_x = 0;
                m->vel[1] = 0.0f;
            }
        }
    }
    w.path_t += w.path_dt;
    // The limit lies a little under 1 so that rounding adds no extra step: at 0.05 a segment takes
    // 20 updates. path_step stops at 6, one past the last segment.
    if (w.path_t >= 0.99f) {
        if (w.path_step <= last_segment) ++w.path_step;
        w.path_t = 0.0f;
    }
    if (w.path_step > 5) {
        if (w.layout == 2 && w.member_index <= 2) {
            // If the attack is refused, the state stays member_enter and the next update asks
            // again.
            pack_member_try_attack(m);
        } else {
            m->state = member_roam;
            m->timer = 0;
        }
        return;
    }
    // The member holding the right may leave its path early, from segment 4 on.
    if (w.layout != 2 && u32(w.member_index) == g_pack_attacker && w.path_step > 3) pack_member_try_attack(m);
}

void turn(actor* m, pack_member_work& w) {
    m->angle_y = u32(s32(m->angle_y) + w.turn_step);
    w.turn_count += 1.0f;
    m->pos[0] += sin16(s32(m->angle_y)) * 0.1f;
    m->pos[2] += cos16(s32(m->angle_y)) * 0.1f;
    if (w.turn_count <= w.turn_frames) return;
    // Leap and fall measure from this point, so it is taken after the last step of the turn.
    std::memcpy(w.leap_start, m->pos, sizeof w.leap_start);
    w.speed = 1.0f;
    m->flags |= pack_flag_leaping;
    w.leap_t = 0.0f;
    w.leap_dt = 0.027f;
    model_node_play_motion(w.animator, pack_motion_leap, 0, 4);
    m->radius = m->armour * 2.4f;
    m->state = member_leap;
}

void leap(actor* m, pack_member_work& w) {
    // The target is read anew on each update, so the leap follows a moving camera. Halfway, at
    // leap_t 0.5, the member has covered 0.5 * 1.6 = 80% of the ground distance, the arc angle is
    // 16384 and its sine is 1, the top of the height curve. From 0.55 on it hangs where it is.
    if (w.leap_t < 0.55f) {
        const camera_slot& cam = camera_displayed_slot();
        const f32* e = cam.pose.eye;
        const f32 pitch = f32(cam.pose.angle[0]) * two_pi / 65536.0f;
        m->pos[0] = (e[0] + w.leap_offset_x - w.leap_start[0]) * w.leap_t * 1.6f + w.leap_start[0];
        m->pos[2] = (e[2] + w.leap_offset_z - w.leap_start[2]) * w.leap_t * 1.6f + w.leap_start[2];
        const s32 arc = float_to_int(w.leap_t * 32768.0f) & 0xffff;
        m->pos[1] = ((e[1] - w.leap_start[1]) * sin16(arc) + 2.0f * wqSin(pitch)) * 0.9f + w.leap_start[1];
        m->angle_x = u32(float_to_int((1.0f - w.leap_t) * 8192.0f));
    }
    w.leap_dt -= 0.0005f;
    w.leap_t += w.leap_dt;
    // The step shrinks from 0.027 by 0.0005 per update, so the leap ends after about 34 updates
    // with leap_t near 0.62. The hit lands then, and only on a player who is still playing.
    if (w.leap_dt > 0.01f) return;
    if (m->victim >= 0 && m->victim <= 1 && g_players[m->victim].state == player_state_playing) player_take_hit(m->victim, 1, 10);
    if (w.member_index <= 2) m->flags |= pack_flag_attacked;
    w.spin = -576;
    m->vel[1] = m->vel[2] = 0.0f;
    // The right moves on at the hit rather than at the landing, so the next member can prepare
    // while this one falls.
    pack_pass_attack(u32(w.member_index), w.member_count);
    m->state = member_fall;
}

void fall(actor* m, pack_member_work& w) {
    m->vel[1] -= 0.04f;
    m->pos[1] += m->vel[1];
    s32 pitch = s32(m->angle_x) + w.spin;
    w.spin = float_to_int(f32(w.spin) * 1.01f);
    if (pitch < 0x2000) pitch = 0x2000;
    m->angle_x = u32(pitch);
    w.leap_t *= 0.8f;
    // The fall ends at the height the leap started from, not at the ground height.
    if (m->pos[1] > w.leap_start[1]) return;
    m->flags &= ~pack_flag_leaping;
    w.leap_t = 0.0f;
    const s32 i = w.member_index;
    // The landing cell differs from the starting one, which sends the member to another part of
    // the grid. In layout 2 member 2 gets row (2 * 2 + 1) % 8 + 1 = 6.
    switch (w.layout) {
    case 0: w.cell_x = 6, w.cell_z = u8(i % 8 + 1); break;
    case 2: w.cell_x = 5, w.cell_z = u8((2 * i + 1) % 8 + 1); break;
    case 3:
    case 4: w.cell_x = 1, w.cell_z = u8(i % 8 + 1); break;
    default: w.cell_x = u8((2 * i) % 8 + 1), w.cell_z = 6; break;
    }
    pack_roam_target(m);
    m->angle_y += 0x8000;
    m->pos[1] = w.leap_start[1];
    m->angle_x = 0;
    w.avoid_count = 0;
    model_node_set_motion(w.animator, pack_motion_run);
    // Speed 2 marks the retreat: roam then neither stops for others nor attacks, until the first
    // target is reached or times out and the speed returns to 1.
    w.speed = 2.0f;
    m->radius = m->armour * 4.0f;
    m->state = member_roam;
}

void roam(actor* m, pack_member_work& w) {
    w.heading = angle16(w.target_x - m->pos[0], w.target_z - m->pos[2]) & 0xffff;
    m->angle_y &= 0xffff;
    s32 d = w.heading - s32(m->angle_y);
    // Past half a turn the sign flips, so the member turns through 0. From 60000 to a heading of
    // 1000 the difference -59000 becomes 59000, a step of +1843.
    if (d > 0x8000 || d < -0x8000) d = s32(m->angle_y) - w.heading;
    m->angle_y = u32(s32(m->angle_y) + d / 32);
    const f32 sx = sin16(s32(m->angle_y)) * w.speed * 0.1f;
    const f32 sz = cos16(s32(m->angle_y)) * w.speed * 0.1f;
    const s32 c = w.avoid_count++;
    bool found = false;
    s32 h = 0;
    // Neighbours are looked at only after 31 updates without a find, which gives a member time to
    // get clear before it checks again.
    if (c > 30) {
        for (u32 j = 0; j < pack_member_max; ++j) {
            actor* other = member_in(s32(j));
            if (!other || other == m) continue;
            // Compares this member's place 20 steps ahead with the other's place one step on;
            // closer than 6 units counts as in the way.
            const f32 dx = m->pos[0] + 20.0f * sx - (other->pos[0] + sx);
            const f32 dz = m->pos[2] + 20.0f * sz - (other->pos[2] + sz);
            if (dx * dx + dz * dz >= 36.0f) continue;
            found = true;
            w.avoid_count = 0;
            pack_member_work* ow = pack_work_of(other);
            if (w.yield_step == 0 && ow) {
                // The other member is told to go on with a double step while this one turns aside.
                // If their headings differ by at most 0x6000, this one goes against the other's
                // heading; otherwise it takes a random quarter turn left or right.
                ow->yield_step = 1;
                const s32 diff = s32(other->angle_y) - s32(m->angle_y);
                if (diff <= 0x6000 && diff >= -0x6000) h = (s32(other->angle_y) - 0x8000) & 0xffff;
                else h = s32(m->angle_y) - 0x4000 + 0x8000 * (wqRand(0, 32767) & 1);
            }
        }
    }
    if ((!found && w.yield_step == 0) || w.speed == 2.0f) {
        m->pos[0] += sx;
        m->pos[2] += sz;
    } else if (w.yield_step == 1) {
        w.yield_step = 0;
        m->pos[0] += 2.0f * sx;
        m->pos[2] += 2.0f * sz;
    } else {
        // The member stands for this update and gets a detour 6 units away, which is outside the
        // 5-unit arrival radius below and so is not dropped at once.
        w.target_x = m->pos[0] + 6.0f * sin16(h);
        w.target_z = m->pos[2] + 6.0f * cos16(h);
    }
    const s32 t = m->timer++;
    const f32 tx = w.target_x - m->pos[0];
    const f32 tz = w.target_z - m->pos[2];
    // The limit of 600 updates frees a member that cannot reach its target.
    if (t > 600 || tx * tx + tz * tz < 25.0f) {
        w.cell_x = u8(wqRand(0, 32767) % 8 + 1);
        w.cell_z = u8(wqRand(0, 32767) % 8 + 1);
        pack_roam_target(m);
        m->timer = 0;
        w.speed = 1.0f;
    }
    if (float_to_int(w.speed) == 1 && g_frame_count - g_pack_attack_frame > 90 && u32(w.member_index) == g_pack_attacker) {
        if (!pack_member_try_attack(m)) {
            g_pack_attack_frame = g_frame_count;
            // pack_member_try_attack may already have passed the right for a member off the
            // screen. Passing again gives the same result, because the walk starts from this
            // member's index and not from the current holder.
            pack_pass_attack(u32(w.member_index), w.member_count);
        }
    }
}

void wait(actor* m, pack_member_work& w) {
    --w.start_delay;
    if (w.start_delay >= 0) return;
    // In layout 2 the delay may run out first; the member then waits on for the event.
    if (w.layout == 2 && !g_event_flags[event_pool]) return;
    m->flags &= ~actor_no_collision;
    g_pack_started = 1;
    m->timer = 0;
    m->state = member_enter;
    if (w.layout == 2) {
        actor_focus_slot_take(m);
        ++g_enemy_count;
        ++g_enemy_count_b;
        // Clears the bits set at the start, so that uncount takes back the two counts just added.
        w.out_of_count = 0;
    }
}

} // namespace

void pack_pass_attack(u32 from, s32 member_count) {
    // Keeps the remainder below from dividing by zero and the index inside the table.
    if (member_count < 1 || member_count > s32(pack_member_max)) return;
    const u32 n = u32(member_count);
    u32 next = (from + 1) % n;
    // With four members and number 2 gone, the right goes from 1 to 3, and from 3 to 0.
    for (u32 steps = 1; steps < n && !member_in(s32(next)); ++steps) next = (next + 1) % n;
    g_pack_attacker = next;
}

u32 pack_member_try_attack(actor* m) {
    pack_member_work* w = pack_work_of(m);
    if (!w || g_view_kind != 2 || g_player_count == 0 || target_word_timer_expired() != 1) return 0;
    // Only a roaming member has to be on the screen; one on its entry path may attack from outside
    // it.
    if (m->state == member_roam) {
        const s32 sx = actor_screen_x(*m);
        const s32 sy = actor_screen_y(*m);
        if (sx > 240 || sx < -240 || sy > 180 || sy < -180) {
            pack_pass_attack(u32(w->member_index), w->member_count);
            return 0;
        }
    }
    w->leap_offset_x = w->leap_offset_z = 0.0f;
    // With one player and neither index active, victim keeps its former value; at -1 the leap
    // hurts nobody.
    if (g_player_count == 2) m->victim = s8(wqRand(0, 32767) & 1);
    else if (g_active_player == 0 || g_active_player == 1) m->victim = s8(g_active_player);
    m->angle_y &= 0xffff;
    const f32* e = camera_displayed_slot().pose.eye;
    const s32 h = angle16(e[0] - m->pos[0], e[2] - m->pos[2]) & 0xffff;
    const s32 y = s32(m->angle_y);
    w->turn_count = 0.0f;
    const s32 d = h > y ? h - y : y - h;
    // Takes the shorter way round. From 1000 to 60000 the direct gap is 59000, so the last case
    // but one applies: 1000 - 60000 + 65536 = 6536, a step of -546 and 11.97 frames, which turn
    // finishes on its 12th update.
    if (d <= 0x8000) {
        w->turn_frames = f32(d) / 546.13336f;
        w->turn_step = h > y ? 546 : -546;
    } else if (y < h) {
        w->turn_step = -546;
        w->turn_frames = f32(y - h + 65536) / 546.13336f;
    } else {
        w->turn_step = 546;
        w->turn_frames = f32(h - y + 65536) / 546.13336f;
    }
    m->state = member_turn;
    // The pause between attacks is measured from the start of the turn, not from the hit.
    g_pack_attack_frame = g_frame_count;
    return 1;
}

void pack_member_update(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    pack_member_work* w = pack_work_of(m);
    if (!w) {
        wqTrace("pack: a member without its work block; it is ended\n");
        end_member(m, nullptr);
        return;
    }
    // On this camera path the pack stands still: no movement, no drawing, and hits are not looked
    // at.
    if (g_camera_path_id == 87) return;
    const s32 i = w->member_index;
    // Hits do not count while the member waits, or on its path before its guard time is over.
    if ((m->flags & actor_hit_this_frame) && m->state != member_wait &&
        (m->state != member_enter || m->timer >= pack_entry_guard[w->layout][i])) {
        die(m, *w);
    }
    switch (m->state) {
    case member_wait: wait(m, *w); break;
    case member_enter: enter_path(m, *w); break;
    case member_turn: turn(m, *w); break;
    case member_leap: leap(m, *w); break;
    case member_fall: fall(m, *w); break;
    case member_roam: roam(m, *w); break;
    default: break;
    }
    draw(m, *w);
    matrix_transform_point(m->pos, m->view_pos);
    collide_register_body(m);
    // In layout 2 the camera gets no focus point from the members until the event has come.
    if (w->layout != 2 || g_event_flags[event_pool] != 0) {
        std::memcpy(m->ground_pos, m->pos, sizeof m->ground_pos);
        actor_focus_list_add(m);
    }
    // Recovers the right when its holder is gone. The clock is left alone, so the index moves on
    // by one per member update until it meets a present member.
    if (g_frame_count - g_pack_attack_frame > 91 && !member_in(s32(g_pack_attacker)) && w->member_count > 0)
        g_pack_attacker = (g_pack_attacker + 1) % u32(w->member_count);
    // enter_path takes its heading from the difference to this position, so it is stored after the
    // move.
    std::memcpy(w->prev_pos, m->pos, sizeof w->prev_pos);
    g_pack_members[i] = actor_ref_to(m);
    std::memcpy(m->prev_view_pos, m->view_pos, sizeof m->prev_view_pos);
}

void pack_member_dying(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    pack_member_work* w = pack_work_of(m);
    // The body stays for 59 updates; the 60th frees the block and ends the task.
    if (!w || ++m->timer > 59) {
        end_member(m, w);
        return;
    }
    // A member shot on the ledge stays at its height; elsewhere the body sinks until it rests 1.0
    // above the ground.
    const bool on_ledge = w->layout == 2 && w->member_index >= 3 && m->pos[0] >= -504.0f;
    if (!on_ledge) {
        if (m->pos[1] <= g_ground_height + 1.0f) {
            m->pos[1] = g_ground_height + 1.0f;
        } else {
            m->vel[1] -= 0.01633f;
            m->pos[1] += m->vel[1];
            if (m->pos[1] < g_ground_height) m->pos[1] = g_ground_height;
        }
    }
    // Ledge members carry the attacked flag from the start, so this hides only the ones that die
    // near their start before a leap.
    if (!(w->layout == 2 && m->pos[0] > w->origin_x - 8.0f && !(m->flags & pack_flag_attacked))) draw_body(m, *w);
    if (g_pack_live_count == 1) {
        std::memcpy(m->ground_pos, m->pos, sizeof m->ground_pos);
        actor_focus_list_add(m);
    }
    ++w->animator.counter;
    g_pack_members[w->member_index] = actor_ref_to(m);
}
