// The giants of the goal courses: variant 2 shows one word at a time and swings when its time
// runs out; variant 3 shows a word sequence and swings when the sequence's time runs out. Both
// stand until the course's intro is over and freeze once the course has ended.
#include "giant.h"

#include <cstring>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "giant_partner.h"
#include "goal_controller.h"
#include "hud_picture_text.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_source.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_math.h"

// Runs the two giants that fight without a partner, each with a word of its own and its own hit
// points behind the boss gauge. Their start functions hold the pose until the intro flag is set,
// then prepare the word source, attach the word task, roar and pass to combat. In combat the word
// timer allows the swing, and step 6 counts a finished word and starts the stagger. Both combat
// functions check in the same order: the course's end, hits, the fall, then the step. Variant 3
// also uses the walk, swing end and stagger of the partner's giants.
const s32 giant_sequence_levels[4] = { 0, 7, 15, 15 };

namespace {

constexpr u32 word_class_single = 0x30004402, word_class_sequence = 0x30000402;
// Counts 71 bytes on from option_records, because the setting is read from the user data as a
// single byte.
constexpr u32 level_setting_offset = offsetof(user_data, option_records) + 7 * 10 + 1;

s32 random_bit() { return wqRand(0, 32767) % 2; }

bool scene_gives_words() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

// Outside the three scenes that give words the giant gets no child task and no word class. The
// child's work area is cleared before the sequence is stored in it; the other order would lose the
// pointer.
void attach_word(actor* a, u32 word_class, word_sequence_block* sequence) {
    if (!scene_gives_words()) return;
    task_header* child = task_create_child(target_task_run, sizeof(word_target), &a->task);
    if (!child) return;   // it plays on without a word
    task_clear_work(child);
    a->task.owner = actor_tag_word_target;
    a->word_class = word_class;
    reinterpret_cast<word_target*>(child)->sequence = sequence;
}

// The bit means off, so showing the word clears it and hiding the word sets it. The rest of the
// class stays as it was.
void word_on(actor* a) { a->word_class &= ~word_class_word_off; }
void word_off(actor* a) { a->word_class |= word_class_word_off; }

bool on_last_frame(const actor* a, s32 motion) {
    return a->model.motion_id == motion && a->model.motion_frame >= motion_frame_count(motion) - 1;
}

void strike_players(const giant_attack_record& r) {
    if (g_active_player == 0 || g_active_player == 1) player_take_hit(g_active_player, 1, r.hit_kind);
    else if (g_active_player == 2) {
        player_take_hit(0, 1, r.hit_kind);
        player_take_hit(1, 1, r.hit_kind);
    }
}

// Turns to the view position without moving, for the variant that stands still.
void face_view(actor* a) {
    s32 yaw = 0;
    math_yaw_between_points(a->pos[0], a->pos[2], g_view_pos[0], g_view_pos[2], &yaw);
    a->angle_y = u32(yaw) & 0xFFFF;
}

// A finished word: a prop shot for the acting players, and the level from their count.
player_record* count_shot() {
    player_record* r = goal_acting_record();
    g_players[0].prop_shots = u16(g_players[0].prop_shots + 1);
    g_players[1].prop_shots = u16(g_players[1].prop_shots + 1);
    // The combined record of two players is a copy: it takes both shots. A player's own record
    // has its shot already.
    if (r != &g_players[0] && r != &g_players[1]) r->prop_shots = u16(r->prop_shots + 2);
    // The level comes from the count after the new shot. A combined record at 19 reads 21 after
    // one word, so the level goes from 0 to 4; 254 still gives 10 and 255 gives 15.
    const u32 n = r->prop_shots;
    g_typing_level = s16(n < 20 ? 0 : n < 40 ? 4 : n < 60 ? 6 : n < 80 ? 8 : n < 255 ? 10 : 15);
    return r;
}

// Its own hit points gone: the fall, with the gauge emptied.
bool fell(actor* a) {
    // Callers must return at once when this is true: the state is already the fall, and this
    // frame's drawing and counting are done.
    if (a->hp > 0) return false;
    g_boss_gauge = 0.0f;
    giant_fall_start(a);
    giant_draw(a);
    giant_count_frame(a);
    return true;
}

// The walk is entered partway through, at a frame that suits each phase's motion.
s32 start_of_walk(const giant_block& b) { return b.phase ? 141 : 175; }

} // namespace

void giant_word_start_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    switch (b.sub_state) {
    case 0:
        a->pos[0] = 35.0f, a->pos[1] = 23.0f, a->pos[2] = -1839.0f;
        a->angle_x = a->angle_z = 0;
        a->angle_y = 0x4000;
        b.sub_state = 1;
        [[fallthrough]];
    case 1:
        // Until the intro is over the giant is drawn but its frame is not counted, so it stands
        // still in its pose.
        if (!g_event_flags[goal_flag_intro_done]) {
            giant_draw(a);
            return;
        }
        g_typing_level = 0;
        word_set_value_range(1500, 600);
        // The value range and the first word are chosen before the word task is attached, so the
        // task finds them ready.
        word_source_choose(0, 600);
        attach_word(a, word_class_single, nullptr);
        motion_set(a->model, giant_motion(b, giant_role_roar));
        b.sub_state = 2;
        [[fallthrough]];
    default:
        // The roar must play to its last frame before combat begins. Combat then starts from
        // sub_state 0, which sets the word timer.
        if (a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1) {
            motion_play(a->model, giant_motion(b, giant_role_walk), start_of_walk(b), 15);
            a->state = giant_state_combat;
            a->step = giant_phase_fighting;
            b.sub_state = 0;
        }
        break;
    }
    giant_draw(a);
    giant_count_frame(a);
}

void giant_word_combat_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    // Once the course has ended only the drawing remains: no hits, no swing and no frame count, so
    // the giant freezes in its pose.
    if (g_event_flags[goal_flag_ended]) {
        giant_draw(a);
        return;
    }
    giant_hit_react(a);
    if (fell(a)) return;
    const giant_attack_record& rec = giant_attack(b);
    switch (b.sub_state) {
    case 0:
        b.attack_choice = random_bit();
        motion_play(a->model, giant_motion(b, giant_role_roar), 0, 5);
        word_on(a);
        target_word_timer_set(2);
        b.sub_state = 1;
        [[fallthrough]];
    case 1:
        face_view(a);
        // This giant does not approach, so the distance plays no part: the swing starts only when
        // the word's time has run out.
        if (target_word_timer_expired()) {
            motion_play(a->model, giant_attack(b).motion, 0, 5);
            a->flags |= actor_attacking;
            b.sub_state = 2;
        }
        break;
    case 2:
        // A hit reaction during the swing holds back both the sound and the blow.
        if (!(a->flags & actor_hit_reaction)) {
            if (a->model.motion_frame == rec.cue_frame) sound_play_cue(0x18A9);
            if (a->model.motion_frame == rec.hit_frame) strike_players(rec);
        }
        if (a->model.motion_finished) {
            a->flags &= ~actor_attacking;
            motion_play(a->model, giant_motion(b, giant_role_roar_after), b.phase ? 23 : 28, 5);
            b.sub_state = 3;
        }
        break;
    // giant_hit_react sets this step. The word is hidden first, so it does not stay up while the
    // giant swings or reels.
    case 6: {
        word_off(a);
        const player_record* r = count_shot();
        // One of these three awards is enough for the swing; the word then stays hidden, as this
        // branch does not choose a new one.
        if (r->awards[4] || r->awards[5] || r->awards[6]) {
            // A poorly graded word: it swings back at once.
            motion_play(a->model, rec.motion, 0, 5);
            a->flags |= actor_attacking;
            b.sub_state = 2;
        } else {
            // The second value grows with the words finished: 5 shots give 650 and 40 give 1000.
            word_source_choose(-1, (s32(r->prop_shots) + 60) * 10);
            // Whether the frame count is even or odd selects either motion of the pair, so the
            // stagger varies although the phase stays the same.
            motion_play(a->model, giant_motion_pairs[giant_role_stagger][g_frame_count % 2], 0, 3);
            b.sub_state = 7;
        }
        break;
    }
    case 7:
        // Asks for the length of whichever motion is playing, since step 6 may have started either
        // one.
        if (a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1) {
            word_on(a);
            motion_play(a->model, giant_motion_pairs[giant_role_roar][g_frame_count % 2], 0, 5);
            b.sub_state = 1;
            // The timer is set again here because the cycle goes back to step 1, not to step 0
            // where it is first set.
            target_word_timer_set(2);
        }
        break;
    default: break;   // 3, 4, 5: it waits for a word to be finished
    }
    // The giant is kept within 3 units of its start at x 35 and z -1839.
    a->pos[0] = a->pos[0] < 32.0f ? 32.0f : a->pos[0] > 38.0f ? 38.0f : a->pos[0];
    a->pos[2] = a->pos[2] < -1842.0f ? -1842.0f : a->pos[2] > -1836.0f ? -1836.0f : a->pos[2];
    // At 0 hit points the gauge is left to fell, which empties it at the start of the next frame.
    if (a->hp != 0) giant_set_gauge(a);
    giant_draw(a);
    giant_count_frame(a);
    a->flags &= ~actor_hit_this_frame;
    actor_update_view_position(6.0f);
}

void giant_sequence_start_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    switch (b.sub_state) {
    case 0: {
        // The place where the giant was put becomes the centre of the limits that combat applies.
        b.home[0] = a->pos[0];
        b.home[1] = a->pos[2];
        const u8 setting = g_user_data[level_setting_offset];
        b.level_setting = setting > 3 ? 3 : s32(setting);   // a saved value beyond the table reads as its last row
        b.sub_state = 1;
        [[fallthrough]];
    }
    case 1:
        if (!g_event_flags[goal_flag_intro_done]) {
            giant_draw(a);
            return;
        }
        motion_set(a->model, giant_motion(b, giant_role_roar));
        g_typing_level = 0;
        word_set_value_range(1500, 600);
        // The source is set before the word task is attached, and this variant hands over its
        // shared sequence block with it.
        word_source_set(18, 1);
        attach_word(a, word_class_sequence, &g_giant_sequence_block);
        b.sub_state = 2;
        [[fallthrough]];
    default:
        if (a->model.motion_frame >= motion_frame_count(a->model.motion_id) - 1) {
            motion_play(a->model, giant_motion(b, giant_role_walk), start_of_walk(b), 15);
            a->state = giant_state_combat;
            a->step = giant_phase_fighting;
            b.sub_state = 0;
        }
        break;
    }
    giant_draw(a);
    giant_count_frame(a);
    actor_update_view_position(6.0f);
}

void giant_sequence_combat_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    if (g_event_flags[goal_flag_ended]) {
        giant_draw(a);
        return;
    }
    const f32 d = giant_distance(a);
    giant_hit_react(a);
    if (fell(a)) return;
    // Recorded after the hit reaction, which may already have set step 6. In that case the value
    // from the frame before remains, and this is the step the stagger returns to.
    if (b.sub_state >= 1 && b.sub_state <= 5) b.return_sub = b.sub_state;

    const giant_attack_record& rec = giant_attack(b);
    switch (b.sub_state) {
    case 0:
        b.attack_choice = random_bit();
        motion_play(a->model, giant_motion(b, giant_role_walk), 0, 5);
        target_word_timer_set(2);
        b.sub_state = 1;
        [[fallthrough]];
    case 1: {
        // Set on every walking frame, so the level that count_shot derives in step 6 lasts only
        // until the walk resumes. Setting 1 gives level 7, and settings 2 and 3 both give 15.
        g_typing_level = s16(giant_sequence_levels[b.level_setting & 3]);
        giant_walk_step(a, giant_walk_speed(stage_level_current()), true);
        giant_footfalls(a, true);
        // Read again because step 0 may have changed the choice after rec was taken.
        const giant_attack_record& r = giant_attack(b);
        // Being in reach is not enough: the word's time must have run out too, so the giant can
        // stand within range while the players are still typing.
        if (d <= r.range && !(a->flags & actor_hit_reaction) && target_word_timer_expired()) {
            motion_play(a->model, r.motion, 0, 5);
            if (g_screen_shake == 0) g_screen_shake = 24;
            sound_play_cue(0x218A9);
            a->flags |= actor_attacking;
            b.sub_state = 2;
        }
        break;
    }
    case 2:
        if (!(a->flags & actor_hit_reaction)) {
            if (a->model.motion_frame == rec.cue_frame) sound_play_cue(0x18A9);
            if (a->model.motion_frame == rec.hit_frame) {
                // The word is switched off and released before the players are struck, so one
                // still being typed ends with the blow. It comes back on in step 4 or step 1.
                a->word_class = (a->word_class & ~word_class_always_active) | word_class_word_off;
                target_release_word(a);
                strike_players(rec);
            }
        }
        giant_swing_end_step(a, b, d);
        break;
    case 3:
    case 4: giant_swing_end_step(a, b, d); break;
    case 5:
        // The next approach waits until the sequence's countdown has run down and a player is
        // active.
        if (g_giant_sequence_block.countdown > 0 || g_active_player == -1) break;
        b.attack_choice = random_bit();
        motion_play(a->model, giant_motion(b, giant_role_walk), start_of_walk(b), 15);
        a->flags &= ~actor_hit_reaction;
        b.sub_state = 1;
        break;
    case 6:
        count_shot();
        // Each finished word costs 15 hit points and never goes below 0: 40 becomes 25, then 10,
        // then 0. The fall itself starts at the next frame's check.
        a->hp = s16(a->hp > 15 ? a->hp - 15 : 0);
        motion_play(a->model, giant_motion_pairs[giant_role_stagger][g_frame_count % 2], 0, 3);
        b.sub_state = 7;
        break;
    case 7: {
        giant_footfalls(a, false);
        giant_stagger_cues(a);
        const s32 second = giant_motion(b, giant_role_stagger_end);
        // The second half is tested first. When it ends, the timer is set again and
        // giant_stagger_step selects the next step from return_sub.
        if (on_last_frame(a, second)) {
            target_word_timer_set(2);
            giant_stagger_step(a, b);
        } else if (on_last_frame(a, giant_motion_pairs[giant_role_stagger][0]) ||
                   on_last_frame(a, giant_motion_pairs[giant_role_stagger][1])) {
            // Both stagger motions are tested above because step 6 may have started either; the
            // second half is always the one for the current phase.
            motion_play(a->model, second, 0, 5);
        }
        break;
    }
    default: b.sub_state = 1; break;
    }

    if (b.sub_state == 0) {
        a->flags |= actor_no_part_damage;
        word_off(a);
    } else if (b.sub_state == 1 || b.sub_state == 4) {
        a->flags &= ~actor_no_part_damage;
        word_on(a);
    }
    // The giant stays within 3 units of its start in x, but in z only the lower side is limited. A
    // start at x 100 allows 97 to 103.
    a->pos[0] = a->pos[0] < b.home[0] - 3.0f ? b.home[0] - 3.0f : a->pos[0] > b.home[0] + 3.0f ? b.home[0] + 3.0f : a->pos[0];
    if (a->pos[2] < b.home[1] - 3.0f) a->pos[2] = b.home[1] - 3.0f;
    if (a->hp != 0) giant_set_gauge(a);
    giant_draw(a);
    giant_count_frame(a);
    a->flags &= ~actor_hit_this_frame;
    actor_update_view_position(6.0f);
}
