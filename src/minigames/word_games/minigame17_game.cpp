/*
 * Runs a word shooting game for one or two players as a state machine. Words fall until a player's
 * score reaches the stage's threshold, the field empties, groups of carriers fly a formation, the
 * result is added to the totals, and after the last stage a slow final fall closes the game. The
 * controller task changes the state; falling and bonus targets are tasks of their own that read it
 * from the shared game record and give back their lanes when they go. Create must run before the
 * main step, and at the end the blocks are either released or, if the task heap was dropped,
 * forgotten.
 */
#include "minigame17_game.h"

#include <cstring>

#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "flying_creatures.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "matrix_transforms.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "minigame_services.h"
#include "orb_boss_content.h"
#include "player_records.h"
#include "duel_pictures.h"
#include "rank_layout.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

minigame17_game g_minigame17 = {};

namespace {

minigame17_game& g = g_minigame17;

constexpr u32 cue_stage_music = 0x1000002e, cue_formation_music = 0x1000002f, cue_formation = 0x130a9;
constexpr u32 cue_perfect = 0x2030a9, cue_finish = 0x730a9, cue_finish_late = 0x230a9;
constexpr u32 cue_fall_start = 0x530a9, cue_shot = 0x1930a9, cue_life_lost = 0x330a9, cue_hit = 0x430a9;
constexpr u32 cue_bonus_in = 0x2530a9, cue_bonus_shot = 0x1730a9, cue_bonus_gone = 0x3130a9;
constexpr u32 falling_word_class = 0x34100004u;
constexpr u32 word_class_falling = word_class_always_active;   // 0x200 while the target is in play
constexpr s32 title_frames = 60, stage_result_frames = 360, finish_frames = 300, finish_late_cue = 180;
constexpr s32 final_frames = 10800;
constexpr f32 final_fall_speed = 0.1f, landing_y = -16.0f, sunk_y = -17.0f;
constexpr s32 bonus_points = 500, life_points = 500;
constexpr s32 gone_frames = 90;

actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }
s32 rand15() { return wqRand(0, 32767); }
// wqRand in [lo, hi) / div.
f32 rand_range(s32 lo, s32 hi, f32 div) { return f32(lo + rand15() % (hi - lo)) / div; }

bool running() { return g.controller != nullptr; }
bool on_area() { return g_stage == minigame_stage && g_area == minigame17_area; }

// Mode 1 has both players in the game; in mode 0 just the active one takes part.
bool plays(u32 p) { return g.mode == 1 || g_active_player == s32(p); }
bool alive(u32 p) { return plays(p) && g_players[p].lives > 0; }

// Who is alive; players without lives lose their lock and their typing.
u32 alive_players() {
    u32 n = 0;
    for (u32 p = 0; p < 2; ++p) {
        if (alive(p)) {
            ++n;
            continue;
        }
        // A player who is not taking part but still has lives is merely left out of the count. The
        // count therefore has a side effect: calling it is what stops a player without lives from
        // typing.
        if (g_players[p].lives <= 0) {
            if (target_get_player_lock(p) >= 0) target_set_player_lock(-1, p);
            typing_player_set_enabled(p, 0);
        }
    }
    return n;
}

minigame17_stage_row row() { return minigame17_stage(g.mode, g.stage); }

// ---------------------------------------------------------------------------------------
// Falling and bonus targets: a word panel in view space with no model of its own.

struct falling_work {
    s32 lane;
    // 0 new, 1 and 2 in flight, 3 on the way out, 4 to be taken out of lane and table, 5 waiting
    // to be released.
    s32 state;
    s32 pattern;
    s32 frame;
    s32 timer;
    s32 hits;
    s32 side;          // the bonus target: 0 flies from x 30 to -30, 1 the other way
    f32 vx;
};
// The actor must stay the first member: task, actor and target pointers are cast into one another
// and have to share one address.
struct falling_target {
    actor body;
    falling_work w;
};

falling_target& target_of(task_header* t) { return *reinterpret_cast<falling_target*>(t); }

// The position is already in view space, so it is copied unchanged to the view, previous view and
// aim points. Call it after moving the actor, or these lag behind.
void place(actor& a) {
    std::memcpy(a.view_pos, a.pos, sizeof a.view_pos);
    std::memcpy(a.prev_view_pos, a.pos, sizeof a.prev_view_pos);
    std::memcpy(a.aim_point, a.pos, sizeof a.aim_point);
    std::memcpy(a.ground_pos, g_view_pos, sizeof a.ground_pos);
}

void lane_free(s32 lane) {
    if (lane >= 0 && lane < 16) g.lanes[lane] = {};
}

void leave_table(actor& a) {
    a.word_class &= ~word_class_falling;
    target_slot_remove(&a);
    a.target_index = -1;
}

void take_player_hit(u32 p) {
    // The lives are compared before and after, because a hit that takes no life must bring neither
    // flash nor cue.
    const s16 before = g_players[p].lives;
    player_take_hit(s32(p), 0, rand15() % 11);
    if (g_players[p].lives >= before) return;
    // Starts the flash counter, which the HUD raises on each draw and sets back to -1 once it
    // passes 4.
    if (g.scores) g.scores->flash[p] = 0;
    if (g_players[p].lives <= 0) {
        target_set_player_lock(-1, p);
        sound_play_cue(cue_life_lost);
    } else {
        sound_play_cue(cue_hit);
    }
}

void land(actor& a) {
    const s32 entry = target_actor_entry(&a);
    // Locks and living flags of both players are gathered before any hit is dealt, since a hit on
    // one player may change them. Bit p of the result stands for player p.
    u32 locked[2] = {}, living[2] = {};
    for (u32 p = 0; p < 2; ++p) {
        locked[p] = entry >= 0 && target_get_player_lock(p) == entry ? 1u : 0u;
        living[p] = alive(p) ? 1u : 0u;
    }
    const u32 victims = minigame17_landing_victims(living, locked, a.pos[0]);
    for (u32 p = 0; p < 2; ++p) {
        if (!(victims & (1u << p))) continue;
        // The lock on the landed word goes even when the hit then costs no life.
        if (locked[p]) target_set_player_lock(-1, p);
        take_player_hit(p);
    }
}

// The controller's end states reach every target; true when the target has ended its task.
bool follow_controller(falling_target& f, u32 gone_cue) {
    actor& a = f.body;
    // With no controller the target behaves as if the game had reached its end state, so targets
    // that outlive the game remove themselves.
    const s16 s = running() ? g.state : s16(minigame17_end);
    if (s == minigame17_end) {
        if (gone_cue) sound_play_cue(gone_cue);
        a.word_class |= word_class_word_off;
        target_release_word(&a);
        leave_table(a);
        lane_free(f.w.lane);
        actor_kill(&a);
        return true;
    }
    // Targets in flight can no longer be typed and go on to state 3, from where they leave by the
    // usual steps. Those already leaving are not set back.
    if (s == minigame17_finish && f.w.state < 3) {
        a.word_class |= word_class_not_typeable;
        f.w.state = 3;
    }
    return false;
}

// States 4 and 5: out of the lane and the table, then gone after 90 frames.
bool retire(falling_target& f) {
    actor& a = f.body;
    // Runs once, as the state moves on to 5 at once. The lane and the slot are free from here on,
    // while the actor itself stays for another 90 updates.
    if (f.w.state == 4) {
        lane_free(f.w.lane);
        leave_table(a);
        f.w.state = 5;
        f.w.timer = 0;
        return false;
    }
    if (++f.w.timer < gone_frames) return false;
    a.word_class |= word_class_word_off;
    target_release_word(&a);
    actor_kill(&a);
    return true;
}

void move(falling_target& f) {
    actor& a = f.body;
    ++f.w.frame;
    a.pos[1] -= g.fall_speed;
    switch (f.w.pattern) {
    case 1:
        // Drawn once while the speed is 0 and multiplied by it: the target falls straight.
        if (f.w.vx == 0.0f) f.w.vx *= rand_range(-100, 100, 1000.0f);
        a.pos[0] += f.w.vx;
        break;
    case 2:
        // Draws a new sideways speed every 10 frames, from -1 to 0.99 units a frame.
        if (f.w.frame % 10 == 0) f.w.vx = rand_range(-100, 100, 100.0f);
        a.pos[0] += f.w.vx;
        break;
    // The wave is added to x on each frame, so it acts as a speed and not as an offset from the
    // starting column.
    case 3: a.pos[0] += wqSin(f32(f.w.frame) / 10.0f) * 0.3184713f; break;
    case 4: a.pos[0] += wqCos(f32(f.w.frame) / 10.0f) * 0.3184713f; break;
    default: break;
    }
    // Holds x within the range in which words are spawned, whatever the pattern did.
    if (a.pos[0] < -10.0f) a.pos[0] = -10.0f;
    if (a.pos[0] > 10.0f) a.pos[0] = 10.0f;
}

void falling_update(task_header* task) {
    falling_target& f = target_of(task);
    actor& a = f.body;
    g_current_actor = &a;
    // A true result means the task has been killed, so nothing of the actor may be used
    // afterwards.
    if (follow_controller(f, 0)) return;
    // The hit is read before the flags are cleared, which makes one shot count in a single update.
    const u32 hit = a.flags & actor_hit_this_frame;
    a.flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    switch (f.w.state) {
    case 0:
        f.w.pattern = rand15() % 5;
        f.w.state = 1;
        break;
    case 1:
    case 2:
        target_set_panel_scale(&a, minigame17_panel_scale(a.pos[1]));
        // Passes to state 2 the first time the panel scale is not above 0, so the cue sounds once
        // per target. Both states move alike.
        if (f.w.state == 1 && minigame17_panel_scale(a.pos[1]) <= 0.0f) {
            sound_play_cue(cue_fall_start);
            f.w.state = 2;
        }
        move(f);
        // The hit is tested ahead of the landing: a word shot on the very frame it drops below -16
        // costs nobody a life.
        if (hit) {
            ++f.w.hits;
            sound_play_cue(cue_shot);
            f.w.state = 4;
        } else if (a.pos[1] < landing_y) {
            land(a);
            a.word_class |= word_class_not_typeable;
            f.w.state = 3;
        }
        break;
    case 3:
        // A landed word needs about 5 frames to pass -17. One caught by the finish at the spawn
        // height of 12.5 has 29.5 units to sink, about 148 frames, which fits into the 300 frames
        // of the finish.
        a.pos[1] -= 0.2f;
        if (a.pos[1] < sunk_y) {
            a.word_class &= ~word_class_falling;
            f.w.state = 4;
        }
        break;
    // States 4 and 5 both end up here; when the target has been killed, its position must not be
    // written again.
    default:
        if (retire(f)) return;
        break;
    }
    place(a);
}

void bonus_update(task_header* task) {
    falling_target& f = target_of(task);
    actor& a = f.body;
    g_current_actor = &a;
    if (follow_controller(f, cue_bonus_gone)) return;
    const u32 flags = a.flags;
    a.flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    switch (f.w.state) {
    case 0:
        sound_play_cue(cue_bonus_in);
        f.w.state = 1;
        [[fallthrough]];
    case 1:
        // Half a unit a frame: from 30 the target reaches -30 after 120 updates and counts as gone
        // on the next one.
        a.pos[0] += f.w.side ? 0.5f : -0.5f;
        if (flags & actor_hit_this_frame) {
            // Player 1 is rewarded when the hit carries his flag alone; with both flags or none
            // the reward goes to player 0.
            const u32 p = (flags & actor_hit_player1) && !(flags & actor_hit_player0) ? 1u : 0u;
            sound_play_cue(cue_bonus_shot);
            player_extra_life(p);
            if (g.scores) g.scores->bonus[p] += bonus_points;
            f.w.state = 4;
        } else if (f.w.side ? a.pos[0] > 30.0f : a.pos[0] < -30.0f) {
            const s32 entry = target_actor_entry(&a);
            // Players still typing this word are let go, otherwise their lock would stay on a
            // target that can no longer be typed.
            for (u32 p = 0; p < 2; ++p)
                if (entry >= 0 && target_get_player_lock(p) == entry) target_set_player_lock(-1, p);
            a.word_class |= word_class_not_typeable;
            f.w.state = 3;
        }
        break;
    case 3:
        a.word_class &= ~word_class_falling;
        f.w.state = 4;
        break;
    // Entered once, since retiring turns state 4 into 5. It follows a shot as well as a flight out
    // of view.
    case 4:
        sound_play_cue(cue_bonus_gone);
        [[fallthrough]];
    default:
        if (retire(f)) return;
        break;
    }
    place(a);
}

// A target in lane `lane` at (x, y, z) of the view; null when the table or the heap is full.
actor* spawn_target(s32 lane, const f32 pos[3], u32 extra_class, task_update_fn update) {
    if (!running() || g.state >= minigame17_end) return nullptr;
    if (target_slots_free_count() == 0) return nullptr;   // tried again at the next spawn
    task_header* t = task_create(update, sizeof(falling_target));
    if (!t) return nullptr;
    task_clear_work(t);
    falling_target& f = target_of(t);
    actor& a = f.body;
    a.flags = actor_alive | actor_no_shadow | actor_no_focus;
    a.target_index = -1;
    a.focus_index = 255;
    a.hp = a.hp_initial = 3;
    a.radius = 2.0f;
    std::memcpy(a.pos, pos, sizeof a.pos);
    place(a);
    f.w.lane = lane;
    target_slot_add(&a);
    task_header* child = task_create_child(target_task_run, sizeof(word_target), t);
    if (!child) {
        // It leaves its lane and the table on its first update and ends (the heap traced the failure).
        f.w.state = 4;
        return nullptr;
    }
    task_clear_work(child);
    a.task.owner = actor_tag_word_target;
    a.word_class = falling_word_class | word_class_falling | extra_class;
    // The lane is recorded last, so a target whose word child could not be made never takes one.
    g.lanes[lane] = actor_ref_to(&a);
    return &a;
}

s32 free_lane() {
    // Takes the lowest free lane. A reference whose actor no longer exists counts as free.
    for (s32 k = 0; k < s32(minigame17_lanes); ++k)
        if (!actor_ref_get(g.lanes[k])) return k;
    return -1;
}

void spawn_falling() {
    const s32 k = free_lane();
    if (k < 0) return;
    // x lies in -10..9.9. Each lane is half a unit deeper than the one before, lane 0 at -35 and
    // lane 3 at -36.5, so two lanes never share a depth.
    const f32 pos[3] = { rand_range(-100, 100, 10.0f), 12.5f, -35.0f - 0.5f * f32(k) };
    spawn_target(k, pos, 0, falling_update);
}

void spawn_bonus() {
    if (actor_ref_get(g.lanes[minigame17_bonus_lane])) return;
    const s32 side = rand15() % 101 < 50 ? 1 : 0;
    const f32 pos[3] = { side ? -30.0f : 30.0f, rand_range(-100, 80, 10.0f), -45.0f };
    // The side is set after the spawn and must agree with the starting x: a target starting at -30
    // with side 0 would move to -30.5 and be out on its first step.
    if (actor* a = spawn_target(s32(minigame17_bonus_lane), pos, word_class_minigame17, bonus_update))
        target_of(&a->task).w.side = side;
}

// ---------------------------------------------------------------------------------------
// Formation carriers.

void view_to_world(const f32 view[3], f32 world[3]) {
    // If no matrix can be pushed the view point is handed on unchanged, and nothing is popped.
    if (!matrix_push(nullptr)) {
        std::memcpy(world, view, sizeof(f32) * 3);
        return;
    }
    matrix_set(camera_displayed_world());
    matrix_transform_point(view, world);
    matrix_pop(1);
}

s32 group_size() { return row().group_size; }

void carriers_start() {
    const s32 n = group_size(), count = (g.mode + 1) * n;
    // The references of the previous group are cleared first, so that none of its carriers is
    // steered along the new path.
    for (actor_ref& r : g.carriers) r = {};
    g.carrier_count = 0;
    for (s32 k = 0; k < count && k < s32(minigame17_carriers_max); ++k) {
        // The first n members take player 0's path, the next n player 1's. With n = 4, member 5 is
        // the second one on player 1's path.
        const s32 player = k < n ? 0 : 1;
        f32 view[3], world[3];
        minigame17_path_point(minigame17_path_of(g.mode, g.pattern, player), 0.0f, view);
        view_to_world(view, world);
        actor* m = enemy_type46_member_create(world, k);
        // Stopping at the first failure leaves no gaps, and the carrier count covers just those
        // that were made.
        if (!m) break;
        g.carriers[k] = actor_ref_to(m);
        g.carrier_count = k + 1;
    }
}

void carriers_fly() {
    const s32 n = group_size(), frames = row().path_frames;
    for (s32 k = 0; k < g.carrier_count; ++k) {
        actor* m = actor_ref_get(g.carriers[k]);
        if (!m) continue;
        const s32 player = k < n ? 0 : 1, member = k < n ? k : k - n;
        // Members follow each other 10 frames apart, so t is negative until a member's turn comes.
        // With 120 path frames, member 3 is at 0 on frame 30 and at 0.5 on frame 90.
        const f32 t = f32(g.state_timer - 10 * member) / f32(frames > 0 ? frames : 1);
        if (t > 1.0f) {
            // Past the end of its path the carrier is told to finish and its reference dropped, so
            // it is steered no more.
            enemy_type46_member_finish(m);
            g.carriers[k] = {};
            continue;
        }
        f32 view[3], world[3];
        minigame17_path_point(minigame17_path_of(g.mode, g.pattern, player), t, view);
        view_to_world(view, world);
        enemy_type46_member_follow(m, world, view);
    }
}

// ---------------------------------------------------------------------------------------
// The copied word list and the HUD.

void copy_words() {
    // Takes a private copy of the list and its texts, which stays readable when another word
    // source is chosen later. The source stays switched afterwards, so the caller has to choose
    // the next one.
    word_source_choose(26, -2);
    const s32 n = word_count(2);
    g.words = n > 0 ? static_cast<word_entry*>(task_alloc(u32(sizeof(word_entry) * u32(n)))) : nullptr;
    g.word_len = 0;
    if (!g.words) return;
    for (s32 i = 0; i < n; ++i) {
        const word_entry* w = word_get(2, i);
        if (!w) break;
        word_entry& e = g.words[g.word_len];
        // The entry still points at the source's text here. It is counted after its own copy is in
        // place, so a failed allocation leaves a shorter list with no borrowed text in it.
        e = *w;
        const size_t len = w->text ? std::strlen(w->text) : 0;
        char* text = static_cast<char*>(task_alloc(u32(len + 1)));
        if (!text) break;
        if (len) std::memcpy(text, w->text, len);
        text[len] = 0;
        e.text = text;
        ++g.word_len;
    }
}

void free_words() {
    // The texts are freed before the array that holds their pointers.
    for (s32 i = 0; g.words && i < g.word_len; ++i) task_free_block(const_cast<char*>(g.words[i].text));
    task_free_block(g.words);
    g.words = nullptr;
    g.word_len = 0;
}

void draw_hud() {
    for (u32 p = 0; p < 2; ++p) {
        if (!plays(p)) continue;
        const f32 x = p == 0 ? 21.0f : 500.0f;
        if (g_players[p].lives > 0) minigame_draw_score_digits(5, x, 55.0f, minigame17_shown(minigame17_total(p), 99999));
        // Lives may be below 0 and are then shown as 0.
        minigame_draw_score_digits(2, x, 85.0f, g_players[p].lives < 0 ? 0 : g_players[p].lives);
        if (g.scores && g.scores->flash[p] >= 0 && ++g.scores->flash[p] > 4) g.scores->flash[p] = -1;
    }
    if (g.mode == 0) {
        // In single play the first row of rank record 8 is shown beside the score, with the bits
        // outside the value masked off.
        const auto* r = reinterpret_cast<const rank_record*>(g_user_data + rank_minigames_offset + 8 * sizeof(rank_record));
        minigame_draw_score_digits(5, 260.0f, 55.0f, minigame17_shown(s32(u32(r->rows[0].value) & rank_value_mask), 99999));
    }
}

void stage_result_close() {
    const minigame17_stage_row r = row();
    for (u32 p = 0; p < 2 && g.scores; ++p) {
        // Hits possible in the stage: two players with groups of 5 and 4 groups make 2 * 5 * 4 =
        // 40. The row was read before the stage number goes up, so it is that of the stage just
        // played.
        const s32 possible = (g.mode + 1) * r.group_size * r.groups;
        g.scores->stage_totals[p] += g.scores->formation[p] + minigame17_stage_bonus(g.stage, g.scores->hits[p], possible);
    }
    ++g.stage;
    g.state = g.stage >= minigame17_stages ? minigame17_final_start : minigame17_stage_start;
}

// A row of the game's heading sheet, centred across the top of the screen on sprite layer 15.
void heading_draw(u32 row) {
    render_set_sprite_layer(15);
    sprite_draw_sheet_row(minigame17_picture_sheet, row, minigame17_sheet_rows, 192, 64, 0.3f, 1.0f, 5);
    render_set_sprite_layer(0);
}

void stage_result_draw() {
    heading_draw(minigame17_row_stage_clear);
    const minigame17_stage_row r = row();
    const s32 possible = (g.mode + 1) * r.group_size * r.groups;
    minigame_draw_score_digits(2, 300.0f, 120.0f, g.stage + 1);
    for (u32 p = 0; p <= u32(g.mode) && g.scores; ++p) {
        const f32 x = 200.0f + 200.0f * f32(p);
        const s32 bonus = minigame17_stage_bonus(g.stage, g.scores->hits[p], possible);
        // The lines appear one by one at 60 frame steps; bonus and sum come at 240 and stay until
        // the result closes at 360. The bonus is worked out from the same values as on closing, so
        // the figure shown is the figure added.
        if (g.state_timer >= 60) minigame_draw_score_digits(3, x, 160.0f, g.scores->hits[p] % 1000);
        if (g.state_timer >= 120) minigame_draw_score_digits(3, x, 190.0f, possible % 1000);
        if (g.state_timer >= 180) minigame_draw_score_digits(4, x, 220.0f, g.scores->formation[p] % 10000);
        if (g.state_timer >= 240) {
            minigame_draw_score_digits(5, x, 250.0f, bonus);
            minigame_draw_score_digits(5, x, 280.0f, minigame17_shown(g.scores->formation[p] + bonus, 99999));
        }
    }
}

void end(actor* c, task_header* task) {
    g.replace_cues = 0;
    g_max_lives = 5;
    if (target_of_actor(c)) {
        c->word_class |= word_class_word_off;
        target_release_word(c);
        target_slot_remove(c);
        c->target_index = -1;
    }
    res_request_sound_archive_close(19);
    res_request_picture_group_unload(minigame17_picture_group);
    free_words();
    minigame_round_end(c);
    // Handing the task to another step function also tells the main step that this game is over.
    task->update = minigame_runner_end_step;
}

bool any_target() { return minigame_targets_count() != 0; }

void step(actor* c, task_header* task) {
    const minigame17_stage_row r = row();
    switch (g.state) {
    case minigame17_start:
        g.replace_cues = 1;
        g_max_lives = minigame17_lives;
        // The frame counter is zeroed here and then runs on through all stages, whereas the state
        // timer restarts with each change of state.
        g.frame = g.state_timer = g.phase_timer = 0;
        g.stage = 0;
        g.state = minigame17_stage_start;
        break;
    case minigame17_stage_start:
        sound_play_cue(cue_stage_music);
        word_source_choose(32, -2);
        g.fall_speed = r.fall_speed;
        g.phase_timer = 0;
        g.state = minigame17_falling;
        break;
    case minigame17_falling: {
        if (!alive_players()) {
            g.state = minigame17_finish;
            break;
        }
        // Tries for a word every 60 frames while the stage's limit is not reached. As the counter
        // is not tied to the stage, the first word can take up to 59 frames to come.
        if (g.frame % 60 == 0 && s32(minigame_targets_count()) < r.most_targets) spawn_falling();
        // Every 600 frames, 10 of the 101 possible draws (91 to 100) bring a bonus target.
        if (g.frame % 600 == 0 && !actor_ref_get(g.lanes[minigame17_bonus_lane]) && rand15() % 101 > 90) spawn_bonus();
        for (u32 p = 0; p < 2; ++p)
            if (alive(p) && minigame17_record_score(p) >= minigame17_threshold(g.stage)) g.state = minigame17_clearing;
        break;
    }
    // Nothing new is spawned in this state; the formation waits until the last target has left the
    // table.
    case minigame17_clearing:
        if (!alive_players()) g.state = minigame17_finish;
        else if (!any_target()) {
            g.state = minigame17_formation_title;
            sound_play_cue(cue_formation_music);
            sound_play_cue(cue_formation);
        }
        break;
    case minigame17_formation_title:
        heading_draw(minigame17_row_formation);
        minigame_draw_score_digits(2, 300.0f, 200.0f, g.stage + 1);
        if (g.state_timer < title_frames) break;
        // Reached once, on the frame the title ends, so the counts start at 0 for the stage and
        // then add up over its groups.
        if (g.scores) {
            g.scores->formation[0] = g.scores->formation[1] = 0;
            g.scores->hits[0] = g.scores->hits[1] = 0;
        }
        g.group = 0;
        word_source_choose(minigame17_formation_category(g.mode, r.group_size), -2);
        g.state = minigame17_group_start;
        break;
    case minigame17_group_start: {
        const s32 n = r.group_size, words = word_count(2);
        if (g.mode == 0) {
            g.pattern = rand15() % 42;
            // The start is a multiple of the group size, so groups never overlap: 23 words with n
            // = 5 give starts 0, 5, 10 or 15. Too few words for one group give 0. The group size
            // must not be 0, as it divides here.
            const s32 groups = words / n;
            g.group_start[0] = groups > 0 ? (rand15() % groups) * n : 0;
        } else {
            g.pattern = rand15() % 21;
            const s32 groups = words / (2 * n);
            // Two players take a double block: 23 words with n = 5 give 0 or 10 for player 0, and
            // player 1 begins 5 further on.
            g.group_start[0] = groups > 0 ? (rand15() % groups) * 2 * n : 0;
            g.group_start[1] = g.group_start[0] + n;
        }
        // The pattern has to be drawn by now, because the carriers are placed at the start of its
        // path.
        carriers_start();
        g.phase_timer = 0;
        g.perfect_cued = 0;
        g.state = minigame17_flight;
        break;
    }
    case minigame17_flight: {
        carriers_fly();
        const s32 need = (g.mode + 1) * r.group_size * r.groups;
        // Checked in the last group alone, as the count needed covers all groups of the stage. The
        // flag keeps the cue from sounding again on the following frames.
        if (g.group + 1 == r.groups && !g.perfect_cued && g.scores)
            for (u32 p = 0; p < 2; ++p)
                if (g.scores->hits[p] >= need && !g.perfect_cued) {
                    sound_play_cue(cue_perfect);
                    g.perfect_cued = 1;
                }
        // The first frame of the flight never ends the group, even if no target is counted on it.
        if (g.state_timer > 0 && !any_target()) g.state = minigame17_group_done;
        break;
    }
    case minigame17_group_done:
        ++g.group;
        g.state = g.group >= r.groups ? minigame17_stage_result : minigame17_group_start;
        break;
    case minigame17_stage_result:
        stage_result_draw();
        if (g.state_timer >= stage_result_frames) stage_result_close();
        break;
    case minigame17_final_start:
        word_source_choose(0, 5000);
        g.fall_speed = final_fall_speed;
        spawn_falling();
        g.phase_timer = 0;
        g.state = minigame17_final;
        break;
    case minigame17_final:
        if (!alive_players()) {
            g.state = minigame17_finish;
            break;
        }
        if (g.phase_timer <= final_frames) {
            // One word every 360 frames, or 240 with two players, for 10800 frames: about 30 words
            // in single play. After that the field only has to empty.
            if (g.frame % (g.mode ? 240 : 360) == 0) spawn_falling();
        } else if (!any_target()) {
            g.state = minigame17_final_done;
        }
        break;
    case minigame17_final_done:
        // Three lives left are worth 3 * 500 = 1500; a player without lives gets 0.
        for (u32 p = 0; p < 2; ++p) g.life_bonus[p] = g_players[p].lives > 0 ? g_players[p].lives * life_points : 0;
        g.state = minigame17_finish;
        break;
    case minigame17_finish:
        // Both ways of ending meet here: survivors get the cues and the finish heading, otherwise
        // the game over heading is drawn in silence.
        if (alive_players()) {
            if (g.state_timer == 0) sound_play_cue(cue_finish);
            if (g.state_timer == finish_late_cue) sound_play_cue(cue_finish_late);
        }
        heading_draw(alive_players() ? minigame17_row_finish : minigame17_row_game_over);
        minigame_draw_score_digits(2, 300.0f, 200.0f, g.stage + 1);
        if (g.state_timer >= finish_frames) g.state = minigame17_end;
        break;
    default:
        end(c, task);
        return;
    }
}

} // namespace

const u32 minigame17_grade_thresholds[5] = { 50000, 20000, 7000, 3000, 1000 };

s32 minigame17_record_score(u32 p) {
    if (p > 1) return 0;
    s32 sum = 0;
    // Adds up the points of all kinds in the player's record. Stage totals and bonus points are
    // kept apart in the score block, so they do not count towards the stage threshold.
    for (u32 k = 0; k < score_kind_count; ++k) sum += g_players[p].points[k];
    return sum;
}

s32 minigame17_total(u32 p) {
    if (p > 1) return 0;
    // Without a score block, totals and bonus count as 0 and the record score alone goes in.
    const s32 totals = g.scores ? g.scores->stage_totals[p] : 0, bonus = g.scores ? g.scores->bonus[p] : 0;
    return minigame17_game_total(minigame17_record_score(p), totals, bonus);
}

void minigame17_create(task_header* task) {
    actor* a = as_actor(task);
    a->spawn_param = 1;
    minigame_hub_create(task);
    // What an earlier game left (a play cut short by leaving the stage) went with the stage's
    // task heap: its blocks are not touched again.
    g = minigame17_game{};
    // Must follow the reset of the game record, which would clear it.
    g.controller = a;
    // Has to come before the next choice of words, as the copy switches the source itself.
    copy_words();
    word_source_choose(32, -2);
    g.scores = static_cast<minigame17_scores*>(task_alloc(sizeof(minigame17_scores)));
    if (g.scores) {
        *g.scores = minigame17_scores{};
        // -1 means no flash is running; 0 would start one on the first HUD draw.
        g.scores->flash[0] = g.scores->flash[1] = -1;
    } else {
        wqTrace("mini game 17: no task memory for the score block; scores are not kept\n");
    }
    g_players[0].lives = g_players[1].lives = minigame17_lives;
    g.replace_cues = 1;
    // Two players in play give mode 1, anything else mode 0. It is fixed here for the whole game.
    g.mode = g_players[0].state == player_state_playing && g_players[1].state == player_state_playing ? 1 : 0;
    g_minigame_controller.selection = g.mode;
    // The HUD's digits: the hub unloaded its pictures when the game was chosen.
    res_request_picture_group(minigame_picture_group);
    res_request_picture_group(minigame17_picture_group);
    res_request_model_group(orb_boss_group);   // the flyers of the formations
    res_wait_all();
    g.state = minigame17_start;
    g.last_state = minigame17_start;
    task->update = minigame_runner_countdown_step;
}

void minigame17_main_step(task_header* task) {
    actor* c = as_actor(task);
    g_current_actor = c;
    g.controller = c;
    step(c, task);
    // The step has ended the game and passed the task on, so neither the timers nor the HUD are
    // touched again.
    if (task->update != minigame17_main_step) return;
    ++g.frame;
    ++g.phase_timer;
    ++g.state_timer;
    // Compared after the timers were raised, so the first step in a new state sees a state timer
    // of 0. The finish cue and the carriers' delays count from that.
    if (g.state != g.last_state) {
        g.state_timer = 0;
        g.last_state = g.state;
    }
    draw_hud();
}

void minigame17_release() {
    free_words();
    task_free_block(g.scores);
    g.scores = nullptr;
    // Clearing the controller is what makes the targets and the hooks below treat the game as not
    // running.
    g.controller = nullptr;
    g.replace_cues = 0;
}

void minigame17_forget_blocks() {
    // Clears the same fields as the release but frees nothing, for the case that the blocks went
    // with their heap.
    g.words = nullptr;
    g.word_len = 0;
    g.scores = nullptr;
    g.controller = nullptr;
    g.replace_cues = 0;
}

// The hooks the typing, word and sound code call.
u32 minigame17_takes_score() { return on_area() && running() && g.state == minigame17_flight ? 1 : 0; }
u32 minigame17_uses_bonus_table() {
    // The range test relies on the order of the state values from stage start through falling to
    // clearing.
    return on_area() && running() && g.state >= minigame17_stage_start && g.state <= minigame17_clearing ? 1 : 0;
}
u32 minigame17_replaces_cues() { return on_area() && g.replace_cues ? 1 : 0; }
s32 minigame17_word_count() { return g.words ? g.word_len : 0; }
const word_entry* minigame17_word_record(s32 i) { return g.words && i >= 0 && i < g.word_len ? &g.words[i] : nullptr; }

s32 minigame17_word_index(s32 slot) {
    const s32 n = group_size();
    // The carrier that holds the slot gives its member index; the halved slot when none does.
    s32 k = slot / 2;
    for (s32 i = 0; i < g.carrier_count; ++i) {
        const actor* m = actor_ref_get(g.carriers[i]);
        if (m && m->target_index == slot) {
            k = i;
            break;
        }
    }
    // A slot of 7 held by carrier 2 passes on 4; with no carrier holding it, 7 / 2 = 3 passes on
    // 6. The two group starts then tell the players' words apart.
    return minigame17_carrier_entry(2 * k, n, g.group_start[0], g.group_start[1]);
}

// Gives the formation points of the current stage, which the title clears and the result adds to
// the totals. It is 0 when no game runs or the score block is missing, and writes are then
// dropped.
s32 minigame17_score_get(u32 p) { return running() && g.scores && p < 2 ? g.scores->formation[p] : 0; }
void minigame17_score_set(u32 p, s32 value) {
    if (running() && g.scores && p < 2) g.scores->formation[p] = value;
}
void minigame17_hit_count_add(u32 p) {
    if (running() && g.scores && p < 2) ++g.scores->hits[p];
}
