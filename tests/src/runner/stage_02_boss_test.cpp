// Story stage 2's boss played headless over the pack the build wrote: the run resumes at the
// trio's area, the three members stand with their models and motions loaded, the script's flag
// starts the fight; left alone the real member attacks and costs a life, and typed down (the
// real word each round, the one the banner names) the trio falls after eight words, its middle
// member leaves the count once and the stage goes on to the trio's entrances. Through the fight
// no word panel lies under the caption banner, and every picture drawn is in a loaded group.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/content/picture_pack.h"
#include "../../../tools/content/stage_scripts/story_stages.h"   // and with it the boss area of stage 2
#include "actor_record.h"
#include "boss45_trio_typing.h"
#include "boss45.h"
#include "boss45_content.h"
#include "boss45_pictures.h"
#include "caption_banner_pictures.h"
#include "event_script.h"
#include "framework_services.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "panel_layout.h"
#include "picture_groups.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_panels.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

u32 members_alive() {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == boss45_member_update) ++n;
    return n;
}

// What one frame of the fight put on the screen: the banner's plate where its draw put it, the
// word panels where the layout drew them, and pictures drawn from a group that is not loaded.
struct screen_watch {
    u32 frame = ~0u;
    std::vector<screen_rect> plates, panels;
    std::vector<std::string> faults;
    std::set<s32> unloaded;
    u32 frames_with_banner = 0;
    standin_call_hook forwarded = nullptr;

    void new_frame() {
        if (frame == g_frame_count) return;
        frame = g_frame_count;
        plates.clear();
        panels.clear();
    }
    void check(const screen_rect& plate, const screen_rect& panel) {
        if (!screen_rects_meet(plate, panel) || faults.size() >= 10) return;
        faults.push_back("frame " + std::to_string(g_frame_count) + ": a panel at " + std::to_string(s32(panel.left)) + "," +
                         std::to_string(s32(panel.top)) + "-" + std::to_string(s32(panel.right)) + "," +
                         std::to_string(s32(panel.bottom)) + " lies under the banner");
    }
};
screen_watch g_watch;

void watch_calls(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count >= 6) {
        const s32 picture = s32(args[0]);
        u32 group = 0, entry = 0;
        if (!picture_lookup_id(picture, &group, &entry) || picture_group_state(group) != picture_group_loaded)
            g_watch.unloaded.insert(picture);
        if (picture == s32(caption_banner_plate)) {
            g_watch.new_frame();
            const screen_rect plate = screen_rect_centred(f32(args[1]), f32(args[2]), caption_banner_plate_shown,
                                                          caption_banner_plate_height, f32(args[4]), f32(args[5]));
            if (g_watch.plates.empty()) ++g_watch.frames_with_banner;
            g_watch.plates.push_back(plate);
            for (const screen_rect& panel : g_watch.panels) g_watch.check(plate, panel);
        }
    }
    if (g_watch.forwarded) g_watch.forwarded(name, args, count);
}

void watch_panel(const word_target&, const screen_rect& panel) {
    g_watch.new_frame();
    g_watch.panels.push_back(panel);
    for (const screen_rect& plate : g_watch.plates) g_watch.check(plate, panel);
}

struct Watched {
    Watched() {
        g_watch = screen_watch{};
        g_watch.forwarded = g_standin_call_hook;
        g_standin_call_hook = watch_calls;
        panel_layout_set_observer(watch_panel);
    }
    ~Watched() {
        g_standin_call_hook = g_watch.forwarded;
        panel_layout_set_observer(nullptr);
    }
};

TEST(Stage2Boss, TheTrioAttacksWhenLeftAloneAndFallsToEightRealWords) {
    Runner r;
    ASSERT_TRUE(r.start(45));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(2, wqcontent::kStage02BossArea)) << "area " << g_area;
    s32 lowest = 0, drops = 0, last = -1;
    r.watch("enemies", [&] {
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (last > 0 && s32(g_enemy_count) < last) ++drops;
        last = s32(g_enemy_count);
        return s64(last);
    });
    ASSERT_TRUE(r.run_until([] { return members_alive() == 3; }, 600)) << "the trio never came";
    EXPECT_EQ(g_boss45.form, 2);
    EXPECT_EQ(g_boss45.life, 150);
    EXPECT_EQ(g_enemy_count, 1u) << "the middle member counts for the trio";
    for (u32 id : boss45_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(motion_set_state(boss45_motion_set), u32(motion_set_loaded));
    ASSERT_TRUE(r.run_until([] { return g_boss45.phase == boss45_phase_fight; }, 1200)) << "the fight never started";

    // Left alone, the real member attacks once its countdown runs out.
    const s16 lives = g_players[0].lives;
    ASSERT_TRUE(r.run_until([&] { return g_players[0].lives < lives; }, 1500)) << "no attack landed";

    u32 words = 0, frames_named = 0;
    const u32 cap = r.frame() + 20000;
    Watched watched;
    while (g_boss45.phase == boss45_phase_fight && r.frame() < cap && g_players[0].lives > 0) {
        // While the words are up, the banner names the real one: the players' only way to tell
        // it from the two decoys.
        if (g_boss45.banner && g_boss45.deal_phase == boss45_deal_counting)
            for (s32 slot : boss45_member_slots) {
                actor* m = g_boss45.members[slot];
                const word_target* t = m && (m->word_class & boss45_word_real) ? target_of_actor(m) : nullptr;
                if (!t) continue;
                ASSERT_STREQ(g_boss45.banner->prompt.caption, t->prompt.caption) << "the banner names another word";
                ++frames_named;
            }
        words += boss45_typing::type_real_word_step(r);
    }
    ASSERT_GE(g_boss45.phase, boss45_phase_defeat) << "not defeated after " << words << " words; lives "
                                                   << g_players[0].lives;
    EXPECT_EQ(words, 8u) << "150 life at 21 a word";
    EXPECT_GT(frames_named, 0u);
    std::string faults;
    for (const std::string& f : g_watch.faults) faults += f + "\n";
    EXPECT_TRUE(g_watch.faults.empty()) << faults;
    EXPECT_GT(g_watch.frames_with_banner, 100u) << "the banner's plate was hardly drawn";
    EXPECT_TRUE(g_watch.unloaded.empty()) << "picture " << *g_watch.unloaded.begin() << " drawn while its group is not loaded";
    ASSERT_TRUE(r.run_until([] { return g_enemy_count == 0; }, 1200)) << "the trio never left the count";
    ASSERT_TRUE(r.run_until([] { return members_alive() == 0; }, 600)) << "the members never left";
    EXPECT_EQ(g_area, wqcontent::kStage02BossArea) << "the next area began with the trio still standing";
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(lowest, 0) << "no count below none";
    // Stragglers come up the street while the fallen trio leaves: typed down, the stage goes on.
    const u32 until = r.frame() + 1500;
    while (g_area != wqcontent::kStage02FirstEntranceArea && r.frame() < until)
        if (!game_runner::type_straggler_word(r)) r.run(1);
    EXPECT_EQ(g_area, wqcontent::kStage02FirstEntranceArea) << "the trio's entrance area never came";
    EXPECT_EQ(g_stage_end, 0u) << "the trio's area ended the stage";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    EXPECT_TRUE(r.lines_with("boss 0x45").empty()) << r.lines_with("boss 0x45").front();
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing").front();
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read").front();
}

// The title card the trio's entrance shows in its other forms, played over the stage's pack:
// every model it draws is loaded and both its pictures are in a loaded group.
TEST(Stage2Boss, TheTitleCardDrawsOnlyWhatThePackLoaded) {
    Runner r;
    ASSERT_TRUE(r.start(45));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(2, wqcontent::kStage02BossArea)) << "area " << g_area;
    ASSERT_TRUE(r.run_until([] { return members_alive() == 3; }, 600)) << "the trio never came";
    static std::set<u32> drawn, missing;
    drawn.clear();
    missing.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        drawn.insert(id);
        if (!(model_slot_flags(id) & model_slot_drawable)) missing.insert(id);
    });
    task_header* card = task_create(boss45_title_card_update, 5112);
    ASSERT_NE(card, nullptr);
    task_clear_work(card);
    r.run(120);   // the pieces turn in, then the emblem grows and the pictures fade in
    model_bank_set_draw_watch_for_test(nullptr);
    for (u32 id : boss45_title_models) EXPECT_EQ(drawn.count(id), 1u) << "model " << id << " was not drawn";
    EXPECT_TRUE(missing.empty()) << "model " << *missing.begin() << " is not loaded";
    for (u16 id : { boss45_picture_title_name, boss45_picture_title_word }) {
        u32 group = 0, entry = 0;
        ASSERT_EQ(picture_lookup_id(id, &group, &entry), 1u) << "picture " << id;
        EXPECT_EQ(picture_group_state(group), picture_group_loaded) << "picture " << id;
    }
}

// Each of the card's two words lies whole inside its picture's border, clear of the edges.
TEST(Stage2Boss, TheTitleCardsWordsFitTheirPictures) {
    for (u16 id : { boss45_picture_title_name, boss45_picture_title_word }) {
        const picture_def def = { id, boss45_title_width, boss45_title_height, 0 };
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(def);
        int left = c.width(), right = -1;
        for (int y = 3; y < c.height() - 3; ++y)
            for (int x = 2; x < c.width() - 2; ++x)
                if (c.at(x, y) != wqcontent::kBoss45Band) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0) << "picture " << id << " has no word";
        EXPECT_GE(left, 4) << "picture " << id << ": its word runs into the left edge";
        EXPECT_LE(right, c.width() - 5) << "picture " << id << ": its word runs into the right edge";
    }
}

} // namespace
