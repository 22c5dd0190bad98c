// The orb boss's end: the final phase (state 5), runs along eight routes in front of the
// players while three bonus letters carry words, its defeat, and the scripted exit (state 6)
// with the blast.
#include <cstring>

#include "actor_record.h"
#include "actor_ref.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "caption_banner_pictures.h"
#include "framework_services.h"
#include "free_camera.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "orb_boss.h"
#include "orb_boss_effect_content.h"
#include "panel_frame.h"
#include "player_records.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_matcher.h"
#include "typing_records.h"
#include "typing_score.h"
#include "word_panels.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Runs the last stretch of the boss fight. The boss flies camera-relative paths while letter
// actors carry words, and each finished word takes health from the boss and raises hit flags on
// it. The final state turns those hits into a route's outcome: enough before its check time and
// the boss moves on, too few and it may strike. Spawn task, letters and boss share the letter
// references, the banner pointer and its done flag, so a request clears the old set before a new
// one appears. When health runs out, the defeat state follows the exit camera and starts a
// separate blast task.
const orb_boss_route_row orb_boss_routes[8] = {
    { 0.2f, 240, 224, 205, { 20, 1, 1 } }, { 0.2f, 240, 228, 215, { 20, 1, 1 } },
    { 0.2f, 240, 225, 216, { 20, 1, 1 } }, { 0.2f, 300, 289, 280, { 20, 1, 1 } },
    { 0.1f, 260, 254, 240, { 20, 1, 1 } }, { 0.2f, 300, 291, 284, { 20, 1, 1 } },
    { 0.2f, 240, 232, 220, { 20, 1, 1 } }, { 0.2f, 280, 253, 238, { 20, 1, 1 } },
};

// Checked references rather than pointers: a slot may be empty or its letter gone, so go through
// actor_ref_get before use.
actor_ref g_orb_boss_letters[orb_boss_letter_count] = {};
// Owned here: whoever frees the block must null this pointer too, since both the reset and the
// clear free whatever it still holds.
word_target* g_orb_boss_letter_banner = nullptr;
// Becomes 1 when the banner's run reports completion. From then on every letter's update opens its
// own word.
u8 g_orb_boss_letter_banner_done = 0;

namespace {

// The route index 0..7 is added to this, so the routes use paths 426 to 433.
constexpr u32 route_path_first = 426;
constexpr u32 exit_path = 245;
constexpr u32 exit_pose_path = 424;
constexpr u32 letter_word_class = 0x34100008;
constexpr u32 blast_model = orb_boss_blast_shell.first;
constexpr f32 blast_fade_per_frame = 0.005f;

// Holds the boss as a reference because the boss may be gone by the time the task runs; in that
// case it spawns nothing.
struct letter_spawn_task {
    task_header task;
    actor_ref boss;
};

// The blast keeps its own copy of the position, so it goes on after the boss actor has ended. t is
// the fractional clock and n its whole part, which picks models and cues.
struct blast_task {
    task_header task;
    f32 pos[3];
    f32 t;
    s32 n;
    u8 played_26;
    u8 played_5;
    s32 shell_frames;   // frames in which the shell was drawn: its fade
};

// The mask keeps any index inside the eight rows, so 8 reads row 0.
const orb_boss_route_row& route_of(s32 r) { return orb_boss_routes[u32(r) & 7]; }

// In other scenes the letters are still created and move, but they get no word child.
bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

void next_route(orb_boss_block& b) { b.waypoint = b.waypoint >= 7 ? 0 : b.waypoint + 1; }

u32 route_path(const orb_boss_block& b) { return route_path_first + (u32(b.waypoint) & 7); }

orb_boss_letter_block* letter_block(actor* l) { return static_cast<orb_boss_letter_block*>(l->class_block); }

// Drops the shared references first, then the block, then the actor. A letter that never got a
// block also ends here, hence the null test.
void letter_end(actor* l) {
    for (actor_ref& r : g_orb_boss_letters)
        if (actor_ref_get(r) == l) r = {};
    if (l->class_block) {
        task_free_block(l->class_block);
        l->class_block = nullptr;
    }
    actor_kill(l);
}

// The banner is a task-heap block that a round left midway (a scene change, a retry, a reset)
// drops with the heap: the next round would free that address again, by then perhaps another
// owner's block.
void forget_banner() {
    g_orb_boss_letter_banner = nullptr;
    g_orb_boss_letter_banner_done = 0;
}

// The letter whose word the banner names. The banner's own word comes from the deck, which
// none of the letters carries: it takes this letter's word, which the letter is dealt as it is
// made (the others are dealt theirs as their words open), so that the caption names a word on
// the screen. Every letter's word still costs the boss.
u32 g_named_letter = 0;

// True once the banner shows the named letter's word.
bool banner_follows_named_letter() {
    // Fails while the named letter has no word or caption yet. The letter update asks again each
    // frame, so the banner simply waits until the word has been dealt.
    word_target* banner = g_orb_boss_letter_banner;
    actor* l = actor_ref_get(g_orb_boss_letters[g_named_letter % orb_boss_letter_count]);
    const word_target* t = l ? target_of_actor(l) : nullptr;
    if (!banner || !t || !t->prompt.caption) return false;
    if (banner->prompt.caption != t->prompt.caption) target_banner_take_word(banner, t);
    return banner->prompt.caption == t->prompt.caption;
}

// Runs once and ends itself. It makes the banner first, then picks the named letter, because the
// loop deals that letter its word at once.
void letter_spawn_run(task_header* task) {
    actor* boss = actor_ref_get(reinterpret_cast<letter_spawn_task*>(task)->boss);
    if (boss) {
        g_orb_boss_letter_banner = target_create_from_deck();
        task_add_heap_drop_hook(forget_banner);
        if (g_orb_boss_letter_banner) target_caption_banner_run(g_orb_boss_letter_banner, 1);
        g_orb_boss_letter_banner_done = 0;
        g_named_letter = u32(wqRand(0, 0x7fff)) % orb_boss_letter_count;
        static const f32 rows[orb_boss_letter_count] = { -120.0f, -40.0f, 40.0f };
        // Turns screen offsets into view coordinates at depth -40. With a focal scale of 400, k is
        // -0.1: x starts at 20 and the rows sit at 12, 4 and -4. A zero scale gives k 0 instead of
        // a division by zero.
        const f32 k = g_focal_scale != 0.0f ? -40.0f / g_focal_scale : 0.0f;
        for (u32 i = 0; i < orb_boss_letter_count; ++i) {
            actor* l = actor_of(task_create(orb_boss_letter_update, sizeof(actor)));
            if (!l) break;
            task_clear_work(&l->task);
            auto* lb = static_cast<orb_boss_letter_block*>(task_alloc_block(sizeof(orb_boss_letter_block)));
            if (!lb) continue;   // a letter without a block ends in its first update
            std::memset(lb, 0, sizeof *lb);
            lb->boss = actor_ref_to(boss);
            l->class_block = lb;
            l->flags = actor_alive;
            // -1 and 255 are the "no slot" values that the defeat state also tests for before it
            // releases slots.
            l->target_index = -1;
            l->focus_index = 255;
            g_orb_boss_letters[i] = actor_ref_to(l);
            target_slot_add(l);
            // The index matters later: letter 0 alone drives the banner, so the banner advances
            // once per frame and not three times.
            l->class_byte = u8(i);
            l->prev_view_pos[0] = k * -200.0f;
            l->prev_view_pos[1] = k * rows[i];
            l->prev_view_pos[2] = -40.0f;
            if (scene_gives_words()) {
                if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &l->task)) {
                    task_clear_work(child);
                    l->task.owner = actor_tag_word_target;
                    l->word_class = letter_word_class;
                    if (i == g_named_letter) target_new_word(reinterpret_cast<word_target*>(child));
                }
            }
        }
    }
    task_end_current();
}

// Shared end of each final-phase frame: turn, gauge, draw. The defeat branch returns before it and
// therefore draws and advances the frame counter itself.
void tail(actor* a) {
    // The body only turns: pitch 0.
    const f32 p[3] = { a->pos[0], 0.0f, a->pos[2] };
    // Both points have height 0, so the turn towards the view depends on x and z alone.
    const f32 q[3] = { g_view_pos[0], 0.0f, g_view_pos[2] };
    s32 yaw = 0, pitch = 0;
    orb_boss_face_point(p, q, &yaw, &pitch);
    a->angle_y = u32(yaw), a->angle_x = u32(pitch);
    g_boss_gauge = a->hp_initial != 0 ? f32(a->hp) / f32(a->hp_initial) : 0.0f;
    orb_boss_draw(a);
    ++a->model.frame_counter;
    a->flags &= ~u32(0xE);
    actor_update_view_position(5.0f);
}

// Both players' scores get the defeat points, whoever typed the last word. Step, sub and pattern
// go back to 0 because the defeat state starts from them and pattern later freezes the animation.
void defeat(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    g_stage_flags &= ~u32(0x2);
    g_boss_fight = 0;
    score_add(0, orb_boss_defeat_points, 0);
    score_add(1, orb_boss_defeat_points, 0);
    stage_record_boss_level();
    a->flags |= actor_no_part_damage;
    a->state = 6, a->step = 0;
    b.sub = 0, b.pattern = 0;
    motion_set(a->model, 161);
    b.orb_signal = orb_signal_launch;
    sound_play_cue(0x325a9);
    b.warn = b.alarm = 0;
    orb_boss_draw(a);
    ++a->model.frame_counter;
    orb_boss_letters_clear();
}

// Places the boss at the current time and then advances it, so the first frame of a route shows
// the exact start time.
void route_frame(actor* a, orb_boss_block& b) {
    orb_boss_route_point(a, s32(route_path(b)), b.route_time);
    std::memcpy(a->pos, b.goal, sizeof a->pos);
    b.route_time += route_of(b.waypoint).step;
}

// Either output may be null. If the path can't be evaluated, both points become zero, so callers
// never read half-filled values.
void camera_point(u32 path, f32 t, f32 eye[3], f32 second[3]) {
    s32 roll = 0;
    f32 spare = 0.0f;
    f32 e[3] = {}, s[3] = {};
    if (!path_eval_camera(path, t, e, s, &roll, &spare)) std::memset(s, 0, sizeof s), std::memset(e, 0, sizeof e);
    if (eye) std::memcpy(eye, e, sizeof e);
    if (second) std::memcpy(second, s, sizeof s);
}

} // namespace

// Index 0 also serves three or more players. With the table's { 20, 1, 1 }, one or two players
// need 1 hit and any other count needs 20.
s16 orb_boss_hits_needed(s32 route) { return route_of(route).by_players[g_player_count < 3 ? g_player_count : 0]; }

// Writes b.goal and leaves the boss where it is; callers either ease towards the goal or copy it.
// Path samples are offsets from one fixed camera eye, lowered by 15 + 22.2 = 37.2.
void orb_boss_route_point(actor* boss, s32 path, f32 t) {
    orb_boss_block& b = *orb_boss_block_of(boss);
    path_sample s{};
    path_eval(u32(path), t, &s);
    f32 e[3];
    camera_point(242, 1810.0f, e, nullptr);
    b.goal[0] = e[0] + s.x;
    b.goal[1] = e[1] - 15.0f + s.y - 22.2f;
    b.goal[2] = e[2] + s.z;
}

// Sub 0 and 1 fly to the first route, 2 plays the opening motions, 3 flies a route and counts
// hits, 4 is the strike window, and 5 flies to the next route. Hits are taken first, so a fatal
// one leads to defeat before any route logic can strike.
void orb_boss_state_final(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    const u32 r = orb_boss_take_hits(a);
    if (a->hp < 1) {
        defeat(a);
        return;
    }
    const orb_boss_route_row& route = route_of(b.waypoint);
    switch (b.sub) {
    case 0:
        orb_boss_route_point(a, s32(route_path(b)), 60.0f);
        // The first route is joined at time 60; later ones begin at 0.
        b.route_time = 60.0f;
        b.timer = 0;
        b.sub = 1;
        [[fallthrough]];
    case 1:
        if (orb_boss_move_toward_goal(a, b, 40)) {
            b.timer = 0;
            motion_play(a->model, 166, 0, 2);
            b.sub = 2;
        }
        break;
    case 2:
        if (a->model.motion_id == 166 && a->model.motion_frame == 19) {
            b.orb_signal = orb_signal_prepare;
            sound_play_cue(0x125a9);
            sound_play_cue(0x225a9);
            motion_play(a->model, 159, 0, 2);
        } else if (a->model.motion_id == 159 && a->model.motion_frame == 98) {
            b.timer = 0;
            b.core_spin = 1;
            motion_play(a->model, 160, 0, 2);
            sound_play_cue(0x1925a9);
        } else if (a->model.motion_id == 160) {
            // The old value is tested, so this runs for 61 frames. Alpha starting at 1 would have
            // fallen by 0.976 by then, and the assignment below removes the rest.
            const s32 before = b.timer++;
            b.alpha -= 0.016f;
            if (before > 59) {
                // Part damage is allowed again only after the fade, together with fresh hit and
                // hold values for the first route.
                a->flags &= ~u32(actor_no_part_damage);
                b.alpha = 0.0f;
                b.hit_count = 0;
                b.hold = 0;
                for (u32 p = 0; p < actor_part_count; ++p)
                    if (p != u32(orb_boss_part_core)) a->parts[p].part_size = 0.0f;   // only the core stays hittable
                motion_play(a->model, 164, 0, 2);
                // The reset comes before the request, so the clear inside the request finds no
                // stale references or banner.
                orb_boss_letters_reset();
                orb_boss_letters_request(a);
                b.sub = 3;
            }
        }
        break;
    case 3:
        // A hit replaces the whole letter set, so the players always have new words to type.
        if (r == 1) ++b.hit_count, orb_boss_letters_request(a);
        route_frame(a, b);
        // The warning leads the check by 18 units of path time: 90 frames at step 0.2, 180 at step
        // 0.1.
        if (b.route_time >= f32(route.check_time) - 18.0f) b.warn = 1;
        if (b.hold == 0 && b.route_time >= f32(route.check_time)) {
            // Too few hits leaves the boss on this route and opens the strike window; enough hits
            // cut the route short.
            if (b.hit_count < orb_boss_hits_needed(b.waypoint)) {
                b.sub = 4, b.hold = 0;
            } else {
                b.count = 20;
                // The waypoint must change before the goal is computed, or the boss would fly back
                // to the start of the route it just left.
                next_route(b);
                b.route_time = 0.0f;
                orb_boss_route_point(a, s32(route_path(b)), 0.0f);
                sound_play_cue(0x2625a9);
                b.sub = 5;
                b.warn = 0;
            }
        }
        // Set on every frame of this sub-state so that the boss offers no word of its own while
        // the letters carry theirs.
        a->word_class = (a->word_class & ~u32(word_class_always_active)) | word_class_word_off;
        break;
    case 4:
        if (r == 1) {
            ++b.hit_count;
            orb_boss_letters_request(a);
            // One hit is enough to call off the strike here, whatever number the route asked for:
            // hold blocks the branch below.
            b.warn = 0, b.alarm = 1, b.hold = 1;
        }
        route_frame(a, b);
        if (b.hold == 0 && b.route_time >= f32(route.strike_time)) {
            // hold makes the strike happen once. It also lets later frames reach the end-of-route
            // test, which sits in the else branch.
            b.hold = 1;
            orb_boss_strike_players(7);
            orb_boss_letters_request(a);
            orb_boss_aggression_add(a, -3);
            b.warn = 0, b.alarm = 1;
            sound_play_cue(0x2725a9);
        } else if (b.route_time > f32(route.end_time)) {
            // A route flown to its end goes straight on to the next at time 0, without the flight
            // of sub 5.
            next_route(b);
            b.sub = 3;
            b.route_time = 0.0f;
            b.hit_count = 0, b.hold = 0, b.warn = 0, b.alarm = 0;
        }
        break;
    default:
        // Hits during the flight still cost health and renew the letters, but the count is zeroed
        // on arrival and doesn't help the next route.
        if (r == 1) ++b.hit_count, orb_boss_letters_request(a);
        if (orb_boss_move_toward_goal(a, b, b.count)) {
            b.sub = 3;
            b.hit_count = 0;
            b.route_time = 0.0f;
            b.hold = 0, b.warn = 0;
        }
        break;
    }
    tail(a);
}

// Step 0 does the bookkeeping once, 1 waits for the exit camera path, 2 follows that camera's
// frame number, and 3 holds for 30 frames. The steps are separate tests, so several can pass in
// one frame.
void orb_boss_state_defeat(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    if (b.alpha < 1.0f) b.alpha += 0.02f;
    if (a->step == 0) {
        g_boss_gauge = 0.0f;
        // Tested first so that a counter already at 0 doesn't go below it.
        if (g_enemy_count_b) --g_enemy_count_b;
        if (g_enemy_count) --g_enemy_count;
        g_focus_clear = 1;
        if (a->focus_index != 255) actor_focus_slot_release(a);
        if (a->target_index != -1) target_slot_remove(a);
        a->step = 1;
        b.alpha = 0.0f;
        b.pattern = 0;
    }
    if (a->step == 1 && g_camera_path_id == exit_path) a->step = 2;
    if (a->step == 2) {
        const s32 f = s32(g_camera_path_frame);
        if (f == 100) motion_play(a->model, 163, 12, 10);
        if (a->model.motion_id == 163 && a->model.motion_frame == 32) b.pattern = 1;   // the clock stops
        // Includes frame 200, so the blast started below copies the pose of that same frame.
        if (f < 201) {
            path_sample s{};
            if (path_eval(exit_pose_path, f32(f), &s)) {
                a->pos[0] = s.x, a->pos[1] = s.y, a->pos[2] = s.z;
                a->angle_x = u32(s.angle_x) & 0xffff, a->angle_y = u32(s.angle_y) & 0xffff;
                a->angle_z = u32(s.angle_z) & 0xffff;
            }
        }
        if (f == 200) {
            if (task_header* t = task_create(orb_boss_blast_run, sizeof(blast_task))) {
                task_clear_work(t);
                std::memcpy(reinterpret_cast<blast_task*>(t)->pos, a->pos, sizeof a->pos);
            }
            a->step = 3;
            b.timer = 0;
        }
    } else if (a->step == 3) {
        // Ends on the 30th frame. The boss is drawn once more before it is ended, and the return
        // keeps the code below from touching it afterwards.
        if (++b.timer > 29) {
            b.orb_signal = orb_signal_end;
            target_set_glyph_slot_count(127);
            res_request_sound_archive_close(7);
            orb_boss_draw(a);
            orb_boss_end(a);
            return;
        }
    }
    orb_boss_draw(a);
    // Once pattern is 1 the counter no longer advances, though the boss is still drawn.
    if (b.pattern == 0) ++a->model.frame_counter;
}

// The blast shell fades through the draw's alpha: the shared model's data stays as loaded, so
// a second blast (or anything else drawing model 6027) starts from the full shell.
void orb_boss_blast_run(task_header* task) {
    auto* k = reinterpret_cast<blast_task*>(task);
    const s32 n = k->n;
    // Full until n is 80, then falls by a sixteenth per unit of t: t 88 gives 0.5.
    const f32 a = n < 80 ? 1.0f : 1.0f - (k->t - 80.0f) * 0.0625f;
    // Camera paths serve as scale curves here: A and B are the two points of path 435, C the
    // second point of path 434.
    f32 A[3], B[3], C[3];
    camera_point(435, k->t, A, B);
    camera_point(434, k->t, nullptr, C);
    // The clock moves 0.4 a frame, so n keeps one value for two or three frames (26.0, 26.4 and
    // 26.8 are all 26). The flag stops the cues from repeating.
    if (n == 26 && !k->played_26) {
        k->played_26 = 1;
        sound_play_cue(0xd25a9);
        sound_play_cue(0x1825a9);
    } else if (n == 5 && !k->played_5) {
        k->played_5 = 1;
        sound_play_cue(0x1725a9);
    }
    light_apply_custom(1.0f, g_light_state.x_angle, g_light_state.y_angle, 1.0f, 1.0f, 1.0f);
    if (matrix_push(nullptr)) {
        matrix_translate(k->pos[0], k->pos[1], k->pos[2]);
        matrix_clear_rotation();
        // This scale applies to everything below; each part then pushes its own matrix so that its
        // scale doesn't reach the next part.
        matrix_scale(3.0f, 3.0f, 3.0f);
        if (n > 26 && matrix_push(nullptr)) {
            ++k->shell_frames;
            // Counts drawn frames, not n. The shell shows for about 175 frames, so this factor
            // ends near 0.125, on top of the general fade.
            f32 fade = 1.0f - blast_fade_per_frame * f32(k->shell_frames);
            if (fade < 0.0f) fade = 0.0f;
            matrix_scale(C[0], C[1], C[2]);
            model_draw_alpha(blast_model, a * fade);
            matrix_pop(1);
        }
        if (n < 25 && matrix_push(nullptr)) {
            matrix_scale(B[0], B[1], B[2]);
            model_draw(orb_boss_blast_core.first);
            matrix_pop(1);
        }
        if (n > 26) {
            if (matrix_push(nullptr)) {
                matrix_scale(A[0], A[1], A[2]);
                model_draw_alpha(orb_boss_blast_core.first, a);
                matrix_pop(1);
            }
            if (matrix_push(nullptr)) {
                matrix_clear_rotation();
                matrix_rotate_z(0x8000);
                matrix_scale(30.0f, 30.0f, 30.0f);
                // Counts down from 6792 to 6769 and wraps, so the ring frames play backwards.
                model_draw_alpha(6792 - g_stage_frame_count % 24, a);
                matrix_pop(1);
            }
        }
        if (n > 25) {
            if (matrix_push(nullptr)) {
                if (n == 26) {
                    model_draw(orb_boss_burst.first);
                } else {
                    // Grows the ring from 1 at n 27 to 5.5 at n 96.
                    const f32 s = f32(n - 27) * 4.5f / 69.0f + 1.0f;
                    matrix_scale(s, s, s);
                    model_draw_alpha(orb_boss_burst.first + 1, a);
                }
                matrix_pop(1);
            }
            if (matrix_push(nullptr)) {
                // n runs from 26 to 96 here, which matches the 71 debris models the pack carries.
                model_draw_alpha(orb_boss_debris_base + u32(n), a);
                matrix_pop(1);
            }
        }
        matrix_pop(1);
    }
    // Puts the scene's light back, or whatever is drawn after the blast would keep its white one.
    light_apply_scene_light0();
    k->t += 0.4f;
    k->n = s32(k->t);
    // Tested after the advance, so no frame is drawn with n above 96.
    if (k->n > 96) task_end_current();
}

// Forgets the letters without ending them or releasing their words, unlike the clear. It also
// requests the pictures the caption banner needs.
void orb_boss_letters_reset() {
    for (actor_ref& r : g_orb_boss_letters) r = {};
    if (g_orb_boss_letter_banner) task_free_block(g_orb_boss_letter_banner);
    g_orb_boss_letter_banner = nullptr;
    g_orb_boss_letter_banner_done = 0;
    res_request_picture_group(caption_banner_picture_group);
}

void orb_boss_letters_clear() {
    target_release_all_words();
    for (actor_ref& r : g_orb_boss_letters) {
        if (actor* l = actor_ref_get(r)) {
            // The letter isn't freed here: state 1 makes its own next update release its block and
            // end it.
            l->state = 1;
            target_slot_remove(l);
        }
        r = {};
    }
    if (g_orb_boss_letter_banner) task_free_block(g_orb_boss_letter_banner);
    g_orb_boss_letter_banner = nullptr;
    g_orb_boss_letter_banner_done = 0;
}

// The clear comes after the task is created, so it relies on the task running later; otherwise it
// would wipe the new letters and banner.
void orb_boss_letters_request(actor* boss) {
    if (task_header* t = task_create(letter_spawn_run, sizeof(letter_spawn_task))) {
        task_clear_work(t);
        reinterpret_cast<letter_spawn_task*>(t)->boss = actor_ref_to(boss);
    }
    orb_boss_letters_clear();
    g_stage_mode_flags |= 0x104;
    g_word_sequence_pos = 1;
    word_source_choose(8, -2);
}

void orb_boss_letter_update(task_header* task) {
    actor* l = actor_of(task);
    g_current_actor = l;
    orb_boss_letter_block* lb = letter_block(l);
    // The boss the letter was made for, whatever actor ran last.
    actor* b = lb ? actor_ref_get(lb->boss) : nullptr;
    orb_boss_block* bb = b ? orb_boss_block_of(b) : nullptr;
    // A missing block, a vanished boss and a nonzero state all lead here, so the code below can
    // rely on both blocks.
    if (!bb || l->state != 0) {
        letter_end(l);
        return;
    }
    // Pulls x towards 0 with a speed limit of 2. From x 20 the letter reaches 0 on the 15th frame
    // at speed -2, rebounds at 1.2, and moves out to 1.0 on the next frame.
    lb->bounce_speed -= 0.2f;
    lb->bounce_speed = lb->bounce_speed < -2.0f ? -2.0f : (lb->bounce_speed > 2.0f ? 2.0f : lb->bounce_speed);
    l->prev_view_pos[0] += lb->bounce_speed;
    if (l->prev_view_pos[0] < 0.0f) {
        l->prev_view_pos[0] = 0.0f;
        lb->bounce_speed *= -0.6f;
    }
    std::memcpy(l->view_pos, l->prev_view_pos, sizeof l->view_pos);
    std::memcpy(l->aim_point, l->prev_view_pos, sizeof l->aim_point);
    // The banner slides in only once it names the letter's word: it never shows the deck's.
    if (l->class_byte == 0 && g_orb_boss_letter_banner && g_player_count > 0 &&
        (g_players[0].state == player_state_playing || g_players[1].state == player_state_playing) &&
        banner_follows_named_letter() && target_caption_banner_run(g_orb_boss_letter_banner, 0) == 1)
        g_orb_boss_letter_banner_done = 1;
    // Tested by every letter, while letter 0 alone sets the flag.
    if (g_orb_boss_letter_banner_done == 1)
        l->word_class = (l->word_class & ~u32(word_class_word_off)) | word_class_always_active;
    const orb_boss_route_row& route = orb_boss_routes[u32(bb->waypoint) & 7];
    f32 scale = 1.0f;
    if (bb->hit_count < orb_boss_hits_needed(bb->waypoint)) {
        const s32 c = route.check_time;
        const s32 s = s32(route.step * 60.0f);
        // Scales the panel by the route time left before the check, between half the check time
        // and the distance covered in 60 frames (12 at step 0.2). Once the route has its hits, the
        // scale stays 1.
        scale = hud_unlerp_clamped(f32(c / 2), f32(s), f32(c) - bb->route_time);
    }
    target_set_panel_scale(l, scale);
    if (l->flags & actor_killed) {
        // Its word was finished: the boss pays, every word on screen goes.
        b->hp = s16(b->hp - (g_active_player == 2 ? 31 : 22));
        b->flags |= actor_hit_this_frame | ((l->flags & actor_hit_player0) ? actor_hit_player0 : actor_hit_player1);
        l->state = 1;
        // Goes through the whole target table, not just the three letters. Both typing contexts
        // are then cleared, so neither player is left partway through a released word.
        for (actor* e : g_target_table)
            if (e && target_of_actor(e)) target_release_word(e);
        typing_clear_word(&g_typing_contexts[0]);
        typing_clear_word(&g_typing_contexts[1]);
    }
}
