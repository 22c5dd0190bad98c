/*
 * Flies a thrown weapon to a point in front of the camera, where it hits its victim, sticks,
 * blinks and is gone, unless a shot sends it spinning away first. The update looks at shots, runs
 * the state's function from a table, and then draws, which also registers the weapon for hits and
 * refreshes its view position. The straight and curved flights differ in their path but share
 * their arrival and blinking from step 2 on. The shot state starts from the view position left by
 * the last draw. The claim on the victim is held until the weapon ends or, in most places, until
 * it is shot.
 */
#include "thrown_weapon.h"

#include <cmath>

#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "typing_records.h"
#include "wq_kernel.h"
#include "zombie.h"
#include "zombie_bits.h"

namespace {

constexpr u32 cue_whoosh = 0x4f17a9;
constexpr u32 cue_stick = 0x5017a9;
constexpr u32 cue_hit = 0x1116a9;
constexpr u32 impact_shot = 0x52;
constexpr u32 flags_spent = actor_killed | actor_no_collision;   // 0x4008000
constexpr s32 hit_kind_straight = 4;
constexpr s32 hit_kind_curved = 6;
constexpr s32 stick_frames = 30;
constexpr s32 blink_frames = 60;

bool protected_area() { return g_stage == 7 && (g_area == 1 || g_area == 23); }

// Swaps the always-active bit for the word-off bit, leaving the rest of the class alone.
void word_off(actor* w) { w->word_class = (w->word_class & ~word_class_always_active) | word_class_word_off; }

// A victim that is no player takes no hit.
void hit_victim(const actor* w, s32 kind) {
    if (w->victim == 0 || w->victim == 1) player_take_hit(w->victim, 1, kind);
}

// Whole frames for a path of the given length at the speed: at least one.
f32 whole_frames(f32 length, f32 speed) {
    // Rounding up lowers the real speed a little so that the path ends on a whole frame: 10 units
    // at speed 3 take 4 frames of 2.5 units. A speed of 0 or less gives one frame.
    const f32 t = speed > 0.0f ? std::ceil(length / speed) : 1.0f;
    return t >= 1.0f && t < 65536.0f ? t : (t >= 65536.0f ? 65536.0f : 1.0f);
}

// Arrival: the weapon turns to show it struck, sticks and blinks.
void arrive(actor* w) {
    // Sets actor_killed, which thrown_weapon_update tests before it accepts a shot, so a weapon
    // that has struck can no longer be sent away.
    w->flags |= flags_spent;
    word_off(w);
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(w->vel[0], w->vel[1], w->vel[2], &ax, &ay);
    const s32 side = (zombie_rand() & 2) ? 1 : -1;
    // Half a turn from the line of flight, with a pitch of 0x100 more or less than the flight's,
    // by chance.
    w->angle_y = u32(ay + 0x8000);
    w->angle_x = u32(ax + side * 256);
    w->timer = stick_frames;
    sound_play_cue(cue_stick);
    // Both flights hand step 3 and above to stick_and_fade, so this number must agree with it.
    w->step = 3;
}

// Steps 3 and 4 of both flights: stuck in front of the camera, then blinking, then gone.
void stick_and_fade(actor* w) {
    if (w->step == 3) {
        // Worked out anew each frame, so the stuck weapon follows the camera.
        thrown_weapon_hover(w);
        for (u32 k = 0; k < 3; ++k) w->pos[k] = thrown_weapon_hover_point(*w)[k];
        if (--w->timer < 1) {
            w->timer = blink_frames;
            w->step = 4;
        }
        return;
    }
    // Shown on even counts and hidden on odd ones, through the bit that thrown_weapon_update tests
    // before drawing.
    if (w->timer % 2 == 0) w->model.model_flags |= 1u;
    else w->model.model_flags &= ~1u;
    if (--w->timer < 1) {
        zombie_release_victim(w);
        actor_kill(w);
    }
}

// Entry 0 of the table, where the update also sends a state out of range. It gives the claim back
// so that the victim is not left claimed.
void state_empty(actor* w) {
    wqTrace("thrown weapon: no flight in state %d; the weapon is ended\n", s32(w->state));
    zombie_release_victim(w);
    actor_kill(w);
}

void state_straight(actor* w) {
    switch (w->step) {
    case 0: {
        // The hover point is read as it stands and not worked out here, so it must be set before
        // the first update.
        const f32* h = thrown_weapon_hover_point(*w);
        const f32 d[3] = { h[0] - w->pos[0], h[1] - w->pos[1], h[2] - w->pos[2] };
        const f32 t = whole_frames(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), thrown_weapon_speed(*w));
        thrown_weapon_frames(*w) = t;
        for (u32 k = 0; k < 3; ++k) w->vel[k] = d[k] / t;
        sound_play_cue(cue_whoosh);
        w->step = 1;
        return;
    }
    case 1:
        w->angle_x += u32(thrown_weapon_spin(*w));
        for (u32 k = 0; k < 3; ++k) w->pos[k] += w->vel[k];
        thrown_weapon_frames(*w) -= 1.0f;
        if (thrown_weapon_frames(*w) <= 0.0f) {
            // Shots are looked at before the state runs, so one in this very frame still prevents
            // the hit.
            hit_victim(w, hit_kind_straight);
            w->step = 2;
        }
        return;
    case 2: arrive(w); return;
    default: stick_and_fade(w); return;
    }
}

void state_curved(actor* w) {
    switch (w->step) {
    case 0: {
        // Only the sign depends on the part: part 5 bends the path one way, any other part the
        // opposite way.
        const f32 a = thrown_weapon_part(*w) == 5 ? 0.001f : -0.001f;
        thrown_weapon_curve_setup(w, a, thrown_weapon_speed(*w), &thrown_weapon_frames(*w));
        sound_play_cue(cue_whoosh);
        w->step = 1;
        return;
    }
    case 1:
        w->angle_y += u32(thrown_weapon_spin(*w));
        for (u32 k = 0; k < 3; ++k) {
            // The velocity changes before the position does. thrown_weapon_curve_setup solves for
            // this order, and swapping the lines would make the weapon miss the point.
            w->vel[k] += w->accel[k];
            w->pos[k] += w->vel[k];
        }
        thrown_weapon_frames(*w) -= 1.0f;
        if (thrown_weapon_frames(*w) <= 0.0f) {
            hit_victim(w, hit_kind_curved);
            w->step = 2;
        }
        return;
    case 2: arrive(w); return;
    default: stick_and_fade(w); return;
    }
}

// 10..100 in steps of 10, to either side.
f32 random_offset() {
    const f32 size = 10.0f * f32(1 + zombie_rand() % 10);
    return (zombie_rand() & 1) ? size : -size;
}

// Step 0 makes the impact, step 1 picks a point to the side, step 2 waits five frames, and the
// last step flies there.
void state_shot(actor* w) {
    switch (w->step) {
    case 0: {
        effect_impact_request r{};
        for (u32 k = 0; k < 3; ++k) r.position[k] = w->pos[k];
        r.scale[0] = impact_scale_auto;
        r.kind = impact_shot;
        r.facing = 1;
        effect_spawn_impact_direct(&r);
        w->flags |= flags_spent;
        // In the areas named by protected_area the claim is kept, and this state does not release
        // it later either.
        if (!protected_area()) zombie_release_victim(w);
        w->step = 1;
        return;
    }
    case 1: {
        // The offsets are added in view space, at the weapon's present depth, so they are sideways
        // and up or down on the screen.
        f32 view[3] = { w->view_pos[0], w->view_pos[1], w->view_pos[2] };
        view[0] += random_offset();
        view[1] += random_offset();
        zombie_view_to_world(view, thrown_weapon_away_point(*w));
        const s32 spin = float_to_int(f32(thrown_weapon_spin(*w)) * 1.3f);
        thrown_weapon_spin(*w) = (zombie_rand() & 1) ? -spin : spin;
        w->timer = 5;
        sound_play_cue(cue_stick);
        if (!(g_stage == 7 && g_event_flags[0xF4])) sound_play_cue(cue_hit);
        w->step = 2;
        return;
    }
    case 2:
        if (--w->timer < 1) {
            w->timer = 0;
            w->step = 3;
        }
        return;
    default: {
        ++w->timer;
        w->angle_x += u32(thrown_weapon_spin(*w));
        const f32* t = thrown_weapon_away_point(*w);
        const f32 d[3] = { t[0] - w->pos[0], t[1] - w->pos[1], t[2] - w->pos[2] };
        const f32 n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (u32 k = 0; k < 3; ++k) {
            // A fixed 1.5 units a frame towards the point, or no movement when the weapon is
            // exactly on it, where the division would fail.
            w->vel[k] = n > 0.0f ? d[k] / n * 1.5f : 0.0f;
            w->pos[k] += w->vel[k];
        }
        const bool there = std::fabs(t[0] - w->pos[0]) < 1.5f && std::fabs(t[1] - w->pos[1]) < 1.5f &&
                           std::fabs(t[2] - w->pos[2]) < 1.5f;
        // On arrival the weapon is hidden at once but lives on unseen until its timer passes 90.
        // One that does not arrive ends at 180.
        if (w->timer > 179 || there) {
            w->model.model_flags &= ~1u;
            if (w->timer > 90) actor_kill(w);
        }
        return;
    }
    }
}

using weapon_state_fn = void (*)(actor*);
// Indexed by the weapon's state, so the order must match the thrown_weapon_straight,
// thrown_weapon_curved and thrown_weapon_shot values.
const weapon_state_fn zombie_sub_table[] = { state_empty, state_straight, state_curved, state_shot };

void draw(actor* w) {
    if (matrix_push(nullptr)) {
        matrix_translate(w->pos[0], w->pos[1], w->pos[2]);
        matrix_rotate_z(s32(w->angle_z));
        matrix_rotate_y(s32(w->angle_y));
        matrix_rotate_x(s32(w->angle_x));
        model_draw(thrown_weapon_model(*w));
        matrix_pop(1);
    }
    const f32* v = camera_displayed_view();
    const f32* p = w->pos;
    // View position of the world point, with the translation in elements 12 to 14. It keeps its
    // old value in frames that are not drawn.
    for (u32 c = 0; c < 3; ++c) w->view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    // Registered where it is (the record's hit point is otherwise the world origin).
    for (u32 k = 0; k < 3; ++k) w->hit_pos[k] = w->pos[k];
    collide_register_body(w);
    actor_draw_shadow_sized(w, 5.0f, 5.0f);
}

} // namespace

void thrown_weapon_hover(actor* w) {
    if (!w) return;
    const bool blade = thrown_weapon_is_blade(thrown_weapon_model(*w));
    // Four units before the camera, and 1.5 lower for a blade.
    f32 local[3] = { 0.0f, blade ? -1.5f : 0.0f, -4.0f };
    if (thrown_weapon_typists(*w) == 2) {
        // Each typist's weapons hover on that typist's side; a weapon without a victim in
        // the middle.
        const f32 side = w->victim == 0 ? 1.0f : w->victim == 1 ? -1.0f : 0.0f;
        local[0] = side * -0.6f;
    }
    zombie_view_to_world(local, thrown_weapon_hover_point(*w));
}

void thrown_weapon_curve_setup(actor* w, f32 a, f32 speed, f32* out_frames) {
    if (!w) return;
    const f32* h = thrown_weapon_hover_point(*w);
    const f32 dx = h[0] - w->pos[0], dy = h[1] - w->pos[1], dz = h[2] - w->pos[2];
    s32 yaw = 0;
    math_yaw_between_points(h[0], h[2], w->pos[0], w->pos[2], &yaw);
    // True when the line between the points lies within 0x2000, an eighth of a turn, of the z
    // axis. The bend then goes along x, otherwise along z, so it is mostly across the flight.
    const bool along_z = math_angle_within(yaw, 0, 0x2000) || math_angle_within(yaw, 0x8000, 0x2000);
    // Whole frames, and the start velocity that lands the stepped curve (vel += accel, then
    // pos += vel) on the point in exactly that many frames.
    const f32 t = whole_frames(along_z ? std::sqrt(dy * dy + dz * dz) : std::sqrt(dx * dx + dy * dy), speed);
    // Over t frames the acceleration adds a * t * (t + 1) / 2 to the path, so each frame's share
    // is taken off the start velocity. With a = 0.001, t = 60 and dx = 6 the bend is 0.0305 and
    // the start velocity 0.1 - 0.0305 = 0.0695.
    const f32 bend = a * (t + 1.0f) / 2.0f;
    for (f32& c : w->accel) c = 0.0f;
    w->vel[1] = dy / t;
    if (along_z) {
        w->accel[0] = a;
        w->vel[0] = dx / t - bend;
        w->vel[2] = dz / t;
    } else {
        w->accel[2] = a;
        w->vel[0] = dx / t;
        w->vel[2] = dz / t - bend;
    }
    if (out_frames) *out_frames = t;
}

void thrown_weapon_update(task_header* task) {
    actor* w = reinterpret_cast<actor*>(task);
    g_current_actor = w;
    if ((w->flags & actor_hit_this_frame) && !(w->flags & actor_killed)) {
        player_record& shooter = g_players[(w->flags & actor_hit_player1) ? 1 : 0];
        if (shooter.prop_shots != 0xFFFF) ++shooter.prop_shots;
        w->state = thrown_weapon_shot;
        w->step = 0;
        word_off(w);
    }
    // Cleared even when the hit was not accepted, so it cannot count in a later frame.
    w->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    // Keeps the table index in range; a bad state goes to state_empty, which ends the weapon.
    if (w->state < 0 || w->state > thrown_weapon_shot) w->state = 0;
    zombie_sub_table[w->state](w);
    if (w->model.model_flags & 1u) draw(w);
    if (w->state == thrown_weapon_straight || w->state == thrown_weapon_curved) {
        for (u32 k = 0; k < 3; ++k) w->ground_pos[k] = w->pos[k];
        // Raises the blade's focus point by the same 1.5 units by which thrown_weapon_hover lowers
        // its hover point.
        if (thrown_weapon_is_blade(thrown_weapon_model(*w))) w->ground_pos[1] += 1.5f;
        actor_focus_list_add(w);
    }
    for (u32 k = 0; k < 3; ++k) w->prev_view_pos[k] = w->view_pos[k];
}
