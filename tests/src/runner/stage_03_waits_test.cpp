// Story stage 3 played whole, headless, by a quick typist who types each word as its panel
// shows: no stretch of its play leaves the player more than about 8 s with nothing to type
// (the street's fights, the crossing, the water and its ball, the hoppers' ledge and the orb
// boss's entrance and fight). The stage's title card, the boss's introduction (its cards and
// name) and the clear tally are no waits.
//
// The watch below stands in for the shared wait measure of every story stage until that is in
// the tree: frames with no open word's panel drawn, from the end of one word to the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "actor_record.h"
#include "cutscene_controller.h"
#include "event_script.h"
#include "game_runner.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_banner.h"
#include "stage_play.h"
#include "stage_services.h"
#include "stage_title_card.h"
#include "tally_screen.h"
#include "task_search.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 kStage = 3;
constexpr u32 kMostFrames = 8 * 60;

// The boss's introduction: its cards turning, its name and the banner after them.
bool introducing() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) {
        if (!t->alive || t->update != hud_cutscene_run) continue;
        const cutscene_work* w = hud_cutscene_work(t);
        if (w && w->state != cutscene_state_request && w->state != cutscene_state_wait) return true;
    }
    return false;
}

// The longest stretch of play with no open word drawn; the frames that are not play (another
// scene, the title card, a banner, the introduction, the tally) end a stretch.
class wait_watch {
public:
    void update(u32 frame) {
        const bool banner = g_banner_frame != banner_seen_ && g_banner_frame <= banner_frames;
        banner_seen_ = g_banner_frame;
        const bool shown = word_drawn();
        if (g_scene != scene_stage_play || (g_stage_flags & title_card_scenery_hidden) || banner || introducing() ||
            game_runner::find_live_task(tally_task_update) || shown) {
            from_ = 0;
            return;
        }
        if (!from_) from_ = frame, area_ = g_area;
        if (frame - from_ + 1 > longest_) longest_ = frame - from_ + 1, longest_from_ = from_, longest_area_ = area_;
    }
    u32 longest() const { return longest_; }
    std::string where() const {
        char text[120];
        std::snprintf(text, sizeof text, "%.1f s from frame %u in area %u", double(longest_) / 60.0, longest_from_, longest_area_);
        return text;
    }

private:
    // An open word whose panel was drawn since the last frame (its draw count moved).
    bool word_drawn() {
        std::map<const word_target*, s32> counts;
        bool drawn = false;
        if (g_shot_allowed)
            for (actor* a : g_target_table) {
                if (!a || game_runner::out_of_play(a) || game_runner::word_closed(a)) continue;
                const word_target* t = target_of_actor(a);
                if (!t || t->prompt.text_length == 0) continue;
                counts[t] = t->draw_count;
                const auto seen = draw_counts_.find(t);
                drawn |= seen != draw_counts_.end() && seen->second != t->draw_count;
            }
        draw_counts_ = std::move(counts);
        return drawn;
    }
    s32 banner_seen_ = g_banner_frame;
    u32 from_ = 0, area_ = 0, longest_ = 0, longest_from_ = 0, longest_area_ = 0;
    std::map<const word_target*, s32> draw_counts_;
};

TEST(Stage3Waits, NoStretchOfTheStageLeavesAPlayerMoreThanEightSecondsWithNothingToType) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage));
    wait_watch waits;
    r.watch("wait", [&] {
        waits.update(r.frame());
        return s64(waits.longest());
    });
    const u32 cap = r.frame() + 12000;
    while (g_stage == kStage && g_scene == scene_stage_play && !game_runner::find_live_task(tally_task_update) && r.frame() < cap) {
        for (player_record& p : g_players)
            if (p.state == player_state_playing && p.lives < 3) p.lives = 3;   // the run measures waits, not endurance
        game_runner::type_open_word(r);
    }
    ASSERT_NE(game_runner::find_live_task(tally_task_update), nullptr) << "the stage never reached its tally; area " << g_area;
    EXPECT_LE(waits.longest(), kMostFrames) << waits.where();
    RecordProperty("longest_wait", waits.where());
    EXPECT_TRUE(r.lines_with("is missing").empty());
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
}

} // namespace
