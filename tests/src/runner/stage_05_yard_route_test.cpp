// Stage 5's props yard played headless over the pack the build wrote, twice: once typing the
// word of the sign that swings in the middle of the yard, once typing nothing. Typed, the sign
// drops, the route turns to 1 and the stage goes into the alley (area 3); left alone, the sign
// swings its four swings, leaves the enemy count and the stage goes down the street (area 2).
// Whatever the yard shows to be shot stands in sight of the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actor_record.h"
#include "framework_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "hud_layout.h"
#include "panel_layout.h"
#include "banner_pictures.h"
#include "box_rewards.h"
#include "box_wall.h"
#include "glass_panes.h"
#include "glass_places.h"
#include "item_box_content.h"
#include "item_crates.h"
#include "model_tree_table.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_falling.h"
#include "prop_record.h"
#include "prop_swinging.h"
#include "scenery_props.h"
#include "task_tree.h"
#include "route_props.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 kStage = 5, kYard = 1, kStreet = 2, kAlley = 3;

// The sign: the one prop of the yard running the route swing.
prop_record* find_sign() {
    for (actor* a : g_target_table)
        if (a && a->task.serial && a->task.update == prop_route_swing_run) return prop_of(&a->task);
    return nullptr;
}

// The sign's word while it shows and can be typed, else "".
std::string sign_word(prop_record* sign) {
    if (!sign || !g_shot_allowed) return "";
    const word_target* t = target_of_actor(&sign->head);
    if (!t || t->prompt.text_length == 0 || (t->flags & target_flag_finished)) return "";
    if (!(sign->head.word_class & word_class_always_active)) return "";
    return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
}

// Draws of the sign, its gallows and the glass panes, and those whose origin falls on the
// screen (320 by 240 pixels either side of its centre).
struct seen {
    u32 draws = 0;
    u32 on_screen = 0;
};
seen g_sign, g_gallows, g_glass, g_chest, g_painted_chest, g_black_chest;   // the chest looks, trees 19, 22 and 20
seen g_strongbox, g_green_strongbox, g_barrel;   // the item boxes of looks 0 and 10, trees 5 and 23
seen g_banded_chest, g_gift;   // closed: the item box models of looks 8 and 9

// Each kind the yard places, by the update its props run: draws made while one of them runs.
struct kind_watch {
    const char* name;
    task_update_fn update;
    seen drawn;
};
kind_watch g_kinds[] = {
    { "box wall", box_wall_run, {} },        { "item box", item_box_run, {} },
    { "floating box", floating_box_run, {} }, { "floating crate", floating_crate_run, {} },
    { "box pair", box_pair_run, {} },        { "glass", prop_glass_run, {} },
    { "pendulum", prop_pendulum_run, {} },    { "swinging sign", prop_swing_sign_run, {} },
    { "fallers", prop_faller_run, {} },      { "knock-over tyres", prop_knockover_run, {} },
    { "tyre stacks", prop_stack_run, {} },   { "flipbook", prop_flipbook_loop_run, {} },
    { "looping model", prop_loop_model_run, {} }, { "route sign", prop_route_swing_run, {} },
};
kind_watch* kind_running() {
    const task_header* t = task_get_current();
    if (!t) return nullptr;
    for (kind_watch& k : g_kinds)
        if (k.update == t->update) return &k;
    return nullptr;
}
bool is_glass_pane(u32 model) {
    return std::find(std::begin(glass_models), std::end(glass_models), model) != std::end(glass_models);
}
void watch(const char*, u32 model, f32) {
    seen* s = model == route_hanging_model ? &g_sign
            : model == route_frame_model   ? &g_gallows
            : is_glass_pane(model)         ? &g_glass
            : model_tree_model_channel(model_tree_item_chest, model) > 0 ? &g_chest
            : model_tree_model_channel(model_tree_item_chest_painted, model) > 0 ? &g_painted_chest
            : model_tree_model_channel(model_tree_item_chest_black, model) > 0 ? &g_black_chest
            : model_tree_model_channel(model_tree_item_strongbox, model) > 0 ? &g_strongbox
            : model_tree_model_channel(model_tree_item_barrel, model) > 0 ? &g_barrel
            : model_tree_model_channel(model_tree_item_strongbox_green, model) > 0 ? &g_green_strongbox
            : model == item_box_chest_model ? &g_banded_chest
            : model == item_box_gift_model ? &g_gift
                                           : nullptr;
    kind_watch* k = kind_running();
    if (!s && !k) return;
    f32 m[16];
    matrix_get(m);
    const f32 x = m[12], y = m[13], z = m[14];
    const bool on_screen =
        z < 0.0f && std::fabs(-x * g_focal_scale / z) < 320.0f && std::fabs(-y * g_focal_scale / z) < 240.0f;
    for (seen* w : { s, k ? &k->drawn : nullptr }) {
        if (!w) continue;
        ++w->draws;
        w->on_screen += on_screen;
    }
}

struct yard_run {
    u32 next_area = 0;        // the area the stage went on to
    s32 route = -1;           // g_route_choice as the yard ended
    bool sign_seen = false;
    bool typed = false;
    u32 frames_in_yard = 0;
};

yard_run play_yard(bool shoot) {
    yard_run out;
    Runner r;
    if (!r.start(21) || !r.boot_to_mode_select() || !r.enter_story_at_stage(kStage, s32(kYard))) {
        ADD_FAILURE() << "never reached the yard";
        return out;
    }
    const u32 start = r.frame();
    g_sign = g_gallows = g_glass = g_chest = g_painted_chest = g_black_chest = g_strongbox = g_green_strongbox = g_barrel = g_banded_chest = g_gift = {};
    for (kind_watch& k : g_kinds) k.drawn = {};
    model_bank_set_draw_watch_for_test(watch);
    prop_record* sign = nullptr;
    if (!r.run_until([&] { return (sign = find_sign()) != nullptr; }, 900)) {
        ADD_FAILURE() << "no sign in the yard";
        model_bank_set_draw_watch_for_test(nullptr);
        return out;
    }
    out.sign_seen = true;
    const u32 serial = sign->head.task.serial;
    EXPECT_EQ(model_slot_loaded(route_hanging_model), 1u) << "the sign's model";
    EXPECT_EQ(model_slot_loaded(route_frame_model), 1u) << "the gallows' model";
    if (shoot) {
        std::string word;
        if (!r.run_until([&] { return !(word = sign_word(sign)).empty(); }, 400)) {
            ADD_FAILURE() << "the sign's word never showed";
            return out;
        }
        // Key by key on the word the first key locked, as a player types.
        const u32 first = r.type(word.substr(0, 1), r.frame() + 1, 4);
        r.run(first - r.frame());
        const word_target* locked = target_of_actor(&sign->head);
        if (!locked) {
            ADD_FAILURE() << "the sign lost its word";
            return out;
        }
        word = std::string(locked->prompt.text, std::min<u32>(locked->prompt.text_length, typing_text_capacity));
        for (size_t k = 1; k < word.size() && sign->head.task.serial == serial && !(locked->flags & target_flag_finished); ++k) {
            const u32 next = r.type(word.substr(k, 1), r.frame() + 1, 4);
            r.run(next - r.frame());
        }
        r.run(3);
        out.typed = sign->head.task.serial == serial && (sign->head.flags & prop_flag_done);
    }
    s32 route = -1;
    r.run_until([&] {
        if (g_area == kYard) route = g_route_choice;
        return g_area != kYard;
    }, 1500);
    model_bank_set_draw_watch_for_test(nullptr);
    out.next_area = g_area;
    out.route = route;
    out.frames_in_yard = r.frame() - start;
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    for (const char* fault : { "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
    return out;
}

TEST(Stage5Yard, TypingTheSignsWordTakesTheAlleyAndLeavingItTakesTheStreet) {
    const yard_run shot = play_yard(true);
    ASSERT_TRUE(shot.sign_seen);
    EXPECT_TRUE(shot.typed) << "the sign never took the shot";
    EXPECT_EQ(shot.route, 1);
    EXPECT_EQ(shot.next_area, kAlley) << "after " << shot.frames_in_yard << " frames";

    const yard_run left = play_yard(false);
    ASSERT_TRUE(left.sign_seen);
    // Left alone, the sign swings in sight from its coming to the yard's end.
    EXPECT_GT(g_sign.draws, 150u);
    EXPECT_EQ(g_sign.on_screen, g_sign.draws);
    EXPECT_EQ(g_gallows.on_screen, g_gallows.draws);
    // The yard's glass stands where the players look (a set's panes stand at its own places).
    EXPECT_GT(g_glass.draws, 0u);
    EXPECT_EQ(g_glass.on_screen, g_glass.draws);
    // The chests stand closed at the back of the yard, all their pieces drawn in sight.
    for (const seen* box : { &g_banded_chest, &g_gift }) {
        EXPECT_GT(box->draws, 100u) << "the banded chest and the gift stand closed in front";
        EXPECT_EQ(box->on_screen, box->draws);
    }
    for (const seen* chest : { &g_chest, &g_painted_chest, &g_black_chest, &g_strongbox, &g_green_strongbox, &g_barrel }) {
        EXPECT_GT(chest->draws, 10u * 100u);
        EXPECT_EQ(chest->on_screen, chest->draws);
    }
    // Every kind the yard places is seen: drawn, and drawn where the eye looks.
    for (const kind_watch& k : g_kinds) {
        EXPECT_GT(k.drawn.draws, 0u) << k.name << " never drew";
        EXPECT_GT(k.drawn.on_screen, 0u) << k.name << " drew only out of sight (" << k.drawn.draws << " draws)";
    }
    EXPECT_EQ(left.route, 0);
    EXPECT_EQ(left.next_area, kStreet) << "after " << left.frames_in_yard << " frames";
    EXPECT_NE(shot.next_area, left.next_area) << "the two runs took the same way";
}

bool is_sign(const actor* a) { return a->task.update == prop_route_swing_run; }
constexpr u32 kPlayerKeyFrames = 10;   // six keys a second, a steady player's pace

// The yard's props carry eight words besides the sign's, in three batches: a steady player who
// types them as they come, leaving the sign alone, clears them all while the yard still stands,
// and the stage then goes down the street.
TEST(Stage5Yard, APlayerHasTheTimeToTypeEveryWordOfTheYardBeforeItEnds) {
    Runner r;
    ASSERT_TRUE(r.start(23) && r.boot_to_mode_select() && r.enter_story_at_stage(kStage, s32(kYard)));
    const u32 start = r.frame(), cap = start + 3000;
    ASSERT_TRUE(r.run_until([] { return !game_runner::typable_word(is_sign).empty(); }, 300)) << "no word in the yard";
    u32 typed = 0;
    while (g_area == kYard && r.frame() < cap) {
        if (game_runner::typable_word(is_sign).empty()) {
            r.run(1);
            continue;
        }
        const u32 before = g_round_counters[round_words_finished];
        game_runner::type_next_word(r, is_sign, kPlayerKeyFrames);
        typed += g_round_counters[round_words_finished] - before;
    }
    EXPECT_EQ(typed, 8u) << "words typed before the yard ended, " << r.frame() - start << " frames in";
    r.run_until([] { return g_area != kYard; }, 1500);
    EXPECT_EQ(g_area, kStreet) << "the sign was left alone";
}

// Each box a player shoots in the yard gives its item, whose name and turning model show over
// the middle of the street for two seconds: no word the player has still to type is under them.
TEST(Stage5Yard, NoWordOfTheYardStandsUnderTheBannerOfAnItemJustGiven) {
    Runner r;
    ASSERT_TRUE(r.start(27) && r.boot_to_mode_select() && r.enter_story_at_stage(kStage, s32(kYard)));
    u32 banner_frames = 0, words_beside = 0;
    std::vector<std::string> faults;
    // The item's name as the frame drew it (a 64 x 32 picture, centred where it is drawn).
    auto drawn_name = [&r](screen_rect* out) {
        for (const auto& c : r.last_calls())
            if (c.first == "sprite_draw" && c.second.size() >= 3 &&
                std::count(std::begin(banner_item_pictures), std::end(banner_item_pictures), u16(c.second[0]))) {
                *out = screen_rect_centred(f32(c.second[1]), f32(c.second[2]), banner_item_width, banner_item_height);
                return true;
            }
        return false;
    };
    r.watch("banner", [&] {
        screen_rect banner;
        if (g_area != kYard || !drawn_name(&banner)) return s64(0);
        ++banner_frames;
        const screen_rect* rects = nullptr;
        const u32 n = panel_last_drawn_rects(&rects);
        words_beside += n;
        for (u32 i = 0; i < n && faults.size() < 8; ++i)
            if (screen_rects_meet(rects[i], banner)) {
                char line[160];
                std::snprintf(line, sizeof line, "frame %u: panel %.0f,%.0f-%.0f,%.0f under the banner %.0f,%.0f-%.0f,%.0f",
                              g_frame_count, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom, banner.left,
                              banner.top, banner.right, banner.bottom);
                faults.push_back(line);
            }
        return s64(1);
    });
    const u32 cap = r.frame() + 3000;
    while (g_area == kYard && r.frame() < cap) {
        if (game_runner::typable_word(is_sign).empty()) r.run(1);
        else game_runner::type_next_word(r, is_sign, kPlayerKeyFrames);
    }
    EXPECT_GT(banner_frames, 60u) << "no item's banner showed";
    EXPECT_GT(words_beside, 0u) << "no word showed beside a banner";
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The yard's words in a narrow street: each frame while it stands, no two of its panels cover
// each other by more than a few pixels and none meets the HUD, so that a player can read every
// word and tell which prop carries it; never more than four show at once (the sign's and a
// batch's three).
TEST(Stage5Yard, EveryWordPanelOfTheYardStandsClearOfTheOthersAndTheHud) {
    constexpr f32 kMargin = 4;   // pixels two panels may share
    Runner r;
    ASSERT_TRUE(r.start(25) && r.boot_to_mode_select() && r.enter_story_at_stage(kStage, s32(kYard)));
    u32 frames = 0, most = 0;
    std::vector<std::string> faults;
    auto fault = [&](const char* what, const screen_rect& a, const screen_rect& b) {
        if (faults.size() >= 8) return;
        char line[160];
        std::snprintf(line, sizeof line, "frame %u: %s %.0f,%.0f-%.0f,%.0f and %.0f,%.0f-%.0f,%.0f", g_frame_count, what,
                      a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom);
        faults.push_back(line);
    };
    r.run_until([&] {
        if (g_area != kYard) return true;
        const screen_rect* rects = nullptr;
        const u32 n = panel_last_drawn_rects(&rects);
        if (n == 0) return false;
        ++frames;
        most = std::max(most, n);
        hud_rect_list hud;
        hud_rects_collect(&hud);
        for (u32 i = 0; i < n; ++i) {
            for (u32 j = i + 1; j < n; ++j) {
                const f32 across = std::min(rects[i].right, rects[j].right) - std::max(rects[i].left, rects[j].left);
                const f32 down = std::min(rects[i].bottom, rects[j].bottom) - std::max(rects[i].top, rects[j].top);
                if (across > kMargin && down > kMargin) fault("panels", rects[i], rects[j]);
            }
            for (u32 h = 0; h < hud.count; ++h)
                if (screen_rects_meet(rects[i], hud.rects[h].rect)) fault("panel and HUD", rects[i], hud.rects[h].rect);
        }
        return false;
    }, 3000);
    EXPECT_GT(frames, 600u) << "the yard's words were seen too briefly";
    EXPECT_GE(most, 3u) << "the yard never showed a batch of words";
    EXPECT_LE(most, 4u) << "more words at once than a player can read";
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

} // namespace

namespace {

// The yard left alone, then the street's first frames: how many yard props still run and how
// many table entries hold a prop's word, counted once the street has had a second to start.
struct street_run {
    bool reached = false;
    u32 yard_props_running = 0;   // frames with any yard prop still drawing
    u32 prop_words = 0;           // most table entries held by props at once
    std::string still_drawn;      // the kinds that drew there
};

street_run into_the_street() {
    street_run out;
    Runner r;
    if (!r.start(22) || !r.boot_to_mode_select() || !r.enter_story_at_stage(kStage, s32(kYard))) return out;
    if (!r.run_until([] { return g_area == kStreet; }, 2400)) return out;
    out.reached = true;
    r.run(60);
    for (kind_watch& k : g_kinds) k.drawn = {};
    model_bank_set_draw_watch_for_test(watch);
    for (u32 f = 0; f < 240 && g_area == kStreet; ++f) {
        u32 before = 0;
        for (const kind_watch& k : g_kinds) before += k.drawn.draws;
        r.run(1);
        u32 after = 0;
        for (const kind_watch& k : g_kinds) after += k.drawn.draws;
        out.yard_props_running += after != before;
        u32 words = 0;
        for (actor* a : g_target_table) words += a && (a->flags & prop_flag_prop);
        out.prop_words = std::max(out.prop_words, words);
    }
    model_bank_set_draw_watch_for_test(nullptr);
    for (const kind_watch& k : g_kinds)
        if (k.drawn.draws) out.still_drawn += std::string(" ") + k.name;
    return out;
}

// The yard's props stand in the yard: once the stage has gone on down the street they are gone,
// and their words leave the table to the street's zombies (sixteen entries: a yard's worth of
// words left in it gives the zombies none, and they strike unworded).
TEST(Stage5Yard, TheYardsPropsEndWithTheYard) {
    const street_run s = into_the_street();
    ASSERT_TRUE(s.reached) << "the street never came";
    EXPECT_EQ(s.yard_props_running, 0u) << "yard props still drawn in the street:" << s.still_drawn;
    EXPECT_EQ(s.prop_words, 0u) << "yard props' words still in the table";
}

} // namespace
