// Timed captions against a recording of the picture draws and voice cues: which column a row
// reads, the caption's frames, game mode 7's voice alone, skips, rows past the table; and the
// caption data the program keeps, once.
#include <string>

#include "typing_play_fixture.h"

#include "caption_content.h"
#include "font_code_map.h"
#include "hud_captions.h"
#include "picture_content.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

struct Captions : Play {
    Captions() { clear_skips(); }
    ~Captions() { clear_skips(); }
    static void clear_skips() { g_event_skip = 0, g_skip_prompt_used = 0; }
    static bool running() { return task_get_root()->first_pre != nullptr; }
    // One frame: the caption picture drawn, or 0.
    u32 step() {
        g_calls.clear();
        frame();
        for (const call& c : g_calls)
            if (c.name == "sprite_draw") return u32(c.args[0]);
        return 0;
    }
};

u32 voices() {
    u32 n = 0;
    for (const call& c : g_calls)
        if (c.name == "sound_play_cue" && (u32(c.args[0]) >> 28) == 2) ++n;
    return n;
}

TEST(Captions, TheRowsColumnFollowsWhoPlaysAndAZeroColumnShowsNothing) {
    // Row 16 reads 16 for player 1 alone, 0 for player 2 alone and 259 for both; record 3 has
    // no voice.
    ASSERT_EQ(caption_index_table[16], (caption_row{ 16, 0, 259 }));
    ASSERT_EQ(caption_records[3].voice, 0u);
    struct Case { u32 scene; s32 active; u32 row; u16 record; };
    const Case cases[] = {
        { scene_stage_play, 0, 16, 16 },  { scene_stage_play, 1, 16, 0 },   { scene_stage_play, 2, 16, 259 },
        { scene_stage_play, -1, 16, 16 },   // no active player: player 1's column
        { scene_attract, 2, 16, 16 },       { scene_attract_2, 2, 16, 16 },  // the attract scenes read column 0
        { scene_stage_play, 0, 3, 3 },      // a caption without a voice
        { scene_stage_play, 2, 0, 0 },      // row 0 is no caption
    };
    for (const Case& c : cases) {
        Captions play;
        g_scene = c.scene;
        g_active_player = c.active;
        EXPECT_EQ(hud_caption_record_for(c.row), c.record) << c.scene << "/" << c.active;
        hud_caption_show(c.row);
        const caption_record& r = caption_records[c.record];
        EXPECT_EQ(voices(), r.voice ? 1u : 0u) << c.scene << "/" << c.active;
        if (r.voice) {
            EXPECT_EQ(cue_count(r.voice), 1u);
        }
        EXPECT_EQ(play.running(), c.record != 0);
        const u32 shown = play.step();
        EXPECT_EQ(shown, r.picture) << c.scene << "/" << c.active;
        if (shown) {
            // picture, x, y, depth, scale x, scale y, colour, flags
            const std::vector<f64> expected = { f64(r.picture), r.x, r.y, 1, 1, 1, 0, 7 };
            EXPECT_EQ(g_calls[0].args, expected);
        }
    }
}

TEST(Captions, ACaptionShowsForItsDurationAndGameMode7HasTheVoiceAlone) {
    for (const u32 row : { 1u, 200u }) {
        Captions play;
        g_active_player = 0;
        const caption_record& r = caption_records[caption_index_table[row][0]];
        hud_caption_show(row);
        u32 drawn = 0, frames = 0;
        while (play.running() && frames < 1000) {
            ++frames;
            if (play.step() == r.picture) ++drawn;
        }
        EXPECT_EQ(frames, r.duration) << "the countdown starts at the duration, row " << row;
        EXPECT_EQ(drawn, r.duration - 1u) << "the last frame ends the task, row " << row;
    }
    Captions play;
    g_game_mode = 7;
    g_active_player = 2;
    hud_caption_show(1);
    EXPECT_EQ(cue_count(caption_records[caption_index_table[1][2]].voice), 1u);
    EXPECT_FALSE(play.running()) << "no picture in game mode 7";
}

TEST(Captions, ASkipEndsTheCaptionTheNextFrameAndStopsNewOnes) {
    for (u32* skip : { &g_event_skip, &g_skip_prompt_used }) {
        Captions play;
        g_active_player = 0;
        hud_caption_show(1);
        EXPECT_NE(play.step(), 0u);
        *skip = 1;
        EXPECT_EQ(play.step(), 0u);
        EXPECT_FALSE(play.running());
        g_calls.clear();
        hud_caption_show(2);
        EXPECT_TRUE(g_calls.empty()) << "no voice while skipping";
        EXPECT_FALSE(play.running());
    }
}

TEST(Captions, ARowPastTheTableIsIgnored) {
    Captions play;
    g_active_player = 2;
    for (const u32 row : { caption_row_count, caption_row_count + 1000, 0xFFFFFFFFu }) {
        hud_caption_show(row);
        EXPECT_EQ(hud_caption_record_for(row), 0u);
    }
    EXPECT_EQ(voices(), 0u);
    EXPECT_FALSE(play.running());
}

TEST(CaptionData, RecordsRowsDurationsAndPicturesOfThePack) {
    ASSERT_EQ(caption_records.size(), 402u);
    ASSERT_EQ(caption_index_table.size(), 244u);
    EXPECT_EQ(caption_records[0].picture, 0u);
    EXPECT_EQ(caption_records[0].voice, 0u);
    std::vector<bool> used(caption_records.size(), false);
    for (const caption_row& row : caption_index_table)
        for (u16 k : row) {
            ASSERT_LE(k, 401u);
            used[k] = true;
        }
    for (u32 k = 1; k < caption_records.size(); ++k) {
        const caption_record& r = caption_records[k];
        EXPECT_TRUE(used[k]) << "record " << k << " is shown by some row";
        EXPECT_GE(r.duration, 35u) << k;
        EXPECT_LE(r.duration, 620u) << k;
        ASSERT_LT(r.picture, picture_id_count) << k;
        EXPECT_EQ(picture_table.group[r.picture], picture_caption_group_number) << "record " << k << " picture " << r.picture;
    }
    // Each line fits its picture, and the skip prompt's picture is there.
    for (u32 line = 0; line < caption_line_count; ++line) {
        const u16 id = u16(caption_picture_first + line);
        const picture_def& p = picture_caption_pictures[picture_table.index[id]];
        EXPECT_EQ(p.id, id);
        EXPECT_LE(s32(caption_line_chars(line) * font_glyph_side), p.width) << line;
    }
    EXPECT_EQ(picture_table.group[676], picture_caption_group_number);
}

} // namespace

// The chain's caption (row 131) shows a line of its own, alone and with both players, and a line
// added for it moves no other row: the rows around it and those that wrap keep their lines.
TEST(CaptionData, TheChainsCaptionHasItsOwnLineAndEveryOtherRowKeepsItsLine) {
    const std::string chain_line = "\x89\xba\x82\xa9\x82\xe7\x97\x88\x82\xe9\x82\xbc\x81\x49";   // "it comes from below!"
    struct Case {
        u16 row;
        u32 column;
        const char* line;
    };
    const Case cases[] = {
        { 131, 0, chain_line.c_str() },
        { 131, 2, chain_line.c_str() },
        { 1, 0, caption_lines[0] },
        { 29, 0, caption_lines[0] },     // the rows wrap after the 28 shared lines
        { 29, 2, caption_lines[0] },
        { 130, 0, caption_lines[17] },
        { 132, 0, caption_lines[19] },
        { 243, 0, caption_lines[18] },
    };
    for (const Case& c : cases) {
        const caption_record& r = caption_records[caption_index_table[c.row][c.column]];
        ASSERT_GE(r.picture, caption_picture_first);
        ASSERT_LT(r.picture, caption_picture_first + caption_line_count);
        EXPECT_STREQ(caption_lines[r.picture - caption_picture_first], c.line) << "row " << c.row << " column " << c.column;
    }
}
