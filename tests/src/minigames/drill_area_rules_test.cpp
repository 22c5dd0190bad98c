// The drill areas' own rules: area 1's script waits and side steps, area 3's progress through
// its four phases, the word values of areas 21 and 23, area 23's progress by defeats without a
// held word, and area 13's zombies sent away after the play.
#include <gtest/gtest.h>

#include <memory>

#include "actor_record.h"
#include "actor_steering.h"
#include "camera_slots.h"
#include "drill_area_rules.h"
#include "drill_mode.h"
#include "game_state.h"
#include "minigame_pictures.h"
#include "player_records.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace {

TEST(DrillAreaRules, AreaOneSkipsShiftsAndHoldsItsWaits) {
    constexpr u32 path = drill_opcode_wait_path, frames = drill_opcode_wait_frames;
    const struct {
        u32 opcode, operand;
        s32 path_frame, d, timer;
        u32 attackers;
        drill_area1_effect want;
    } cases[] = {
        { path, 279, 279, 160, 7, 0, { 1, 0, 7 } },     // skipped once d reaches 160
        { path, 419, 419, 159, 7, 0, { 0, 0, 7 } },     // not below
        { path, 279, 278, 200, 7, 0, { 0, 0, 7 } },     // only while the path stands at the frame
        { path, 291, 291, 63, 7, 0, { 0, 0, 7 } },      // the side steps: 0 below 64,
        { path, 431, 431, 64, 7, 0, { 0, 20, 7 } },     // 20 below 160,
        { path, 291, 291, 160, 7, 0, { 0, 40, 7 } },    // 40 from there
        { frames, 255, 0, 0, 200, 1, { 0, 0, 255 } },   // a wait of 255 holds while one attacks
        { frames, 255, 0, 0, 200, 0, { 0, 0, 60 } },    // and is cut to 60 when none does
        { frames, 255, 0, 0, 60, 0, { 0, 0, 60 } },     // at 60 and below it runs on
        { frames, 254, 0, 0, 200, 0, { 0, 0, 200 } },   // other waits are left alone
    };
    for (const auto& c : cases) {
        const drill_area1_effect e = drill_area1_rule({ c.opcode, c.operand }, c.path_frame, c.d, c.timer, c.attackers);
        EXPECT_EQ(e.skip, c.want.skip) << c.operand << " d " << c.d;
        EXPECT_EQ(e.shift, c.want.shift) << c.operand << " d " << c.d;
        EXPECT_EQ(e.wait_timer, c.want.wait_timer) << c.operand << " timer " << c.timer;
    }
}

TEST(DrillAreaRules, AreaThreeProgressFollowsWordsThenFallsThroughFourPhases) {
    drill_area3_state s{};
    u32 progress = 0;
    // Phase 0: the words; the fourth remembers the enemies less the one it felled.
    for (u32 words = 0; words <= 3; ++words) EXPECT_EQ(progress = drill_area3_progress(s, progress, words, 6), words);
    progress = drill_area3_progress(s, progress, 4, 6);
    EXPECT_EQ(progress, 4u);
    EXPECT_EQ(s.phase, 1);
    EXPECT_EQ(s.enemies, 5);
    // Phase 1: each fall counts, words do not; at 8 phase 2.
    progress = drill_area3_progress(s, progress, 4, 5);
    EXPECT_EQ(progress, 4u) << "the remembered count already took the fourth word's fall";
    progress = drill_area3_progress(s, progress, 9, 3);
    EXPECT_EQ(progress, 6u);
    progress = drill_area3_progress(s, progress, 9, 1);
    EXPECT_EQ(progress, 8u);
    EXPECT_EQ(s.phase, 2);
    // Phase 2: the words less 8; never below 0 for a word that is unsigned.
    EXPECT_EQ(progress = drill_area3_progress(s, progress, 5, 1), 0u);
    EXPECT_EQ(progress = drill_area3_progress(s, progress, 70, 4), 62u);
    EXPECT_EQ(s.phase, 3);
    // Phase 3: falls again until the words catch up, then phase 0.
    EXPECT_EQ(progress = drill_area3_progress(s, progress, 70, 0), 66u);
    EXPECT_EQ(s.phase, 3);
    EXPECT_EQ(progress = drill_area3_progress(s, progress, 70, 4), 66u) << "new enemies are no falls";
    EXPECT_EQ(progress = drill_area3_progress(s, progress, 70, 0), 70u);
    EXPECT_EQ(s.phase, 0);
    EXPECT_EQ(drill_area3_progress(s, progress, 71, 0), 71u);
}

TEST(DrillAreaRules, WordValuesOfAreas21And23) {
    const struct {
        u32 count;
        s32 area21, area23;
    } cases[] = {
        { 0, 1000, 200 }, { 5, 1000, 200 }, { 6, 1200, 200 }, { 10, 1200, 200 }, { 11, 1400, 200 },
        { 16, 1550, 200 }, { 17, 1550, 300 }, { 20, 1550, 300 }, { 21, 1750, 300 }, { 25, 1750, 400 },
        { 41, 1750, 500 }, { 51, 1750, 600 }, { 60, 1750, 600 }, { 61, 1750, 700 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drill_area21_source(c.count), c.area21) << c.count;
        EXPECT_EQ(drill_area23_source(c.count), c.area23) << c.count;
    }
}

// Area 23 counts a frame in which a word was finished and none is held. The shots that struck
// a body part on the way are no defeats.
TEST(DrillAreaRules, AreaTwentyThreeCountsDefeatsOnlyWithoutAHeldWord) {
    g_active_player = 0;
    player_record& r = g_players[0];
    r.progress = 0;
    r.awards[0] = 0;
    g_drill.work = 0;
    g_target_player_lock[0] = 3;
    r.prop_shots = 5;   // the keys of a word struck its zombie
    drill_area_rules_step(23);
    EXPECT_EQ(r.progress, 0u) << "keys are no defeat";
    r.awards[0] = 1;
    g_target_player_lock[0] = -1;
    drill_area_rules_step(23);
    EXPECT_EQ(r.progress, 1u) << "a frame with a defeat counts one";
    r.prop_shots = 9;
    drill_area_rules_step(23);
    EXPECT_EQ(r.progress, 1u) << "no new defeat, no progress";
    r.awards[0] = 2;
    g_target_player_lock[0] = 4;
    drill_area_rules_step(23);
    EXPECT_EQ(r.progress, 1u) << "a held word takes the defeat away";
    drill_area_rules_step(23);
    EXPECT_EQ(r.progress, 1u) << "and it is not counted later";
    g_target_player_lock[0] = -1;
    r.awards[0] = 0;
    r.prop_shots = 0;
}

TEST(DrillAreaRules, AreasOneAndTwentyThreeCountWordsAsDefeats) {
    player_record r{};
    r.awards[0] = 4;
    r.prop_shots = 25;
    for (const u32 area : { 1u, 23u }) EXPECT_EQ(drill_defeats(area, r), 4) << area;
    for (const u32 area : { 5u, 7u }) EXPECT_EQ(drill_defeats(area, r), 25) << area;
}

TEST(DrillAreaRules, AreaThirteenSendsItsStoopedZombiesStandingCloseToStrikeBeforePathFrame91) {
    auto waiting = std::make_unique<actor>();
    auto walking = std::make_unique<actor>();
    auto other_kind = std::make_unique<actor>();
    auto eye = std::make_unique<actor>();
    eye->pos[0] = 30.0f;   // off to the zombie's right and behind it
    eye->pos[2] = 40.0f;
    g_active_player = 0;
    g_players[0].avatar = eye.get();
    waiting->model.model_type = 6;
    waiting->state = 2;
    waiting->step = 4;
    other_kind->state = 2;
    g_target_table[2] = other_kind.get();
    walking->model.model_type = 6;
    walking->state = 1;
    g_target_table[0] = waiting.get();
    g_target_table[1] = walking.get();
    g_camera_path_frame = 91;
    drill_area13_after_step();
    EXPECT_EQ(waiting->state, 2) << "from frame 91 on they are left alone";
    EXPECT_EQ(waiting->word_class & word_class_word_off, 0u);
    g_camera_path_frame = 90;
    drill_area13_after_step();
    EXPECT_EQ(waiting->state, 3);
    EXPECT_EQ(waiting->step, 0);
    // A zombie looks along its local -z: facing the player, the offset from the player to it
    // lies straight ahead of its +z.
    EXPECT_NEAR(actor_angle_to_point(waiting.get(), waiting->pos[0] - eye->pos[0], waiting->pos[2] - eye->pos[2]), 0, 2)
        << "it turns to face the player";
    EXPECT_NE(waiting->word_class & word_class_word_off, 0u) << "the words go";
    EXPECT_EQ(walking->state, 1) << "only those standing close in state 2 strike";
    EXPECT_NE(walking->word_class & word_class_word_off, 0u);
    EXPECT_EQ(other_kind->state, 2) << "only the stooped kind";
    g_target_table[0] = g_target_table[1] = g_target_table[2] = nullptr;
    g_players[0].avatar = nullptr;
    g_camera_path_frame = 0;
}

TEST(DrillAreaRules, AreaTwentyOneCountsThreeSecondsThenAFadingGo) {
    constexpr u32 digit0 = minigame_picture_time_digit0, tick = 0xa00a9;
    const struct {
        s32 timer;
        u32 picture;
        f32 alpha;
        u32 cue;
    } counts[] = {
        { 181, 0, 0.0f, 0 },                       // a longer walk shows nothing before its last three seconds
        { 180, digit0 + 3, 1.0f, 0 },   { 179, digit0 + 3, 59.0f / 60, tick }, { 121, digit0 + 3, 1.0f / 60, 0 },
        { 120, digit0 + 2, 1.0f, 0 },   { 119, digit0 + 2, 59.0f / 60, tick },
        { 60, digit0 + 1, 1.0f, 0 },    { 59, digit0 + 1, 59.0f / 60, tick },  { 1, digit0 + 1, 1.0f / 60, 0 },
        { 0, 0, 0.0f, 0 },
    };
    for (const auto& c : counts) {
        const drill_countdown_look l = drill_countdown_at(c.timer);
        EXPECT_EQ(l.picture, c.picture) << c.timer;
        EXPECT_FLOAT_EQ(l.alpha, c.alpha) << c.timer;
        EXPECT_EQ(l.cue, c.cue) << c.timer;
    }
    EXPECT_EQ(drill_countdown_go(60).picture, u32(minigame_picture_go));
    EXPECT_FLOAT_EQ(drill_countdown_go(60).alpha, 1.0f);
    EXPECT_FLOAT_EQ(drill_countdown_go(1).alpha, 1.0f / 60);
    EXPECT_EQ(drill_countdown_go(0).picture, 0u);
    EXPECT_EQ(drill_countdown_go(61).picture, 0u);
}

} // namespace
