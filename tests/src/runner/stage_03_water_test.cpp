// Stage 3's flooded crossing played headless over the pack the build wrote: the water's list
// and its two sources, the plank row floating on the moving surface with zombies wading out
// onto it and a rat on the bank; the zombies typed down, the row breaks from its far end one
// plank every ten frames, the nearest plank stays, and the stage goes on to its last fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_03_water.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "ambient_critter.h"
#include "floating_planks.h"
#include "juggle_ball.h"
#include "model_tree_table.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "scripted_props.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "task_tree.h"
#include "thrown_object.h"
#include "player_records.h"
#include "typing_records.h"
#include "wave_list.h"
#include "actor_ref.h"
#include "hud_layout.h"
#include "panel_layout.h"
#include "word_typing.h"
#include "framework_services.h"
#include "minigame_pictures.h"

namespace {

using game_runner::Runner;
using game_runner::type_next_word;
using wqcontent::stage03water::kBreakFlag;
using wqcontent::stage03water::kBreakStep;
using wqcontent::stage03water::kPlankCount;
using wqcontent::stage03water::kWaterArea;
using wqcontent::stage03water::kWaterBase;

constexpr u32 kStage = 3;

std::map<s32, actor*> planks() {
    std::map<s32, actor*> out;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == float_plank_run) out[float_plank_block_of(t)->index] = reinterpret_cast<actor*>(t);
    return out;
}
u32 critters() {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) n += t->update == ambient_critter_run;
    return n;
}

TEST(Stage3Water, ThePlanksFloatTheZombiesAreTypedDownAndTheRowBreaksInAChain) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage, s32(kWaterArea)));
    ASSERT_TRUE(r.run_until([] { return planks().size() == u32(kPlankCount); }, 900)) << "the row never floated";
    ASSERT_NE(g_wave_list, nullptr);
    EXPECT_EQ(g_wave_list->started, 2) << "the wave and the ripple";
    EXPECT_EQ(critters(), 1u);
    EXPECT_EQ(model_slot_loaded(water_plank_model), 1u);
    EXPECT_EQ(model_slot_loaded(u32(ambient_critter_first_frame)), 1u);

    // Afloat: each plank rides the surface 2.5 above it, and the surface moves.
    f32 lowest = 1e9f, highest = -1e9f;
    for (u32 n = 0; n < 60; ++n) {
        r.run(1);
        for (const auto& [k, a] : planks()) {
            const f32 y = a->pos[1];
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            EXPECT_NEAR(y, kWaterBase + float_plank_lift, 2.0f) << k;
        }
    }
    EXPECT_GT(highest - lowest, 0.2f) << "the planks bob on the waves";

    const u32 cap = r.frame() + 6000;
    while (g_area == kWaterArea && !g_event_flags[kBreakFlag] && r.frame() < cap) type_next_word(r);
    ASSERT_EQ(g_event_flags[kBreakFlag], 1) << "the zombies were never typed down";
    std::map<s32, u32> broke;
    const u32 raised = r.frame();
    r.run_until([&] {
        const auto now = planks();
        for (s32 k = 0; k < kPlankCount; ++k)
            if (!now.count(k) && !broke.count(k)) broke[k] = r.frame() - raised;
        return g_area != kWaterArea;
    }, 1500);   // the break chain, then the ball's time over the water
    ASSERT_EQ(broke.size(), u32(kPlankCount - 1)) << "all but the steady plank broke";
    // The far plank breaks in the frame the flag goes up (which the watch may see only after
    // it), then one every step toward the eye.
    EXPECT_LT(broke[kPlankCount - 1], broke[kPlankCount - 2]);
    for (s32 k = 1; k + 2 < kPlankCount; ++k) EXPECT_EQ(broke[k] - broke[k + 1], u32(kBreakStep)) << k;
    EXPECT_EQ(g_area, kWaterArea + 1) << "on to the last fight";
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

// The second wave's throws (the crate and the small box): each one seen in flight, then what
// became of it.
struct crate_seen {
    u32 kind = 0;
    bool flew = false;
    bool broke_in_flight = false;
    bool stuck = false;
    bool struck = false;     // the player took a hit in the frame it stuck
    bool shielded = false;   // or was still shielded by the last hit
    f32 stuck_height = 0.0f; // how far above or below the view axis it stuck
    u32 break_frames = 0;    // frames its halves were seen flying apart
};

// The throws' models, whole, worn and in their break's pieces, that were drawn while the bank
// did not hold them.
constexpr u32 kThrownKinds[2] = { wqcontent::stage03throwers::kBoxKind, wqcontent::stage03throwers::kCrateKind };
std::set<u32> g_unloaded_draws;
std::map<u32, u32> g_piece_draws;   // by kind: draws of the pieces its break flies apart into
bool break_piece(u32 kind, u32 model) {
    const s32 tree = thrown_kinds[kind].tree;
    for (s32 c = 1; c < model_tree_shapes[tree].node_count; ++c)
        if (model_tree_channel_model(tree, c) == model) return true;
    return false;
}
bool thrown_model(u32 kind, u32 model) {
    for (s16 m : thrown_kinds[kind].models)
        if (m > 0 && u32(m) == model) return true;
    return break_piece(kind, model);
}
void watch_unloaded(const char*, u32 model, f32) {
    for (u32 kind : kThrownKinds) {
        if (break_piece(kind, model)) ++g_piece_draws[kind];
        if (thrown_model(kind, model) && !model_slot_loaded(model)) g_unloaded_draws.insert(model);
    }
}

bool in_flight(task_update_fn u) { return u == thrown_flight_aimed_run || u == thrown_flight_bounce_run; }
bool is_thrown(task_update_fn u) {
    return u == thrown_hold_two_hands || u == thrown_hold_one_hand || in_flight(u) || u == thrown_flight_head_run ||
           u == thrown_tumble_run || u == thrown_stuck_run || u == thrown_break_run || u == thrown_deflect_run;
}
void each_thrown(task_header* t, const std::function<void(thrown_object*)>& f) {
    for (task_header* c = t->first_pre; c; c = c->next) {
        if (c->alive && is_thrown(c->update)) f(thrown_of(c));
        each_thrown(c, f);
    }
    for (task_header* c = t->first_child; c; c = c->next) each_thrown(c, f);
}

// Words a player leaves alone: a throw still in the hands (typing it there wears it down before
// the throw), and the holder while it holds (downed, it would drop what it holds). A player
// types the kinds it was told to while they fly, first, and lets the others come.
std::set<u32> g_type_kinds;
bool g_crate_flying = false;   // one of the kinds typed is in flight
bool skip_for_throwers(const actor* a) {
    const task_update_fn u = a->task.update;
    if (u == thrown_hold_two_hands || u == thrown_hold_one_hand) return true;
    if (u == thrown_break_run) return true;   // typed already: its pieces fly apart
    if (is_thrown(u)) return !g_type_kinds.count(reinterpret_cast<const thrown_object*>(a)->kind);
    if (g_crate_flying) return true;
    return a->state == wqcontent::stage03throwers::kHoldState && actor_ref_get(a->held_prop) != nullptr;
}

// The view while a throw flies or sticks: it may follow the throw, but stays upright, does not
// tip up into the sky or down past the street, and keeps facing the play it started on.
struct view_bounds {
    f32 ahead = 0.0f;   // the look's heading when the area starts, radians
    f32 highest = -10.0f, lowest = 10.0f, widest = 0.0f, roll = 0.0f;
    u32 frames = 0;
};
constexpr f32 kDegree = 0.017453292f;
f32 look_heading(const f32* w) { return std::atan2(-w[8], -w[10]); }
void measure_view(view_bounds& v) {
    const f32* w = camera_displayed_world();
    const f32 pitch = std::asin(std::clamp(-w[9], -1.0f, 1.0f));   // the look is the camera's -Z
    f32 turn = std::fabs(look_heading(w) - v.ahead);
    if (turn > 3.14159265f) turn = 6.2831853f - turn;
    v.highest = std::max(v.highest, pitch);
    v.lowest = std::min(v.lowest, pitch);
    v.widest = std::max(v.widest, turn);
    v.roll = std::max(v.roll, std::fabs(std::asin(std::clamp(w[1], -1.0f, 1.0f))));
    ++v.frames;
}

std::map<u32, crate_seen> play_throwers(const std::set<u32>& type_kinds) {
    std::map<u32, crate_seen> crates;
    Runner r;
    if (!r.start(31) || !r.boot_to_mode_select() || !r.enter_story_at_stage(kStage, s32(kWaterArea))) {
        ADD_FAILURE() << "never reached the water";
        return crates;
    }
    u32 hits = g_players[0].hits_taken;
    view_bounds view;
    view.ahead = look_heading(camera_displayed_world());
    r.watch("crates", [&crates, &hits, &view] {
        s64 n = 0;
        bool thrown_at_players = false;
        g_crate_flying = false;
        each_thrown(task_get_root(), [&](thrown_object* o) {
            crate_seen& c = crates[o->prop.head.task.serial];
            const task_update_fn u = o->prop.head.task.update;
            c.kind = o->kind;
            ++n;
            thrown_at_players |= in_flight(u) || u == thrown_stuck_run;
            if (in_flight(u)) {
                c.flew = true;
                g_crate_flying |= g_type_kinds.count(o->kind) != 0;
            }
            if (u == thrown_break_run && c.flew) c.broke_in_flight = true;
            if (u == thrown_break_run) ++c.break_frames;
            if (u == thrown_stuck_run && !c.stuck) {
                c.stuck = true;
                c.stuck_height = o->prop.head.pos[1];   // stuck, its place is in view space
                c.struck = g_players[0].hits_taken == hits + 1;
                c.shielded = !c.struck && g_invulnerable_timer[0] != 0;
            }
        });
        hits = g_players[0].hits_taken;
        if (thrown_at_players) measure_view(view);
        return n;
    });
    g_type_kinds = type_kinds;
    g_unloaded_draws.clear();
    g_piece_draws.clear();
    model_bank_set_draw_watch_for_test(watch_unloaded);
    const u32 cap = r.frame() + 9000;
    while (g_area == kWaterArea && !g_event_flags[kBreakFlag] && r.frame() < cap) type_next_word(r, skip_for_throwers);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_GT(view.frames, 30u) << "no throw was seen flying";
    EXPECT_LT(view.highest, 10.0f * kDegree) << "the view tipped up into the sky";
    EXPECT_GT(view.lowest, -45.0f * kDegree) << "the view tipped down past the street";
    EXPECT_LT(view.widest, 30.0f * kDegree) << "the view turned away from the play";
    EXPECT_LT(view.roll, 2.0f * kDegree) << "the view rolled";
    EXPECT_TRUE(g_unloaded_draws.empty()) << "a throw drew a model the area did not load: " << *g_unloaded_draws.begin();
    EXPECT_EQ(g_event_flags[kBreakFlag], 1) << "the waves were never typed down";
    EXPECT_EQ(model_slot_loaded(water_thrown_crate_model), 1u);
    EXPECT_EQ(model_slot_loaded(thrown_box_whole_model), 1u);
    for (const auto& [serial, c] : crates) {
        EXPECT_EQ(c.stuck, c.struck || c.shielded) << "a crate stuck on the screen without a hit";
        // Each bounce re-aims the throw at the view axis: it meets the screen, not the sky.
        if (c.stuck) EXPECT_LT(std::fabs(c.stuck_height), 6.0f) << "kind " << c.kind << " stuck off the screen's middle";
    }
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
    return crates;
}

// The second wave throws a crate and a small box. Typed in flight they break there (the crate
// into its halves, the box into its boards) and never reach the players; left alone, each
// bounces on at the screen and sticks there, striking the player unless the first one's hit
// still shields it; with the crate typed, the box alone strikes. All the while the view may
// follow a throw but never tips into the sky, rolls or turns away after one stuck on it.
TEST(Stage3Water, TheThrowersCratesAreShotInFlightOrStrikeThePlayer) {
    const auto typed = play_throwers({ kThrownKinds[0], kThrownKinds[1] });
    std::set<u32> kinds_broken;
    u32 flew = 0, stuck = 0;
    for (const auto& [serial, c] : typed) {
        flew += c.flew, stuck += c.stuck;
        if (c.broke_in_flight) {
            kinds_broken.insert(c.kind);
            const s16 frames = c.kind == kThrownKinds[0] ? model_tree_box_boards_frames : model_tree_crate_halves_frames;
            EXPECT_GE(c.break_frames, u32(frames) - 4) << "kind " << c.kind << ": its pieces fly the whole motion";
        }
    }
    EXPECT_EQ(flew, 2u) << "both are thrown";
    EXPECT_EQ(kinds_broken, (std::set<u32>{ kThrownKinds[0], kThrownKinds[1] })) << "both typed in flight";
    for (u32 kind : kThrownKinds) EXPECT_GT(g_piece_draws[kind], 2u * 30u) << "kind " << kind << ": its pieces are drawn as they fly apart";
    EXPECT_EQ(stuck, 0u);

    const auto left = play_throwers({});
    u32 struck = 0, broke = 0;
    flew = stuck = 0;
    for (const auto& [serial, c] : left) flew += c.flew, broke += c.broke_in_flight, stuck += c.stuck, struck += c.struck;
    EXPECT_EQ(flew, 2u);
    EXPECT_EQ(broke, 0u);
    EXPECT_EQ(stuck, 2u) << "both reach the screen";
    EXPECT_GE(struck, 1u) << "the first strikes the player (the second may find the player shielded by the first)";

    const auto box_left = play_throwers({ wqcontent::stage03throwers::kCrateKind });
    for (const auto& [serial, c] : box_left) {
        if (c.kind == wqcontent::stage03throwers::kCrateKind) {
            EXPECT_TRUE(c.broke_in_flight) << "the crate is typed";
        } else {
            EXPECT_TRUE(c.flew);
            EXPECT_TRUE(c.struck) << "the box strikes the player";
        }
    }
    EXPECT_EQ(box_left.size(), 2u);
}

// The second wave's throwers, watched through their throws with nothing typed at them: each one
// stands wholly inside the view in the frame its hands let go, and the panel of its word, laid
// out while it holds and throws, meets none of the HUD's elements (the lives under the left
// thrower, the credit panel under the right one).
struct thrower_seen {
    bool threw = false;
    screen_rect body{};   // its body on the screen in the frame it threw
};
std::vector<std::string> g_panel_faults;
u32 g_thrower_panels = 0;

bool holding(const actor* a) {
    return a && a->state == wqcontent::stage03throwers::kHoldState && actor_ref_get(a->held_prop) != nullptr;
}
void watch_thrower_panel(const word_target& t, const screen_rect& panel) {
    if (!holding(target_actor(const_cast<word_target*>(&t)))) return;
    ++g_thrower_panels;
    hud_rect_list hud;
    hud_rects_collect(&hud);
    for (u32 i = 0; i < hud.count; ++i) {
        const screen_rect& h = hud.rects[i].rect;
        if (!screen_rects_meet(panel, h) || g_panel_faults.size() >= 8) continue;
        char line[160];
        std::snprintf(line, sizeof line, "frame %u: panel %.0f,%.0f-%.0f,%.0f meets HUD element %u at %.0f,%.0f-%.0f,%.0f",
                      g_frame_count, panel.left, panel.top, panel.right, panel.bottom, hud.rects[i].element, h.left, h.top,
                      h.right, h.bottom);
        g_panel_faults.push_back(line);
    }
}

// The screen box (pixels, y down) of an actor's body: the joints of the bones it drew this frame,
// which lie in view space, projected; a joint behind the eye puts the body outside.
screen_rect body_on_screen(const actor& a) {
    screen_rect box{ 1e9f, 1e9f, -1e9f, -1e9f };
    u32 joints = 0;
    for (const actor_part& p : a.parts) {
        if (p.part_model <= 1) continue;
        const f32* m = p.bone_matrix;
        if (!(m[14] < 0.0f)) return { -1e9f, -1e9f, 1e9f, 1e9f };
        const f32 x = 320.0f + m[12] * g_focal_scale / -m[14], y = 240.0f - m[13] * g_focal_scale / -m[14];
        box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
        ++joints;
    }
    return joints ? box : screen_rect{ -1e9f, -1e9f, 1e9f, 1e9f };
}

TEST(Stage3Water, TheThrowersThrowInsideTheViewWithTheirWordsClearOfTheHud) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage, s32(kWaterArea)));
    g_panel_faults.clear();
    g_thrower_panels = 0;
    panel_layout_set_observer(watch_thrower_panel);
    std::map<u32, thrower_seen> throwers;      // by the thrown object's serial
    std::map<u32, task_update_fn> held;        // the objects still in the hands
    r.watch("throwers", [&] {
        each_thrown(task_get_root(), [&](thrown_object* o) {
            const u32 serial = o->prop.head.task.serial;
            const task_update_fn u = o->prop.head.task.update;
            if (u == thrown_hold_two_hands || u == thrown_hold_one_hand) {
                held[serial] = u;
                return;
            }
            const actor* holder = actor_ref_get(o->holder);
            if (!held.erase(serial) || !in_flight(u) || !holder) return;
            throwers[serial] = { true, body_on_screen(*holder) };
        });
        return s64(throwers.size());
    });
    g_type_kinds = {};
    g_crate_flying = false;
    const u32 cap = r.frame() + 6000;
    while (throwers.size() < 2 && g_area == kWaterArea && r.frame() < cap) type_next_word(r, skip_for_throwers);
    panel_layout_set_observer(nullptr);

    ASSERT_EQ(throwers.size(), 2u) << "both throwers throw";
    for (const auto& [serial, t] : throwers) {
        const screen_rect& b = t.body;
        EXPECT_TRUE(b.left >= 0 && b.right <= 640 && b.top >= 0 && b.bottom <= 480)
            << "a thrower threw from outside the view: its body at " << b.left << "," << b.top << "-" << b.right << "," << b.bottom;
    }
    EXPECT_GT(g_thrower_panels, 20u) << "the throwers' words were never laid out";
    std::string faults;
    for (const std::string& f : g_panel_faults) faults += f + "\n";
    EXPECT_TRUE(g_panel_faults.empty()) << faults;
}

// The juggling ball that drops over the water once the planks are gone.
actor* find_ball() {
    for (actor* a : g_target_table) {
        if (!a || (a->flags & actor_killed)) continue;
        const scripted_prop_block* b = scripted_block_of(*a);
        if (b && b->behaviour == juggle_ball_run) return a;
    }
    return nullptr;
}
actor* g_ball = nullptr;
bool not_the_ball(const actor* a) { return a != g_ball; }

// The water's zombies and throwers typed down, the planks broken: the ball has dropped.
void reach_the_ball(Runner& r) {
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage, s32(kWaterArea)));
    const u32 cap = r.frame() + 9000;
    while (g_area == kWaterArea && !g_event_flags[kBreakFlag] && r.frame() < cap) type_next_word(r);
    ASSERT_EQ(g_event_flags[kBreakFlag], 1) << "the waves were never typed down";
    ASSERT_TRUE(r.run_until([] { return (g_ball = find_ball()) != nullptr; }, 300)) << "no ball over the water";
}

// Each word typed on the ball throws it up again and counts a hit; left alone it falls into
// the water before the area's time is up, leaves its hits as the defeat count, and the stage
// goes on. (Two words: each throws it higher and faster, and three typed at the ball's start
// keep it up past the area's time, which ends it in the air.)
TEST(Stage3Water, TheBallOverTheWaterIsKeptUpByItsWordsAndFallsWhenLeft) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(reach_the_ball(r));
    EXPECT_EQ(model_slot_loaded(water_juggle_ball_model), 1u);
    for (s32 hit = 1; hit <= 2; ++hit) {
        for (u32 tries = 0; tries < 200 && g_juggle_hits < hit && find_ball() == g_ball; ++tries)
            type_next_word(r, not_the_ball);
        ASSERT_EQ(find_ball(), g_ball) << "the ball fell before hit " << hit;
        EXPECT_EQ(g_juggle_hits, hit);
        EXPECT_GT(g_ball->vel[1], 0.0f) << "thrown up again by hit " << hit;
    }
    ASSERT_TRUE(r.run_until([] { return find_ball() == nullptr; }, 3000)) << "the ball never came down";
    EXPECT_EQ(g_defeat_count, 2u) << "it landed with its hits";
    EXPECT_TRUE(r.run_until([] { return g_area != kWaterArea; }, 900)) << "the stage never went on";
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

// The ball's clock, read back from the pictures a frame draws: the time in frames it shows
// (minutes, seconds and hundredths, each two digits 24 apart from its place), whether the
// "left" label came with it, and the lowest and highest line it was drawn on.
struct clock_seen {
    std::map<f64, u32> digits;   // by x: the digit drawn there
    bool label = false;
    f64 top = 1e9, bottom = -1e9;
    u32 pictures = 0;
};
clock_seen g_clock;
standin_call_hook g_clock_forward = nullptr;
void watch_clock(const char* name, const f64* args, u32 count) {
    if (g_clock_forward) g_clock_forward(name, args, count);
    if (std::string(name) != "sprite_draw_params" || count < 3) return;
    const u32 picture = u32(args[0]);
    const bool digit = picture >= minigame_picture_time_digit0 && picture < minigame_picture_time_digit0 + 10;
    if (picture == minigame_picture_count_left) g_clock.label = true;
    if (!digit && picture != minigame_picture_time_colon && picture != minigame_picture_time_point) return;
    ++g_clock.pictures;
    g_clock.top = std::min(g_clock.top, args[2]), g_clock.bottom = std::max(g_clock.bottom, args[2]);
    if (digit) g_clock.digits[args[1]] = picture - minigame_picture_time_digit0;
}
// Seconds and hundredths as frames (a blank leading digit counts 0); -1 when none was drawn.
s32 clock_frames(const clock_seen& c, f64 left) {
    if (c.digits.empty()) return -1;
    auto digit = [&](f64 x) { const auto d = c.digits.find(x); return d == c.digits.end() ? 0 : s32(d->second); };
    const s32 seconds = digit(left + 72) * 10 + digit(left + 96), hundredths = digit(left + 144) * 10 + digit(left + 168);
    return (digit(left) * 10 + digit(left + 24)) * 3600 + seconds * 60 + hundredths * 60 / 100;
}

// Kept up by a player who never stops typing its words, the ball still goes with its area: it
// has left the target table before the next fight starts, and no word of it is typed there.
// While it flies, its clock counts its time aloft up at the top of the screen, with no "left"
// label, clear of every HUD element.
TEST(Stage3Water, TheBallEndsWithItsAreaWhileItsWordsAreTypedAndItsClockCountsUp) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(reach_the_ball(r));
    g_clock_forward = g_standin_call_hook;
    g_standin_call_hook = watch_clock;
    s32 shown_before = -1;
    u32 counted = 0, hud_faults = 0;
    bool label = false;
    f64 top = 1e9, bottom = -1e9;
    const u32 juggle_cap = r.frame() + 3000;
    while (g_area == kWaterArea && r.frame() < juggle_cap) {
        g_clock = {};
        if (find_ball()) {
            type_next_word(r, not_the_ball, 2, 0);
        } else {
            r.run(1);
        }
        if (!g_clock.pictures) continue;
        label |= g_clock.label;
        top = std::min(top, g_clock.top), bottom = std::max(bottom, g_clock.bottom);
        const s32 shown = clock_frames(g_clock, 220.0);
        if (shown_before >= 0 && shown > shown_before) ++counted;
        shown_before = shown;
        hud_rect_list hud;
        hud_rects_collect(&hud);
        const screen_rect clock = { 220.0f, f32(top), 412.0f, f32(bottom) + 24.0f };
        for (u32 i = 0; i < hud.count; ++i) hud_faults += screen_rects_meet(clock, hud.rects[i].rect);
        if (g_players[0].lives < 3) g_players[0].lives = 3;   // the zombies of the next fight may strike meanwhile
    }
    g_standin_call_hook = g_clock_forward;
    EXPECT_GE(g_juggle_hits, 5) << "the ball was kept up";
    EXPECT_NE(g_area, kWaterArea) << "the stage never went on";
    EXPECT_EQ(find_ball(), nullptr) << "the ball flew on into area " << g_area;
    u32 ball_frames = 0;
    for (u32 n = 0; n < 120; ++n, r.run(1)) ball_frames += find_ball() != nullptr;
    EXPECT_EQ(ball_frames, 0u) << "the ball is back in area " << g_area;
    EXPECT_GT(counted, 100u) << "its clock never counted up";
    EXPECT_FALSE(label) << "the clock came with the remaining-time label";
    EXPECT_LE(bottom, 40.0) << "the clock is drawn at the top of the screen";
    EXPECT_EQ(hud_faults, 0u) << "the clock meets a HUD element";
}

} // namespace
