// Story stage 2's chain played headless over the pack the build wrote: the run resumes at the
// chain's area; the chain samples its whole route from the pack's paths (the lap closing where
// the point list wraps), takes the camera and rides with it; left alone its charge lands and
// costs a life; typed down in its charges it falls to five words, leaves the count, is ended
// by the script's flag, and the tally ends the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../../../tools/content/boss_arena_scenery.h"
#include "../../../tools/content/stage_scripts/story_stages.h"   // and with it the chain's area of stage 2
#include "actor_record.h"
#include "area_scenery.h"
#include "boss45.h"
#include "boss45_content.h"
#include "boss45_effect_content.h"
#include "camera_slots.h"
#include "event_script.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "panel_layout.h"
#include "picture_groups.h"
#include "scenery_tables.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

actor* the_chain() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == boss45_chain_update) return actor_of(t);
    return nullptr;
}

bool not_chain(const actor* a) { return a->task.update != boss45_chain_update || (a->word_class & word_class_word_off); }

f32 flat_distance(const f32* p, f32 x, f32 z) { return std::hypot(p[0] - x, p[2] - z); }

bool in_run(u32 id, const boss45_effect_run& run) { return id >= run.first && id < run.first + run.count; }
bool chain_effect(u32 id) {
    for (const boss45_effect_run& run : boss45_form0_effects)
        if (in_run(id, run)) return true;
    return false;
}

// Every model of the pack that the area draws while the watch stands without its group being
// loaded: it would draw nothing and say nothing. (Models no group holds are content not made
// yet: not this area's to load; the chain's own effect frames are.)
std::set<u32> g_unloaded_draws, g_effect_draws;
void watch_unloaded(const char*, u32 id, f32) {
    if (chain_effect(id)) g_effect_draws.insert(id);
    if (!model_slot_loaded(id) && (model_group_of(id) != model_group_none || chain_effect(id))) g_unloaded_draws.insert(id);
}
struct DrawWatch {
    DrawWatch() { g_unloaded_draws.clear(), g_effect_draws.clear(), model_bank_set_draw_watch_for_test(watch_unloaded); }
    ~DrawWatch() { model_bank_set_draw_watch_for_test(nullptr); }
};

TEST(Stage2Chain, RidesItsRouteWithTheCameraStrikesWhenLeftAloneAndFallsToFiveWords) {
    Runner r;
    ASSERT_TRUE(r.start(53));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(2, wqcontent::kStage02ChainArea)) << "area " << g_area;
    const DrawWatch watch;   // the area's draws, its strike's claw and ring among them
    ASSERT_TRUE(r.run_until([] { const actor* c = the_chain(); return c && c->state == 10; }, 900))
        << "the chain never travelled";
    actor* c = the_chain();
    boss45_body* b = boss45_body_of(c);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_boss45.form, 0);
    EXPECT_EQ(b->point_count, 2313);
    // Every point came from a loaded path (an unloaded one samples the origin), and the lap
    // closes where the list wraps.
    for (s32 p = 0; p < b->point_count; p += 97)
        EXPECT_GT(std::hypot(b->points[p].x, b->points[p].z), 1000.0f) << "point " << p;
    const boss45_point& last = b->points[b->point_count - 1];
    const boss45_point& wrap = b->points[286];
    EXPECT_LT(std::hypot(last.x - wrap.x, last.z - wrap.z), 2.0f);
    for (u32 id : boss45_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(g_enemy_count, 1u);
    // The banner it lays across the screen as it comes, a picture of a loaded group each part.
    for (s32 p = 4109; p <= 4112; ++p) {
        u32 group = 0, entry = 0;
        EXPECT_TRUE(picture_lookup_id(p, &group, &entry)) << "picture " << p;
    }

    // The camera rides beside the chain's route, over the lake: the area shows the lake's row,
    // both its pieces drawn from loaded models, and the whole route lies over the water, inside
    // the bank.
    static std::set<u32> drawn;
    drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) drawn.insert(id);
    });
    r.run(60);
    model_bank_set_draw_watch_for_test(watch_unloaded);   // back to the area's watch
    EXPECT_EQ(g_area_scenery, s16(scenery_stage0_chain_lake));
    for (s16 piece : { scenery_model_chain_lake_bank, scenery_model_chain_lake_water })
        EXPECT_EQ(drawn.count(u32(piece)), 1u) << "scenery piece " << piece << " not drawn";
    const auto over_water = [](const f32* p) {
        return std::hypot(p[0] - wqcontent::kChainForm0.centreX, p[2] - wqcontent::kChainForm0.centreZ) < wqcontent::kChainLakeOpen;
    };
    for (s32 p = 0; p < b->point_count; ++p) {
        const f32 at[3] = { b->points[p].x, 0.0f, b->points[p].z };
        ASSERT_TRUE(over_water(at)) << "point " << p << " runs out of the lake";
    }
    EXPECT_EQ(g_camera_override, 1u);
    // The camera turns to face the chain: its front end lies ahead of the eye (the camera looks
    // along its own -z), not behind it.
    ASSERT_GE(b->chain_end, 0);
    EXPECT_LT(c->parts[b->chain_end].part_view_pos[2], -1.0f) << "the chain is behind the camera";
    EXPECT_LT(flat_distance(g_camera_slots[0].pose.eye, c->pos[0], c->pos[2]), 160.0f);
    EXPECT_TRUE(over_water(g_camera_slots[0].pose.eye)) << "the eye rides out of the lake";
    EXPECT_GT(flat_distance(g_camera_slots[0].pose.eye, c->pos[0], c->pos[2]), 20.0f);

    // Left alone, its first charge lands.
    const s16 lives = g_players[0].lives;
    bool struck = false;
    ASSERT_TRUE(r.run_until([&] { struck |= c->state == 11; return g_players[0].lives < lives; }, 900)) << "no strike landed";
    EXPECT_TRUE(struck) << "the lunge never ran";

    u32 words = 0;
    const u32 cap = r.frame() + 20000;
    while (c->hp > 0 && r.frame() < cap && g_players[0].lives > 0) {
        const s16 hp = c->hp;
        game_runner::type_next_word(r, not_chain);
        if (c->hp < hp) ++words;
    }
    ASSERT_LE(c->hp, 0) << "not beaten after " << words << " words; lives " << g_players[0].lives;
    EXPECT_EQ(words, 5u) << "120 hit points at 24 a word";
    EXPECT_EQ(c->state, 14);
    EXPECT_EQ(g_enemy_count, 0u);
    ASSERT_TRUE(r.run_until([] { return the_chain() == nullptr; }, 900)) << "the flag never ended the chain";
    for (u32 f = r.frame() + 60; f < r.frame() + 3000; f += 60) r.press(f, game_runner::scan_enter);
    r.run_until([] { return g_stage_end == 1; }, 3000);
    EXPECT_EQ(g_stage_end, 1u) << "the tally never ended the stage";
    // Its side spray ran through its whole cycle, the frames no other group holds among them.
    for (u32 id = boss45_side_spray.first; id < boss45_side_spray.first + boss45_side_spray.count; ++id)
        EXPECT_EQ(g_effect_draws.count(id), 1u) << "spray frame " << id << " never drawn";
    for (u32 id : g_unloaded_draws) ADD_FAILURE() << "model " << id << " of group " << model_group_of(id) << " drawn but not loaded";
    for (const char* bad : { "event script halted", "boss 0x45", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

// A player who reads the words off the trace, as a player reads the panels (the way the Wine
// autoplay does), lets the first charge through and then types what the trace names, a key
// every eight frames, stopping at a refused key until the word is named again. Each charge
// deals the chain a fresh word on the same target: it is named as it shows, the strike that
// lands comes only after its word stood on screen and open through the charge, and the typist
// beats the chain on the lives left.
struct trace_typist {
    std::string word;
    size_t pos = 0, words_seen = 0, misses_seen = 0;
    bool blocked = false;
    void read(const Runner& r) {
        const std::vector<std::string> named = r.lines_with("stage word ");
        for (size_t k = words_seen; k < named.size(); ++k) {
            const std::string& l = named[k];
            const size_t colon = l.find(": ");
            if (l.find(" panel: ") != std::string::npos || l.find(" graded: ") != std::string::npos || colon == std::string::npos)
                continue;
            word = l.substr(colon + 2);
            while (!word.empty() && (word.back() == '\n' || word.back() == ' ')) word.pop_back();
            pos = 0;
            blocked = false;
        }
        words_seen = named.size();
        const size_t misses = r.lines_with("stage key miss").size();
        if (misses != misses_seen) blocked = true;
        misses_seen = misses;
    }
};

std::string shown_word(actor* c) {
    const word_target* t = target_of_actor(c);
    if (!t || t->prompt.text_length == 0 || (t->flags & target_flag_finished)) return "";
    return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
}

TEST(Stage2Chain, EveryChargeNamesItsWordAndAStrikeLandsOnlyAfterItStoodOpen) {
    Runner r;
    ASSERT_TRUE(r.start(53));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(2, wqcontent::kStage02ChainArea)) << "area " << g_area;
    ASSERT_TRUE(r.run_until([] { const actor* c = the_chain(); return c && c->state == 10; }, 900));
    actor* c = the_chain();

    // Frames of the current charge in which the chain's word showed, typeable, with its panel
    // where the layout drew it; a strike that lands must come after such frames.
    u32 open_frames = 0, strikes = 0;
    s16 lives = g_players[0].lives;
    std::string named_for_charge;
    u32 charge_word_since = 0;
    const auto watch_frame = [&] {
        hud_placement p{};
        const word_target* t = target_of_actor(c);
        if ((c->state == 11 || c->state == 12) && t && !shown_word(c).empty() && !game_runner::word_closed(c) &&
            panel_drawn_placement(t, &p))
            ++open_frames;
        if (g_players[0].lives < lives) {
            ++strikes;
            EXPECT_GE(open_frames, 60u) << "a strike at frame " << r.frame() << " after its word stood open only "
                                        << open_frames << " frames";
            open_frames = 0;
        }
        if (c->state == 10) open_frames = 0;
        lives = g_players[0].lives;
    };
    ASSERT_TRUE(r.run_until([&] { watch_frame(); return g_players[0].lives < lives || strikes > 0; }, 900))
        << "the first charge never landed";

    trace_typist typist;
    typist.read(r);
    const u32 cap = r.frame() + 12000;
    while (c->hp > 0 && g_players[0].lives > 0 && r.frame() < cap) {
        typist.read(r);
        // The trace names a charge's word by the frame after it shows, whoever held the watch.
        const std::string now = shown_word(c);
        if (now.empty() || c->state != 11) charge_word_since = 0;
        else if (!charge_word_since) charge_word_since = r.frame();
        if (charge_word_since && r.frame() >= charge_word_since + 2 && now != named_for_charge) {
            EXPECT_EQ(typist.word, now) << "frame " << r.frame() << ": the charge's word is not the one named";
            named_for_charge = now;
        }
        if (!typist.blocked && typist.pos < typist.word.size()) {
            const u32 until = r.type(typist.word.substr(typist.pos++, 1), r.frame() + 1, 8);
            while (r.frame() < until) {
                r.run(1);
                watch_frame();
            }
        } else {
            r.run(1);
            watch_frame();
        }
    }
    EXPECT_LE(c->hp, 0) << "a typist who reads the named words did not beat the chain; lives " << g_players[0].lives;
    EXPECT_GT(g_players[0].lives, 0);
    EXPECT_EQ(strikes, 1u) << "strikes landed on a typist typing every named word";
}

// The second form's effects are drawn only where that form plays: each frame it draws is a
// model some group of the pack holds, so an area that loads the groups shows it.
TEST(Stage2Chain, EveryEffectFrameOfTheSecondFormHasAGroup) {
    for (const boss45_effect_run& run : boss45_form1_effects)
        for (u32 id = run.first; id < run.first + run.count; ++id) EXPECT_NE(model_group_of(id), model_group_none) << id;
}

} // namespace
