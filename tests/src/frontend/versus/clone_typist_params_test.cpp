// The clone's parameter block and behaviour record from the chosen list entry's statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "clone_list.h"
#include "clone_typist.h"
#include "game_state.h"
#include "stage_services.h"
#include "user_data.h"
#include "versus_controller.h"

// Checks how recorded play becomes the figures the computer opponent plays by. A test writes raw
// counters into list entry 2, sets the globals that describe the situation, calls
// clone_ai_params_from_record and reads the parameter block and the behaviour record. Speeds come
// out in keys per minute, accuracies in hundredths of a percent and reactions in frames. All of
// this state is global, so the fixture resets it before each test, while repeated calls within one
// test see what the earlier calls left.
extern s32 g_word_category;   // word_source.h, whose grade names clash with the clone list's

namespace {

// Copied byte for byte into the entry's statistics, so the order and width of the fields must
// match the layout the reader expects: seven u32, 28 bytes a row.
struct Row {
    u32 frames, keys, attempts, hits, cleared, reaction_frames, reactions;
};

struct CloneParams : ::testing::Test {
    u16* p = g_clone_typist_params;
    clone_typist_behaviour& b = g_clone_typist_behaviour;

    void SetUp() override {
        std::memset(g_clone_list, 0, sizeof g_clone_list);
        // An index other than 0, so that code ignoring the selection would read a zeroed entry and
        // fail.
        g_clone_selected = 2;
        g_clone_list[2].valid = 1;
        std::memset(g_clone_typist_params, 0, sizeof g_clone_typist_params);
        std::memset(&g_clone_typist_behaviour, 0, sizeof g_clone_typist_behaviour);
        std::memset(g_user_data, 0, sizeof g_user_data);
        g_stage = 0;
        g_area = 0;
        g_event_value = 0;
        g_boss_duel_flag = 0;
        g_word_category = -1;
        g_clone_grade_settings.magician_compensation_speed = 0.8f;
        g_clone_grade_settings.magician_compensation_reflex = 1.5f;
        g_clone_grade_settings.boss3_compensation_reflex = 1.5f;
    }
    // A method's block is 48 rows long, so method 1, row 1 lands at row 49 of the entry, byte
    // 1372.
    void put(u32 method, u32 row, Row r) {
        std::memcpy(g_clone_list[2].statistics + (method * 48 + row) * sizeof r, &r, sizeof r);
    }
    // Every row of the block with figures of its own: speed 100 + row, accuracy 9000 + 10 x
    // row, reaction 20 + row.
    void fill(u32 method) {
        // Row 5 for example: 105 keys in 3600 frames is 105 a minute, 905 hits of 1000 is 9050,
        // and 250 frames over 10 reactions is 25. A wrong row therefore shows in every figure.
        for (u32 r = 0; r < 48; ++r) put(method, r, { 3600, 100 + r, 1000, 900 + r, 0, 10 * (20 + r), 10 });
    }
};

TEST_F(CloneParams, TheSituationPicksTheStatisticsRow) {
    // Stage 16 maps its area to row area + 13, so area 5 gives 18 and area 27 gives 40, while
    // areas 4 and 29 fall outside and give row 0. A duel during an event takes row 9 in stages 2
    // and 5, and category 4 takes row 13 ahead of the stage 3 event's row 10.
    struct Case {
        u32 stage, area, event, duel;
        s32 category;
        u32 row;
    } cases[] = {
        { 0, 0, 0, 0, -1, 1 },  { 1, 0, 0, 0, -1, 2 },  { 6, 0, 0, 0, -1, 2 },   { 2, 0, 0, 0, -1, 3 },
        { 3, 0, 0, 0, -1, 4 },  { 4, 0, 0, 0, -1, 5 },  { 5, 0, 0, 0, -1, 6 },   { 0, 0, 1, 0, -1, 7 },
        { 1, 0, 1, 0, -1, 8 },  { 2, 0, 1, 1, -1, 9 },  { 2, 0, 1, 0, -1, 3 },   { 3, 0, 1, 0, -1, 10 },
        { 4, 0, 1, 0, -1, 11 }, { 5, 0, 1, 1, -1, 9 },  { 5, 0, 1, 0, -1, 12 },  { 6, 0, 1, 0, -1, 2 },
        { 3, 0, 1, 0, 4, 13 },  { 16, 5, 0, 0, -1, 18 }, { 16, 27, 0, 0, -1, 40 }, { 16, 4, 0, 0, -1, 0 },
        { 16, 29, 0, 0, -1, 0 }, { 9, 0, 0, 0, -1, 0 },
    };
    fill(0);
    put(1, 0, { 3600, 7, 1000, 500, 0, 50, 10 });   // the other method's block is not read
    for (const Case& c : cases) {
        g_stage = c.stage;
        g_area = u16(c.area);
        g_event_value = c.event;
        g_boss_duel_flag = c.duel;
        g_word_category = c.category;
        clone_ai_params_from_record();
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " area " << c.area << " event " << c.event
                                        << " duel " << c.duel << " category " << c.category);
        EXPECT_EQ(p[typist_speed_low], 100 + c.row);
        EXPECT_EQ(p[typist_speed_high], 100 + c.row);
        EXPECT_EQ(p[typist_accuracy_low], 9000 + 10 * c.row);
        for (u32 i : { typist_reaction_low, typist_overdue_low, typist_area_a_low, typist_area_b_low })
            EXPECT_EQ(p[i], 20 + c.row) << i;
        // The upper bound is the low one plus 3 when the picked row has figures of its own. That
        // holds for row 0 too when the situation leads straight to it.
        for (u32 i : { typist_reaction_high, typist_overdue_high, typist_area_a_high, typist_area_b_high })
            EXPECT_EQ(p[i], 23 + c.row) << i;
        EXPECT_EQ(p[typist_mark_preference], 100);
    }
}

TEST_F(CloneParams, ASituationNeverPlayedFallsBackToAllPlayWithANarrowerReaction) {
    put(0, 0, { 7200, 600, 1000, 950, 0, 300, 12 });   // 300 keys a minute, 95 %, 25 frames
    // Its other counters would give 3600 keys a minute and 10 frames, so the results below show
    // that missing attempts alone discard the whole row.
    put(0, 1, { 100, 100, 0, 0, 0, 10, 1 });           // no attempts
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_speed_low], 300);
    EXPECT_EQ(p[typist_accuracy_high], 9500);
    EXPECT_EQ(p[typist_reaction_low], 25);
    // One above the low bound, where a row with its own figures gets three.
    EXPECT_EQ(p[typist_reaction_high], 26);
}

TEST_F(CloneParams, TheInputMethodPicksTheBlock) {
    fill(0);
    put(1, 1, { 3600, 444, 100, 50, 0, 70, 7 });
    g_user_data[user_data_input_method] = 1;
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_speed_low], 444);
    EXPECT_EQ(p[typist_accuracy_low], 5000);
    EXPECT_EQ(p[typist_reaction_low], 10);
}

TEST_F(CloneParams, ZeroDivisorsGiveZero) {
    // Row 1, the one for stage 0, is empty, so this row is used, and each of its three divisors
    // (frames, attempts, reactions) is zero under a non-zero count.
    put(0, 0, { 0, 500, 0, 40, 0, 90, 0 });
    // The reset leaves zeros, which could not be told from a written 0; the pattern shows which
    // entries the call left alone.
    std::memset(p, 0x55, 18 * sizeof(u16));
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_speed_low], 0);
    EXPECT_EQ(p[typist_accuracy_low], 0);
    EXPECT_EQ(p[typist_reaction_low], 0);
    EXPECT_EQ(p[typist_reaction_high], 1);
    EXPECT_EQ(p[11], 0x5555) << "not written";
    EXPECT_EQ(p[12], 0x5555);
    EXPECT_EQ(p[13], 0x5555);
}

// Event row 11 is empty at first, so the figures come from row 0 and not from the stage's own row
// 5: the accuracy is 8000, not 9000. Products are cut to whole numbers, so 25 x 1.5 = 37.5 gives
// 37.
TEST_F(CloneParams, InTheStage4FightACloneWithoutItsFiguresReactsLaterAndNeverMissesTheMarkedEnemy) {
    put(0, 0, { 3600, 200, 1000, 800, 0, 250, 10 });   // 200 keys a minute, 25 frames
    put(0, 5, { 3600, 180, 1000, 900, 0, 300, 10 });   // stage 4 itself
    g_stage = 4;
    g_event_value = 1;
    clone_ai_params_from_record();
    for (u32 i : { typist_reaction_low, typist_overdue_low, typist_area_a_low, typist_area_b_low })
        EXPECT_EQ(p[i], 37) << i << ": 25 x 1.5";
    for (u32 i : { typist_reaction_high, typist_overdue_high, typist_area_a_high, typist_area_b_high })
        EXPECT_EQ(p[i], 39) << i << ": 26 x 1.5";
    EXPECT_EQ(p[typist_accuracy_low], 8000);
    EXPECT_TRUE(b.valid & typist_valid_stage4);
    EXPECT_EQ(b.stage4_speed_low, 160) << "all play x 0.8";
    EXPECT_EQ(b.stage4_speed_high, 160);
    // Full accuracy whatever was recorded: 80 % here, and 99 % further down once the fight has its
    // own row.
    EXPECT_EQ(b.stage4_accuracy_low, 10000);
    EXPECT_EQ(b.stage4_accuracy_high, 10000);

    // Outside the fight the reactions are the stage's own.
    g_event_value = 0;
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_reaction_low], 30);
    EXPECT_EQ(b.stage4_speed_low, 160);

    // With figures of the fight: its speed, no compensation.
    put(0, 11, { 3600, 330, 1000, 990, 0, 400, 10 });
    g_event_value = 1;
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_reaction_low], 40);
    EXPECT_EQ(b.stage4_speed_low, 330);
    EXPECT_EQ(b.stage4_accuracy_high, 10000);

    // Factors from the settings file that make no sense give 0, not an undefined conversion.
    put(0, 11, { 0, 0, 0, 0, 0, 0, 0 });
    g_clone_grade_settings.magician_compensation_reflex = -3.0f;
    g_clone_grade_settings.magician_compensation_speed = 1e30f;
    clone_ai_params_from_record();
    // Both ends of the u16 range are clamped: 25 x -3 = -75 becomes 0, and 200 x 1e30 becomes
    // 65535.
    EXPECT_EQ(p[typist_reaction_low], 0);
    EXPECT_EQ(b.stage4_speed_low, 0xFFFF);
}

// Row 13 is read whatever the current situation is; here the stage is 0 and no category is set.
// The category_data field follows the row on each call, but the validity bit is only ever added,
// so code that needs the present state must look at category_data.
TEST_F(CloneParams, Category4FiguresSwitchTheCategoryRangesOnForGood) {
    fill(0);
    put(0, 13, { 0, 0, 0, 0, 0, 0, 0 });
    clone_ai_params_from_record();
    EXPECT_EQ(b.category_data, 0u);
    EXPECT_FALSE(b.valid & typist_valid_category);
    // 500 keys in 7200 frames is 250 a minute, and 150 hits of 200 is 7500. The missing reaction
    // figures do not matter.
    put(0, 13, { 7200, 500, 200, 150, 0, 0, 0 });
    clone_ai_params_from_record();
    EXPECT_EQ(b.category_data, 1u);
    EXPECT_TRUE(b.valid & typist_valid_category);
    EXPECT_EQ(b.category_speed_low, 250);
    EXPECT_EQ(b.category_speed_high, 250);
    EXPECT_EQ(b.category_accuracy_low, 7500);
    EXPECT_EQ(b.category_accuracy_high, 7500);
    put(0, 13, { 0, 0, 0, 0, 0, 0, 0 });
    clone_ai_params_from_record();
    EXPECT_EQ(b.category_data, 0u);
    EXPECT_TRUE(b.valid & typist_valid_category) << "the bit stays once set";
}

TEST_F(CloneParams, TheDuelReactionComesFromItsRowOrTheOverallOneWithoutRoundingFirst) {
    // 17.5 x 1.5 = 26.25 gives 26, while cutting to 17 first would give 25.5 and so 25.
    put(0, 0, { 3600, 200, 1000, 800, 0, 35, 2 });   // 17.5 frames
    p[typist_duel_low] = 11;
    p[typist_duel_high] = 12;
    g_stage = 2;
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_duel_low], 11) << "no event: kept";
    g_event_value = 1;
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_duel_low], 11) << "no duel: kept";
    g_boss_duel_flag = 1;
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_duel_low], 26) << "17.5 x 1.5, not 17 x 1.5";
    EXPECT_EQ(p[typist_duel_high], 26);
    // 90 frames over 3 reactions is 30. The duel's own row is taken without the factor, and low
    // and high are equal in both cases.
    put(0, 9, { 100, 10, 10, 10, 0, 90, 3 });
    clone_ai_params_from_record();
    EXPECT_EQ(p[typist_duel_low], 30);
    EXPECT_EQ(p[typist_duel_high], 30);
}

TEST_F(CloneParams, AChosenEntryOutsideTheListChangesNothing) {
    fill(0);
    // Just below the list, just past its end and far beyond it. A successful call writes 100 as
    // the mark preference, so a 0 there shows that nothing was stored.
    for (s32 selected : { -1, s32(clone_list_capacity), 5000 }) {
        g_clone_selected = selected;
        clone_ai_params_from_record();
        EXPECT_EQ(p[typist_mark_preference], 0) << selected;
        EXPECT_EQ(b.valid, 0u) << selected;
    }
}

TEST_F(CloneParams, EveryDecisionOfTheCloneRereadsItsStatistics) {
    fill(0);
    actor controller{};
    versus_work work{};
    work.computer = 1;
    controller.class_block = &work;
    clone_ai_step(controller);
    EXPECT_EQ(p[typist_speed_low], 101);
    // Changed between two steps with no reset or reload, so figures cached by the first step would
    // still give 101.
    put(0, 1, { 3600, 250, 1000, 900, 0, 100, 10 });
    clone_ai_step(controller);
    EXPECT_EQ(p[typist_speed_low], 250);
}

TEST_F(CloneParams, StatisticsRowsOutsideTheBlocksReadAsZeros) {
    fill(0);
    fill(1);
    const u8* s = g_clone_list[2].statistics;
    EXPECT_EQ(clone_stats_row_of(s, 0, 47).keys, 147u);
    EXPECT_EQ(clone_stats_row_of(s, 1, 0).keys, 100u);
    // Row 48 of method 0 would land on row 0 of method 1, which holds 100 keys here, so the row
    // must be checked by itself and not just the combined index. The last pair would overflow
    // method x 48 + row in 32 bits.
    for (clone_stats_row r : { clone_stats_row_of(s, 0, 48), clone_stats_row_of(s, 2, 0),
                               clone_stats_row_of(nullptr, 0, 1), clone_stats_row_of(s, 0xFFFFFFFF, 0xFFFFFFFF) })
        EXPECT_EQ(r.keys + r.frames + r.attempts, 0u);
}

} // namespace
