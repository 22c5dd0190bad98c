// The hopper group: the spawner, the hoppers' modes (drop, landing, hop-in, idle, leap, bounce),
// their deaths (split in the air, collapse on the ground) and the falling hopper of variant 1.
#include "hopper_content.h"
#include "hopper_group.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "blood_pool.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_set_format.h"
#include "player_records.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "splash_effect.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "target_slots.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Spawns a group of hoppers and runs each member as its own task, stepped by a mode number in its
// block. hopper_group_init reads the variant, makes the members and ends its own task;
// hopper_update then advances, draws and registers a member, and a hit hands the task over to
// hopper_dead_update. The members share the table of who stands in which slot, the live count, and
// the slot whose turn it is to leap. That turn moves on when the leap ends, when a member is shot,
// or when its slot is found empty. Variant 1 makes a single falling hopper instead, which stays
// out of this shared state.
actor_ref g_hoppers[hopper_group_max] = {};
s32 g_hopper_count = 0;
// A slot number, not a reference: the member in it may be gone, so it is checked with standing()
// before it is relied on.
s32 g_hopper_attacker = 0;

// Updates spent waiting before the fall, by slot. The timer is raised first and compared with >,
// so slot 0 with 70 starts to fall on its 71st update.
const s16 hopper_drop_delay[hopper_group_max] = { 70, 90, 95, 105, 115, 125, 130, 135, 140, 145, 150, 155, 160, 165, 170, 175 };
// Offsets (x, z) from the spawner in tenths of a unit: { -60, -50 } puts slot 1 at -6.0, -5.0.
const s16 hopper_place_first[8][2] = { { 0, 0 }, { -60, -50 }, { 61, 54 }, { 0, 35 }, { -36, -2 }, { 30, 10 }, { -10, 30 }, { 10, -10 } };
const s16 hopper_place_other[hopper_group_max][2] = {
    { 0, 0 },    { -50, -30 }, { 40, -40 }, { 10, 30 },  { -40, 20 }, { 60, 35 },   { 20, 10 }, { -20, -10 },
    { -10, -15 }, { 10, 20 },  { -30, 0 },  { -30, 20 }, { -20, 10 }, { -10, -30 }, { 0, -20 }, { 10, 0 },
};
// 16-bit angles added to the spawner's yaw and wrapped, so 65024 turns a member by -512.
const u16 hopper_yaw_offset[hopper_group_max] = { 65024, 1024, 2560, 0, 2048, 3072, 65280, 0, 64000, 768, 2048, 1536, 384, 128, 928, 1024 };

namespace {

// Slots past 8 share the last entry; make_hopper clamps the index.
constexpr u16 circle_start[9] = { 1024, 4096, 0, 2048, 256, 768, 1536, 512, 0 };
constexpr u32 word_class_start = 0x414;   // the word starts off
constexpr f32 hopper_radius = 2.2f;
constexpr f32 drop_radius = 3.0f;
constexpr f32 fall_gravity = 0.01633f;
constexpr f32 bounce_gravity = 0.02722f;
constexpr u32 circle_area = 21;
constexpr u32 alt_light_area = 26;
constexpr u32 model_body = 2193;
constexpr u32 model_shadow = 2194;
constexpr u32 model_drop = 2195;
constexpr u32 model_half = 2220;
constexpr u32 model_half_core = 2222;
constexpr u32 model_collapse = 2225;
constexpr s32 collapse_last = 21;
constexpr s32 dead_frames = 61;
constexpr f32 view_lift = 1.25f;   // the body's middle above its position
// Equal to frame 0 of the leap squash (5278, 13510, 13501 in ten-thousandths), so the body does
// not jump in shape when the wind-up hands over to the leap. Change both together.
const f32 wind_up_squash[3] = { 0.5278f, 1.351f, 1.3501f };

f32 radians(s32 a) { return angle_to_radians(a); }
s32 angle16_of(f32 y, f32 x) { return angle_from_radians(wqArcTan2(y, x)); }
// Folds an angle difference into -32768..32767 so that a turn takes the short way: from 65280 to
// 256 the raw difference is -65024, which becomes 512.
s32 wrap16(s32 a) { return s32(s16(u16(u32(a)))); }

// Dereferences without a test, so the caller must know that the hopper has its block.
hopper_block& block(actor* h) { return *hopper_block_of(h); }

bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

// Unsigned 16 bits widened to s32 are never negative, so the remainders taken from a draw are
// valid slot numbers.
u16 draw16() { return u16(wqRand(0, 0x7fff)); }

// The range test comes first, so -1 or a stale slot number gives false instead of reading outside
// the table.
bool standing(s32 i) { return i >= 0 && u32(i) < hopper_group_max && actor_ref_get(g_hoppers[i]) != nullptr; }

void release_focus(actor* h) {
    if (h->focus_index != 255) actor_focus_slot_release(h);
}

// Undoes the two increments of make_hopper. A member passes here once, either in shot or when its
// bounce ends, and the tests keep the counters from going below zero.
void uncount() {
    if (g_enemy_count_b) --g_enemy_count_b;
    if (g_enemy_count) --g_enemy_count;
}

// The flattening comes before the rotations in the matrix chain, so it acts along the world's
// vertical even while the body is pitched. A failed push draws nothing and must not be popped.
void draw_at(u32 model, f32 x, f32 y, f32 z, s32 yaw, s32 pitch, const f32 scale[3], bool shadow) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(x, y, z);
    if (shadow) matrix_scale(1.0f, 0.1f, 1.0f);
    matrix_rotate_y(yaw);
    matrix_rotate_x(pitch);
    matrix_scale(scale[0] * 0.6f, scale[1] * 0.6f, scale[2] * 0.6f);
    if (shadow) hopper_draw_shadow(model);
    else hopper_draw_model(model);
    matrix_pop(1);
}

// Transforms the point `lift` above the position as a row vector, with the view matrix's
// translation in elements 12 to 14.
void view_of(actor* h, f32 lift) {
    const f32* v = camera_displayed_view();
    const f32 p[3] = { h->pos[0], h->pos[1] + lift, h->pos[2] };
    for (u32 c = 0; c < 3; ++c) h->view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
}

// Takes each half's height from entry 0 of its motion, added to the body's height; a missing entry
// counts as 0.
void half_heights(actor* h, hopper_block& b) {
    for (u32 k = 0; k < 2; ++k) {
        f32 y = 0.0f;
        if (const u8* e = motion_get_entry(hopper_half_motion + s32(k), 0)) std::memcpy(&y, e + offsetof(motion_entry, y), sizeof y);
        b.half_height[k] = y + h->pos[1];
    }
}

// The split halves, shared by the dead hopper and the falling one; 1 once half 0 reached 59.
u32 draw_halves(actor* h, hopper_block& b, bool land) {
    const f32 unit[3] = { 1.0f, 1.0f, 1.0f };
    for (u32 k = 0; k < 2; ++k) {
        // Stays zeroed when the motion has no such entry, which places the half at the body
        // itself.
        motion_entry e{};
        if (const u8* p = motion_get_entry(hopper_half_motion + s32(k), b.half_frame[k])) std::memcpy(&e, p, sizeof e);
        const f32 y = b.half_landed[k] ? b.half_height[k] : h->pos[1] + e.y;
        // A half lands once, 1.5 above the ground: with the ground at 10 it stops at the first
        // height under 11.5 and is set to 11.5. The 0.01 step between the halves keeps their two
        // blood pools out of one plane.
        if (land && !b.half_landed[k] && y < b.ground_y + 1.5f) {
            b.half_landed[k] = 1;
            b.half_height[k] = b.ground_y + 1.5f;
            blood_pool_spawn(h, h->pos[0] + e.x, b.ground_y + 1.0f + f32(k) * 0.01f, h->pos[2] + e.z, 0.5f);
        }
        if (b.half_landed[k]) b.half_height[k] -= 0.025f;
        if (matrix_push(nullptr)) {
            // Height is left at 0 here because the second translation carries the full world
            // height, either the landed one or the flight's.
            matrix_translate(h->pos[0], 0.0f, h->pos[2]);
            matrix_rotate_y(s32(h->angle_y));
            matrix_translate(e.x, b.half_landed[k] ? b.half_height[k] : h->pos[1] + e.y, e.z);
            matrix_rotate_y(e.angle_y);
            matrix_rotate_x(e.angle_x);
            matrix_rotate_z(e.angle_z);
            matrix_scale(0.6f * unit[0], 0.6f * unit[1], 0.6f * unit[2]);
            hopper_draw_model(model_half + k);
            hopper_draw_model(model_half_core);
            matrix_pop(1);
        }
        // A landed half keeps its frame, and with it its pose and sideways offset, while its
        // height sinks by 0.025 a frame.
        if (!b.half_landed[k] && b.half_frame[k] < 59) ++b.half_frame[k];
    }
    return b.half_frame[0] >= 59;
}

// Draws a slot and, if nobody stands there, takes the next standing one. With no members left the
// old attacker number is kept.
void new_attacker_random(const hopper_block& b) {
    if (g_hopper_count <= 0 || b.group_size <= 0) return;
    const s32 a = s32(draw16()) % b.group_size;
    const s32 found = standing(a) ? a : hopper_next_standing(a, b.group_size);
    if (found >= 0) g_hopper_attacker = found;
}

// Order matters: the table entry is emptied and the count lowered before new_attacker_random runs,
// so the dying hopper cannot be given the next turn. After this the task runs hopper_dead_update.
void shot(actor* h, hopper_block& b) {
    effect_spawn_splash(*h);
    uncount();
    g_hoppers[b.hop_index] = {};
    sound_play_cue((draw16() & 1) ? 0x3719a9 : 0x3619a9);
    const u32 both = actor_hit_player0 | actor_hit_player1;
    // When both players hit in the same frame, a random bit decides who gets the shot counted.
    u32 shooter = (h->flags & both) == both ? (draw16() & 1) : ((h->flags & actor_hit_player0) ? 0 : 1);
    ++g_players[shooter].prop_shots;
    // From here the field counts collapse models, so it must restart at 0 or the model number
    // would run past the collapse set.
    b.anim_frame = 0;
    b.ground_y = g_ground_height;
    // Hoppers still in the air before landing split in two; in the other modes the body collapses
    // whole.
    if (b.mode == hopper_waiting || b.mode == hopper_falling) {
        h->flags |= hopper_split;
        half_heights(h, b);
    } else if (b.mode == hopper_leaping) {
        h->flags |= hopper_died_leaping;
        blood_pool_spawn(h, h->pos[0], b.ground_y + 1.0f + f32(b.hop_index) * 0.01f, h->pos[2], 1.0f);
    }
    if (g_hopper_count > 0) --g_hopper_count;
    h->vel[1] = 0.0f;
    h->flags |= actor_no_focus;
    b.mode = hopper_dead;
    b.mode_timer = 0;
    b.half_frame[0] = b.half_frame[1] = 0;
    h->angle_x = 0;
    release_focus(h);
    new_attacker_random(b);
    actor_drop_word_target(h);
    h->task.update = hopper_dead_update;
}

// The direction points from the eye to the hopper. The motion curves hold negative distances, so
// moving along this yaw brings the hopper toward the eye.
s32 yaw_to_eye(const actor* h) { return angle16_of(h->pos[0] - g_view_pos[0], h->pos[2] - g_view_pos[2]); }

void mode_waiting(actor* h, hopper_block& b) {
    // Here the members circle at radius slot + 5 while they wait, 128 angle units a frame, which
    // makes one turn in 512 frames.
    if (g_area == circle_area) {
        const f32 r = f32(b.hop_index + 5);
        h->pos[0] = r * wqSin(radians(b.circle_angle)) - 924.0f;
        h->pos[2] = r * wqCos(radians(b.circle_angle)) - 1336.0f;
        b.circle_angle -= 128;
    }
    if (++b.mode_timer > hopper_drop_delay[b.hop_index]) b.mode_timer = 0, b.mode = hopper_falling;
}

void mode_falling(actor* h, hopper_block& b) {
    b.hop_vel[1] -= fall_gravity;
    h->pos[1] += b.hop_vel[1];
    // Landing triggers 3.57 above the ground but sets the body at 0.8: with the ground at 10, the
    // first height under 13.57 becomes 10.8. The pitch held since the spawn is levelled here.
    if (h->pos[1] < b.ground_y + 3.57f) {
        h->angle_x = 0;
        b.mode_timer = 0;
        b.mode = hopper_landed;
        h->pos[1] = b.ground_y + 0.8f;
        const bool first = (draw16() & 1) != 0;
        if (g_stage == 0) sound_play_cue(first ? 0x1e18a9 : 0x1d18a9);
        else sound_play_cue(first ? 0x2119a9 : 0x2019a9);
    }
}

void mode_hopping_in(actor* h, hopper_block& b) {
    const hopper_anim_tables& t = hopper_anims();
    h->word_class &= ~u32(word_class_word_off);   // the word is on
    const f32 k = g_area == circle_area ? 0.8f : 0.3f;
    const s32 f = b.anim_frame;
    if (f >= 0 && f < 59) {
        // Applies the curve as frame-to-frame differences in hundredths. Starting at frame 8, the
        // sum is -4235 + 59 = -4176, which at k = 0.3 moves the hopper about 7.5 units toward the
        // eye.
        const f32 step = f32(t.forward[f + 1] - t.forward[f]) / 100.0f * 0.6f * k;
        const f32 yaw = radians(s32(h->angle_y));
        h->pos[0] += wqSin(yaw) * step;
        h->pos[2] += wqCos(yaw) * step;
        // Pulls the table's scale toward 1 by k: 5278 at k = 0.3 gives 1 + 0.3 * (0.5278 - 1) =
        // 0.858.
        for (u32 c = 0; c < 3; ++c) b.squash[c] = 1.0f + k * (f32(t.hop_squash[f][c]) / 10000.0f - 1.0f);
    }
    if (++b.anim_frame > 58) {
        // wobble_phase serves as the "second hop under way" flag here; mode_idle later uses the
        // same field as an angle.
        if (g_area == circle_area && b.wobble_phase == 0) {
            b.wobble_phase = 1, b.anim_frame = 0;   // the circling hoppers hop in twice
        } else {
            b.mode_timer = 0;
            // The wind-up in mode_idle blends from this shape, so it has to be stored before the
            // idle wobble changes the squash.
            std::memcpy(b.squash_base, b.squash, sizeof b.squash);
            b.mode = hopper_idle;
        }
    }
}

void mode_idle(actor* h, hopper_block& b) {
    // 0x800 a frame gives a 32-frame wobble. The squash closes a quarter of the gap to its target
    // each frame, which smooths the change from the hop's last shape.
    b.wobble_phase += 0x800;
    const f32 w = radians(b.wobble_phase);
    const f32 target[3] = { wqSin(w) * 0.5f + 1.25f, wqCos(w) * 0.5f + 1.0f, wqSin(w) * 0.5f + 1.25f };
    for (u32 c = 0; c < 3; ++c) b.squash[c] += (target[c] - b.squash[c]) * 0.25f;
    const s32 want = yaw_to_eye(h) + b.leap_yaw_offset;
    const s32 diff = wrap16(want - s32(h->angle_y));
    // Turns by a tenth of the remaining angle. The integer division leaves differences under 10
    // uncorrected.
    h->angle_y = u32(s32(h->angle_y) + diff / 10) & 0xffff;
    // The wind-up needs this hopper's turn, view kind 2 and a player. If one of these lapses, the
    // timer holds its value and the wind-up resumes from there.
    if (b.hop_index == g_hopper_attacker && g_view_kind == 2 && g_player_count > 0) {
        const s32 t = b.mode_timer++;
        // Overwrites the wobble computed above. Ten updates run t from 0 to 9, so the blend
        // reaches nine tenths before the leap takes over.
        for (u32 c = 0; c < 3; ++c) b.squash[c] = b.squash_base[c] + f32(t) * (wind_up_squash[c] - b.squash_base[c]) / 10.0f;
        if (b.mode_timer > 9) {
            // Must precede the yaw below, since it sets leap_yaw_offset, and it must see the
            // position before the leap moves it, since it stores home.
            hopper_choose_victim(h);
            b.mode_timer = 0;
            h->angle_y = u32(yaw_to_eye(h) + b.leap_yaw_offset) & 0xffff;
            b.mode = hopper_leaping;
            const f32 dx = h->pos[0] - g_view_pos[0], dz = h->pos[2] - g_view_pos[2];
            b.leap_dist = std::sqrt(dx * dx + dz * dz);
        }
    }
}

void mode_leaping(actor* h, hopper_block& b) {
    const hopper_anim_tables& t = hopper_anims();
    const s32 f = b.anim_frame;
    // Frames 0 to 31 animate only the squash; the body leaves the ground at 32.
    if (f >= 32 && f < hopper_leap_frames) {
        const f32 Y = f32(t.leap[f][0]) / 100.0f, D = f32(t.leap[f][1]) / 100.0f;
        const f32 yaw = radians(s32(h->angle_y));
        // Positions are computed from home, not accumulated. At frame 59 D is -44.49, about the
        // divisor, so the hopper has covered 0.6 * 1.2 = 0.72 of the distance: 14.4 units of 20.
        h->pos[0] = b.home[0] + wqSin(yaw) * b.leap_dist * D * 0.6f / 44.4998f * 1.2f;
        h->pos[2] = b.home[2] + wqCos(yaw) * b.leap_dist * D * 0.6f / 44.4998f * 1.2f;
        // Scaled to the eye's height: Y ends at 14.56, about the divisor, so the last frame is 0.6
        // of the way from home up to 4 above the eye. The absolute value keeps the arc upward for
        // a hopper that starts higher.
        h->pos[1] = b.home[1] + std::fabs(g_view_pos[1] + 4.0f - b.home[1]) / 14.5603f * Y * 0.6f;
        // The pitch follows the slope to the next curve entry, closing a quarter of the difference
        // each frame.
        if (f < 58) {
            const s32 want = angle16_of(f32(t.leap[f + 1][0] - t.leap[f][0]), -f32(t.leap[f + 1][1] - t.leap[f][1]));
            h->angle_x = u32(s32(h->angle_x) + wrap16(want - s32(h->angle_x)) / 4) & 0xffff;
        }
        b.ground_y = g_ground_height;
    }
    if (f >= 0 && f < hopper_leap_frames)
        for (u32 c = 0; c < 3; ++c) b.squash[c] = f32(t.leap_squash[f][c]) / 10000.0f;
    // The hit comes when the curve runs out. A victim of -1, or a player no longer playing, takes
    // no damage.
    if (++b.anim_frame > 59) {
        if (h->victim >= 0 && h->victim < 2 && g_players[h->victim].state == player_state_playing)
            player_take_hit(h->victim, 1, 9);
        h->flags |= actor_no_focus;
        b.mode = hopper_bouncing;
        // last_pos still holds the previous frame here, so the differences are the final step. A
        // step of (0.2, -0.1, -0.4) gives a velocity of (-1, -1, 2).
        b.hop_vel[0] = (h->pos[0] - b.last_pos[0]) * -5.0f;
        b.hop_vel[1] = (h->pos[1] - b.last_pos[1]) * 10.0f;
        b.hop_vel[2] = (h->pos[2] - b.last_pos[2]) * -5.0f;
        release_focus(h);
        if (g_hopper_count > 0) {
            // The search ends at this slot itself, whose entry stands until the bounce is over, so
            // a lone hopper keeps the turn.
            const s32 next = hopper_next_standing(b.hop_index, b.group_size);
            if (next >= 0) g_hopper_attacker = next;
        }
    }
}

void mode_bouncing(actor* h, hopper_block& b) {
    h->angle_x = (h->angle_x + 0x600) & 0xffff;
    b.hop_vel[1] -= bounce_gravity;
    for (u32 c = 0; c < 3; ++c) h->pos[c] += b.hop_vel[c];
    if (h->pos[1] >= b.ground_y) return;
    h->flags |= actor_no_focus;
    release_focus(h);
    uncount();
    g_hoppers[b.hop_index] = {};
    if (g_hopper_count > 0) --g_hopper_count;
    // Copied first, so the lock test below does not depend on what the two calls leave in the
    // actor. A player still locked on this entry is released.
    const s32 entry = h->target_index;
    if ((h->aux_flags & actor_aux_has_target_index) && entry >= 0 && u32(entry) < target_table_size) {
        target_slot_clear(entry);
        target_slot_remove(h);
        for (u32 p = 0; p < 2; ++p)
            if (target_get_player_lock(p) == entry) target_set_player_lock(-1, p);
    }
    hopper_remove(h);
}

void make_hopper(actor* spawner, s32 i, s32 n, s32 variant) {
    actor* h = actor_of(task_create(hopper_update, sizeof(actor)));
    if (!h) return;
    task_clear_work(&h->task);
    auto* b = static_cast<hopper_block*>(task_alloc_block(sizeof(hopper_block)));
    if (!b) return;   // without a block the hopper removes itself in its first update
    std::memset(b, 0, sizeof *b);
    h->class_block = b;
    h->target_index = -1;
    h->focus_index = 255;
    h->victim = -1;
    if (scene_gives_words()) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &h->task)) {
            task_clear_work(child);
            h->task.owner = actor_tag_word_target;
            // The word exists from the start but stays off until mode_hopping_in clears the bit.
            h->word_class = word_class_start;
        }
    }
    target_slot_add(h);
    h->flags = actor_alive;
    h->hp = 1;
    b->hop_index = s8(i);
    b->group_size = s8(n);
    const s16* place = variant == 0 && i < 8 ? hopper_place_first[i] : hopper_place_other[i];
    h->pos[0] = spawner->pos[0] + f32(place[0]) / 10.0f;
    h->pos[1] = spawner->pos[1];
    h->pos[2] = spawner->pos[2] + f32(place[1]) / 10.0f;
    // A quarter turn of pitch, held through the wait and the fall.
    h->angle_x = 0x4000;
    h->angle_y = (spawner->angle_y + hopper_yaw_offset[i]) & 0xffff;
    b->squash[0] = b->squash[1] = b->squash[2] = 1.0f;
    b->mode = hopper_waiting;
    h->radius = hopper_radius;
    b->anim_frame = s16(s32(draw16()) % 60);
    b->ground_y = g_ground_height;
    b->circle_angle = s32(circle_start[i < 9 ? i : 8]) + 30720;
    actor_focus_slot_take(h);
    ++g_enemy_count;
    ++g_enemy_count_b;
    ++g_hopper_count;
    g_hoppers[i] = actor_ref_to(h);
}

// Builds the curves as s16 fixed point: distances and heights in hundredths, squash in
// ten-thousandths. Entries no loop fills stay 0, and the modes do not read them.
hopper_anim_tables build_anims() {
    hopper_anim_tables t{};
    for (s32 f = 0; f < hopper_leap_frames; ++f) {
        // Forward curve: a steady creep to -205 at frame 28, then a faster slide to -4235.
        f32 v = f <= 28 ? -205.0f * f32(f) / 28.0f : -205.0f - 4030.0f * f32((f - 28) * (f - 28)) / (31.0f * 31.0f);
        t.forward[f] = s16(std::lround(v));
    }
    const f32 start[3] = { 5278, 13510, 13501 }, mid[3] = { 14156, 9108, 6421 }, end[3] = { 5260, 13520, 13515 };
    for (s32 f = 0; f < 59; ++f) {
        const bool first = f <= 28;
        const f32 u = first ? f32(f) / 28.0f : f32(f - 28) / 30.0f;
        // Cosine easing between the key shapes: at frame 14, u and e are both 0.5, and the first
        // scale is (5278 + 14156) / 2 = 9717.
        const f32 e = (1.0f - std::cos(3.14159265f * u)) * 0.5f;
        for (u32 c = 0; c < 3; ++c) {
            const f32 a = first ? start[c] : mid[c], z = first ? mid[c] : end[c];
            t.hop_squash[f][c] = s16(std::lround(a + (z - a) * e));
        }
    }
    // The leap: an arc up and down onto the eye over frames 32..59 (k = 1..28).
    for (s32 f = 32; f < hopper_leap_frames; ++f) {
        const f32 k = f32(f - 31);
        const f32 y = 181.875f * k - 4.6282f * k * k - 8.2464f;
        const f32 d = -193.0f - (4449.0f - 193.0f) * (k - 1.0f) / 27.0f;
        t.leap[f][0] = s16(std::lround(y));
        t.leap[f][1] = s16(std::lround(d));
    }
    // A straight blend from the wind-up shape back to 10000, which is normal size, at frame 59.
    for (s32 f = 0; f < hopper_leap_frames; ++f)
        for (u32 c = 0; c < 3; ++c) t.leap_squash[f][c] = s16(std::lround(start[c] + (10000.0f - start[c]) * f32(f) / 59.0f));
    return t;
}

} // namespace

const hopper_anim_tables& hopper_anims() {
    static const hopper_anim_tables tables = build_anims();
    return tables;
}

hopper_block* hopper_block_of(const actor* h) { return h ? static_cast<hopper_block*>(h->class_block) : nullptr; }

// Walks the ring from the slot after `after` and tries `after` last: from 4 in a group of 5 it
// tries 0, 1, 2, 3, 4. The second remainder keeps a negative start in range; -1 means that nobody
// stands.
s32 hopper_next_standing(s32 after, s32 group_size) {
    if (group_size <= 0) return -1;
    if (group_size > s32(hopper_group_max)) group_size = hopper_group_max;
    for (s32 step = 1; step <= group_size; ++step) {
        const s32 i = ((after + step) % group_size + group_size) % group_size;
        if (standing(i)) return i;
    }
    return -1;
}

void hopper_group_init(task_header* task) {
    actor* s = actor_of(task);
    g_current_actor = s;
    // The variant is byte 1 of the spawn data, so at least two bytes are needed.
    if (!s->spawn_data || s->spawn_data_size < 2) {
        wqTrace("hopper group: no variant byte in the type data; nothing made\n");
        task_end_current();
        return;
    }
    const s32 variant = s32(s8(s->spawn_data[1]));
    const u32 free = target_slots_free_count();
    // Variants 0 and 2 make four members, or five with more than one player. The free target slots
    // cap the number, possibly at 0, hence the guard on the remainder below.
    u32 n = variant == 0 || variant == 2 ? 4u + (g_player_count > 1 ? 1u : 0u) : hopper_group_max;
    if (n > free) n = free;
    if (variant == 1) {
        actor* h = actor_of(task_create(hopper_drop_update, sizeof(actor)));
        if (h) {
            task_clear_work(&h->task);
            auto* b = static_cast<hopper_block*>(task_alloc_block(sizeof(hopper_block)));
            if (b) {
                std::memset(b, 0, sizeof *b);
                h->class_block = b;
                h->flags = actor_alive;
                h->target_index = -1;
                h->focus_index = 255;
                std::memcpy(h->pos, s->pos, sizeof h->pos);
                h->angle_y = s->angle_y;
                h->radius = drop_radius;
                b->mode = hopper_falling;
                b->squash[0] = b->squash[1] = b->squash[2] = 1.0f;
            }   // without a block it removes itself in its first update
        }
        task_end_current();
        return;
    }
    // Reset after the variant 1 branch has returned, so a falling hopper leaves a running group's
    // count alone.
    g_hopper_count = 0;
    if (n > 0) g_hopper_attacker = s32(draw16()) % s32(n);
    for (u32 i = 0; i < n; ++i) make_hopper(s, s32(i), s32(n), variant);
    task_end_current();
}

void hopper_update(task_header* task) {
    actor* h = actor_of(task);
    g_current_actor = h;
    hopper_block* bp = hopper_block_of(h);
    if (!bp || bp->hop_index < 0 || u32(bp->hop_index) >= hopper_group_max) {
        hopper_remove(h);
        return;
    }
    hopper_block& b = *bp;
    g_hoppers[b.hop_index] = actor_ref_to(h);
    // Tested before the mode step, so a hopper hit in its last leaping frame dies without hurting
    // the player.
    if (b.mode != hopper_dead && (h->flags & actor_hit_this_frame)) {
        shot(h, b);
        return;
    }
    switch (b.mode) {
    case hopper_waiting: mode_waiting(h, b); break;
    case hopper_falling: mode_falling(h, b); break;
    case hopper_landed:
        // Rests 25 updates, then joins the hop at frame 8. wobble_phase must be 0 here for the
        // second hop to be taken.
        if (++b.mode_timer > 24) b.anim_frame = 8, b.mode = hopper_hopping_in, b.wobble_phase = 0;
        break;
    case hopper_hopping_in: mode_hopping_in(h, b); break;
    case hopper_idle: mode_idle(h, b); break;
    case hopper_leaping: mode_leaping(h, b); break;
    // The return is needed: on landing mode_bouncing frees the block, so `b` must not be touched
    // afterwards.
    case hopper_bouncing: mode_bouncing(h, b); return;   // removed on landing
    default: break;
    }
    light_apply_scene_light1();
    draw_at(model_body, h->pos[0], h->pos[1] + 1.0f, h->pos[2], s32(h->angle_y), s32(h->angle_x), b.squash, false);
    draw_at(model_shadow, h->pos[0], b.ground_y + 2.0f, h->pos[2], s32(h->angle_y), s32(h->angle_x), b.squash, true);
    light_apply_scene_light0();
    if (b.hop_index == g_hopper_attacker) h->flags &= ~u32(actor_no_focus);
    else h->flags |= actor_no_focus;
    // Saved after the mode step, so next frame mode_leaping can take the difference as its last
    // step.
    std::memcpy(b.last_pos, h->pos, sizeof b.last_pos);
    std::memcpy(h->hit_pos, h->pos, sizeof h->hit_pos);
    view_of(h, view_lift);
    // The free camera turns toward the attacker's ground point: kept at the body, where its
    // view position is taken. Left at the origin it swung the view down at the street under
    // the eye, and the leaping hoppers came at the players out of sight.
    h->ground_pos[0] = h->pos[0], h->ground_pos[1] = h->pos[1] + view_lift, h->ground_pos[2] = h->pos[2];
    // Cleared just before the body is registered, so what these bits hold at the next update was
    // set after this point.
    h->flags &= ~u32(0xE);
    collide_register_body(h);
    actor_focus_list_add(h);
    // Any living member repairs a turn left with an empty slot, so the group does not stall.
    if (g_hopper_count > 0 && !standing(g_hopper_attacker)) {
        const s32 next = hopper_next_standing(b.hop_index, b.group_size);
        if (next >= 0) g_hopper_attacker = next;
    }
    // Copied last, so the previous frame's view position is still in place while the body is
    // registered above.
    std::memcpy(h->prev_view_pos, h->view_pos, sizeof h->view_pos);
}

void hopper_choose_victim(actor* h) {
    hopper_block& b = block(h);
    std::memcpy(b.home, h->pos, sizeof b.home);
    b.mode_timer = 0;
    b.anim_frame = 0;
    b.leap_yaw_offset = 0;
    // With two players the victim is random and the yaw is offset by -1024 for player 0 and +1024
    // for player 1. With one, an active player outside 0 and 1 leaves the victim as it was.
    if (g_player_count == 2) {
        h->victim = s8(draw16() & 1);
        b.leap_yaw_offset = s32(h->victim) * 2048 - 1024;
    } else if (g_active_player == 0 || g_active_player == 1) {
        h->victim = s8(g_active_player);
    }
}

void hopper_dead_update(task_header* task) {
    actor* h = actor_of(task);
    g_current_actor = h;
    hopper_block* bp = hopper_block_of(h);
    if (!bp) {
        hopper_remove(h);
        return;
    }
    hopper_block& b = *bp;
    if (!(h->flags & hopper_split)) {
        // Falls from the speed of 0 set in shot until it reaches the ground, then sinks 0.025 a
        // frame.
        if (h->pos[1] <= b.ground_y) {
            h->angle_x = 0;
            h->pos[1] -= 0.025f;
        } else {
            h->pos[1] += h->vel[1];
            h->vel[1] -= bounce_gravity;
        }
        // The setting hides only the collapsing model; the fall and the timers run on.
        if (g_user_data[user_data_violence] < 2) {
            const f32 unit[3] = { 1.0f, 1.0f, 1.0f };
            draw_at(model_collapse + u32(b.anim_frame), h->pos[0], h->pos[1], h->pos[2], s32(h->angle_y), s32(h->angle_x),
                    unit, false);
        }
        if (b.anim_frame < collapse_last) ++b.anim_frame;
    } else {
        // Once half 0's motion has run out, a half still in the air is carried down through the
        // body's height. A speed of 0 marks that this drop has not begun.
        if (b.half_frame[0] >= 59) {
            if (b.half_speed == 0.0f) b.half_speed = -1.3279f;
            else b.half_speed -= 0.0103f;
            h->pos[1] += b.half_speed;
        }
        draw_halves(h, b, true);
    }
    // The timer is compared before it is raised, so removal comes on the 62nd update after the
    // shot.
    if (b.mode_timer++ == dead_frames) hopper_remove(h);
}

void hopper_drop_update(task_header* task) {
    actor* h = actor_of(task);
    g_current_actor = h;
    hopper_block* bp = hopper_block_of(h);
    if (!bp) {
        hopper_remove(h);
        return;
    }
    hopper_block& b = *bp;
    if (b.mode != hopper_dead) {
        if (h->flags & actor_hit_this_frame) {
            b.mode = hopper_dead;
            half_heights(h, b);
        } else {
            b.hop_vel[1] -= bounce_gravity;
            h->pos[1] += b.hop_vel[1];
            // An absolute world height, not one measured from the ground.
            if (h->pos[1] < 30.0f) {
                hopper_remove(h);
                return;
            }
            if (matrix_push(nullptr)) {
                matrix_translate(h->pos[0], h->pos[1], h->pos[2]);
                matrix_rotate_y(s32(h->angle_y));
                hopper_draw_model(model_drop);
                matrix_pop(1);
            }
        }
    } else if (draw_halves(h, b, false)) {
        // draw_halves reports the end on its 59th draw, since no half lands here. The block is
        // then freed, so the return must follow.
        hopper_remove(h);
        return;
    }
    view_of(h, 0.0f);
    h->flags &= ~u32(0xE);
    collide_register_body(h);
}

// Ends the running task, so it must be called from the hopper's own update, and the caller must
// return without touching the block. It also serves hoppers that never got a block.
void hopper_remove(actor* h) {
    actor_drop_word_target(h);
    h->flags = (h->flags & ~u32(actor_alive)) | 0x80008000u;
    if ((h->aux_flags & actor_aux_has_target_index) && h->target_index != -1) target_slot_remove(h);
    if (h->class_block) {
        task_free_block(h->class_block);
        h->class_block = nullptr;
    }
    task_end_current();
}

void hopper_draw_model(u32 model_id) { model_draw(model_id); }

void hopper_draw_shadow(u32 model_id) {
    if (g_area == alt_light_area) model_draw_alt_lights_alpha(model_id, 0.5f);
    else model_draw_alpha(model_id, 0.5f);
}
