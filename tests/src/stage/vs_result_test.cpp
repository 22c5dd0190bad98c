// The VS Boss result: where a time goes in the chapter's list, who types a name, the
// confirmation, and the way back to the VS Boss menu with or without a save.
#include "../typing/typing_play_fixture.h"

#include "../../../tools/content/layout_content.h"

#include <string>

#include "frontend_services.h"
#include "game_update.h"
#include "layout_file.h"
#include "layouts.h"
#include "name_entry.h"
#include "rank_layout.h"
#include "stage_progress.h"
#include "rank_pictures.h"
#include "vs_boss_pictures.h"
#include "vs_result.h"

using namespace play_test;

namespace {

// The initialiser runs before main, so the environment is registered by the time the tests start.
// The test framework then owns it, and nothing reads the pointer.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

constexpr u32 pad_confirm = 0x80008;
// Keys are USB HID usage numbers, not ASCII codes; the bare 0x3B further down is F2 in the same
// numbering.
constexpr u8 enter = 0x28, escape = 0x29, up = 0x52;

// The chapters' lists lie back to back in the user data, so chapter 3 begins 3 *
// rank_vsboss_list_rows entries in. The pointer is into the live data: writes through it change
// what the result screen reads. The chapter is not range checked.
rank_entry* list(u32 chapter) {
    return reinterpret_cast<rank_entry*>(g_user_data + rank_vsboss_lists_offset) + chapter * rank_vsboss_list_rows;
}
// Empties the whole list, then writes the times in the order given, so they must already ascend
// and be no more than the list has rows. Row i gets a one-letter name: in the list for chapter 3,
// 100 is "a" and 500 is "e".
void fill(u32 chapter, std::initializer_list<s32> times) {
    rank_entry* l = list(chapter);
    std::memset(l, 0, rank_vsboss_list_rows * sizeof(rank_entry));
    u32 i = 0;
    for (s32 t : times) {
        l[i].value = t;
        l[i].name[0] = char('a' + i);
        ++i;
    }
}

// Sets up a finished fight in chapter 3 against a full list, so a time that ranks pushes 1000 out.
// The globals must be set before vs_result_setup, which already places the time, and g_calls is
// emptied first so that the counts cover set-up as well.
struct Result : Play {
    Result(s16 lives, s32 time) {
        g_game_mode = 4;
        g_course = 3;
        g_active_player = 0;
        g_players[0].lives = lives;
        g_boss_time = time;
        g_new_record = 0;
        fill(3, { 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 });
        g_calls.clear();
        vs_result_setup();
    }
    ~Result() { g_pad_pressed = 0; }
    // Presses one key for exactly one step. Releasing first makes the same key twice in a row
    // count as two presses, and releasing afterwards keeps it from being held through later
    // frames. Code 0 steps with no key down.
    void key(u8 code) {
        release_keys();
        if (code) press(0, { code });
        vs_result_step();
        release_keys();
    }
    void type(const char* letters) {
        for (const char* c = letters; *c; ++c) key(key_of(*c));
    }
    void frames(u32 n) {
        for (u32 i = 0; i < n; ++i) vs_result_step();
    }
    // The pad bit is up for a single step, so a later call is a new press.
    void confirm_pad() {
        g_pad_pressed = pad_confirm;
        vs_result_step();
        g_pad_pressed = 0;
    }
    void shown() { frames(60); }   // the fade in is over
};

// Ranks are row indices from 0. A tie goes below the time it equals: 500 matches index 4 and lands
// at 5, while 1000 matches the last row and so falls off the list.
TEST(VsResult, ATimeGoesAfterTheEqualAndFasterTimes) {
    struct Case {
        std::vector<s32> times;
        s32 time;
        u32 rank;
    };
    const Case cases[] = {
        { {}, 900, 0 },
        { { 100, 200, 300 }, 400, 3 },
        { { 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 }, 500, 5 },   // equal to the fifth: sixth row
        { { 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 }, 50, 0 },
        { { 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 }, 1000, vs_result_not_ranked },
        { { 100 }, 0, vs_result_not_ranked },   // no time: no row
    };
    for (const Case& c : cases) {
        std::memset(list(7), 0, rank_vsboss_list_rows * sizeof(rank_entry));
        for (u32 i = 0; i < c.times.size(); ++i) list(7)[i].value = c.times[i];
        const u32 rank = vs_rank_insert(7, c.time);
        EXPECT_EQ(rank, c.rank) << c.time;
        // Every row in order, the new time in its place, the last row dropped when full.
        std::vector<s32> expected = c.times;
        // A rank that is no row leaves the expected list as it was. The resize then does both
        // remaining jobs: it cuts the eleventh value after an insert into a full list, and pads a
        // short one with the zeros of empty rows.
        if (rank < vs_result_rows) expected.insert(expected.begin() + rank, c.time);
        expected.resize(vs_result_rows, 0);
        for (u32 i = 0; i < vs_result_rows; ++i) EXPECT_EQ(list(7)[i].value, expected[i]) << c.time << " row " << i;
    }
    EXPECT_EQ(vs_rank_insert(14, 100), vs_result_not_ranked) << "no list past chapter 13";
}

TEST(VsResult, ANameTypedAndConfirmedGoesIntoTheRowAndIsSaved) {
    Result r(3, 450);
    EXPECT_EQ(g_scene_state, 16u);
    EXPECT_EQ(g_vs_result.rank, 4u);
    // The entry values as this test walks through them: 1 while typing, 3 with No highlighted, 2
    // with Yes highlighted, 0 once no name is being entered.
    EXPECT_EQ(g_vs_result.entry, 1u);
    EXPECT_EQ(list(3)[4].value, 450);
    EXPECT_EQ(list(3)[5].value, 500);
    r.shown();
    r.type("KATANAMIMIMI");   // six kana: cut to five
    EXPECT_EQ(g_name_input_line.length, 5u);
    EXPECT_GT(cue_count(0x736A9), 0u);
    r.key(enter);
    EXPECT_EQ(g_vs_result.entry, 3u) << "the confirmation opens on No";
    EXPECT_EQ(cue_count(0x536A9), 1u);
    r.key(up);
    EXPECT_EQ(g_vs_result.entry, 2u);
    EXPECT_EQ(cue_count(0x3E16A9), 1u);
    // Yes is already highlighted, and cue counts add up over the whole test, so an unchanged 1
    // means this press was silent.
    r.key(up);
    EXPECT_EQ(cue_count(0x3E16A9), 1u) << "no cue when the highlight stays";
    r.key(enter);
    EXPECT_EQ(g_vs_result.entry, 0u);
    EXPECT_EQ(g_new_record, 1u);
    EXPECT_EQ(std::string(list(3)[4].name), std::string(g_name_input_line.text));
    EXPECT_EQ(std::string(list(3)[4].name).size(), 10u) << "five two-byte characters";

    // The name is stored by now, so confirm starts the fade out; the scene changes only after it,
    // within the 60 steps that follow.
    r.confirm_pad();
    r.frames(60);
    EXPECT_EQ(g_scene_state, 1u);
    EXPECT_EQ(g_stage, 0u);
    EXPECT_EQ(g_area, 16u);
    EXPECT_EQ(cue_count(0x336A9), 1u);
    EXPECT_EQ(count_calls("save_user_data_if_enabled", 0), 1u);
}

TEST(VsResult, AFirstEnterOnAnEmptyNameIsRefusedOnce) {
    Result r(3, 150);
    r.shown();
    r.key(enter);
    EXPECT_EQ(g_vs_result.entry, 1u) << "still typing";
    EXPECT_EQ(cue_count(name_entry_cue_refused), 1u);
    EXPECT_EQ(cue_count(0x536A9), 0u);
    r.key(enter);
    EXPECT_EQ(g_vs_result.entry, 3u) << "a second Enter asks about the empty name";
    EXPECT_EQ(cue_count(name_entry_cue_refused), 1u);
}

// Up moves the highlight to Yes before Escape, so this shows that leaving stores nothing even from
// there. The time 150 has been in row 1 since set-up; only its name is still missing.
TEST(VsResult, EscapeInTheConfirmationGoesBackToTypingWithoutStoring) {
    Result r(3, 150);
    r.shown();
    r.type("KA");
    r.key(enter);
    r.key(up);
    r.key(escape);
    EXPECT_EQ(g_vs_result.entry, 1u);
    EXPECT_EQ(cue_count(0x500A9), 1u);
    EXPECT_EQ(list(3)[1].name[0], 0) << "the row keeps its empty name";
    EXPECT_EQ(g_new_record, 0u);
    r.confirm_pad();
    EXPECT_EQ(g_vs_result.phase, 1) << "no fade while a name is being typed";
}

TEST(VsResult, WithoutLivesNoNameIsEnteredAndNothingIsSaved) {
    // A time of 50 would beat the whole list, so it is the missing lives alone that keep it out.
    Result r(0, 50);
    EXPECT_EQ(g_vs_result.entry, 0u);
    EXPECT_EQ(g_vs_result.rank, vs_result_not_ranked);
    EXPECT_EQ(list(3)[0].value, 100) << "the list is unchanged";
    r.shown();
    r.confirm_pad();
    EXPECT_EQ(cue_count(0x236A9), 1u);
    r.frames(60);
    EXPECT_EQ(g_scene_state, 1u);
    EXPECT_EQ(count_calls("save_user_data_if_enabled", 0), 0u);
    EXPECT_EQ(count_calls("save_user_data_if_enabled", 1), 0u);
}

// The ranking font's glyphs drawn in a row of cells from (x, y): how many.
u32 glyphs_at(f32 x, f32 y) {
    u32 n = 0;
    for (const call& c : g_calls) {
        if (c.name != "sprite_draw_uv" || c.args[0] != f64(picture_rank_sheet)) continue;
        // The window is six 16-wide cells, one more than the longest name, with 1 of slack on the
        // left. Vertically it takes less than 10 either side, to keep neighbouring rows out.
        if (c.args[1] >= x - 1 && c.args[1] < x + 16 * 6 && c.args[2] > y - 10 && c.args[2] < y + 10) ++n;
    }
    return n;
}
// Returns the pictures numbered first up to, but not including, first + count, in drawing order
// and with repeats, so callers can compare sequence as well as presence.
std::vector<u32> pictures_drawn(u32 first, u32 count) {
    std::vector<u32> out;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw_params" && c.args[0] >= first && c.args[0] < first + count) out.push_back(u32(c.args[0]));
    return out;
}

// Loads the layout tables afresh for each test. A failed load is a fatal failure in SetUp, so the
// test body is then skipped.
struct Drawing : ::testing::Test {
    void SetUp() override {
        layout_register_clear();
        const std::vector<u8> file = wqcontent::layoutFile();
        ASSERT_EQ(layout_tables_load_from(file.data(), u32(file.size())), 1u);
    }
    void TearDown() override {
        layout_tables_forget();
        layout_register_clear();
    }
};

// Where the result waits for a key it shows the key; not while it fades, nor while a name is
// typed (the typing prompt speaks there).
TEST_F(Drawing, TheKeyHintShowsOnlyWhileTheResultWaitsForIt) {
    // Counts over everything recorded since the last clear, hence the clear and single step before
    // most checks. The first check has no clear, so it covers all 30 steps of the fade in.
    const auto hints = [] { return pictures_drawn(vs_picture_result_enter_hint, 1).size(); };
    {
        Result r(0, 50);
        r.frames(30);
        EXPECT_EQ(hints(), 0u) << "fading in";
        r.shown();
        g_calls.clear();
        r.frames(1);
        EXPECT_EQ(hints(), 1u) << "waiting for Enter";
        r.confirm_pad();
        g_calls.clear();
        r.frames(1);
        EXPECT_EQ(hints(), 0u) << "fading out";
    }
    Result r(3, 50);   // ranked: a name to type
    r.shown();
    g_calls.clear();
    r.frames(1);
    EXPECT_EQ(g_vs_result.entry, 1u);
    EXPECT_EQ(hints(), 0u) << "typing a name";
}

TEST_F(Drawing, RowsShowTheirNamesAndTheRankedRowTheNameBeingTyped) {
    Result r(3, 450);   // ranked fifth
    // Names are replaced after the constructor, which fills in its own. Each kana is two bytes in
    // Shift-JIS, so these six bytes must come out as three glyphs.
    std::strcpy(list(3)[0].name, "\x82\xa0\x82\xa2\x82\xa4");   // three kana
    std::strcpy(list(3)[1].name, "\x82\xa9");
    std::memset(list(3)[2].name, 0, sizeof list(3)[2].name);
    r.shown();
    r.type("KANA");
    ASSERT_EQ(std::string(g_name_input_line.text).size(), 4u);
    g_calls.clear();
    vs_result_step();
    EXPECT_EQ(glyphs_at(vs_row_name_x, vs_row_y), 3u) << "row 1's name";
    EXPECT_EQ(glyphs_at(vs_row_name_x, vs_row_y + vs_row_step), 1u);
    EXPECT_EQ(glyphs_at(vs_row_name_x, vs_row_y + 2 * vs_row_step), 0u) << "an empty name draws nothing";
    EXPECT_EQ(glyphs_at(vs_row_name_x, vs_row_y + 4 * vs_row_step), 2u) << "the ranked row: the two kana typed";
    EXPECT_EQ(glyphs_at(vs_typed_name_x, vs_typed_name_y), 2u) << "the name being typed in its own place";
    // A lit button is the picture three after its unlit one: +3 in place of +0 for the first page,
    // and +4 in place of +1 after F2.
    EXPECT_EQ(pictures_drawn(vs_picture_page_button_first, 6),
              (std::vector<u32>{ vs_picture_page_button_first + 3u, vs_picture_page_button_first + 1u,
                                 vs_picture_page_button_first + 2u }))
        << "the current page lit";
    EXPECT_EQ(pictures_drawn(vs_picture_result_typing, 1).size(), 1u) << "the blinking prompt while typing";

    r.key(0x3B);   // F2
    g_calls.clear();
    vs_result_step();
    EXPECT_EQ(pictures_drawn(vs_picture_page_button_first, 6),
              (std::vector<u32>{ vs_picture_page_button_first + 0u, vs_picture_page_button_first + 4u,
                                 vs_picture_page_button_first + 2u }));

    // Stored: the row shows it from the list, the typing place is empty, no page lit.
    r.key(enter);
    r.key(up);
    r.key(enter);
    ASSERT_EQ(g_vs_result.entry, 0u);
    g_calls.clear();
    vs_result_step();
    // The same two glyphs now come from the stored name, as the input line is no longer shown.
    EXPECT_EQ(glyphs_at(vs_row_name_x, vs_row_y + 4 * vs_row_step), 2u);
    EXPECT_EQ(glyphs_at(vs_typed_name_x, vs_typed_name_y), 0u);
    EXPECT_EQ(pictures_drawn(vs_picture_page_button_first, 6),
              (std::vector<u32>{ vs_picture_page_button_first + 0u, vs_picture_page_button_first + 1u,
                                 vs_picture_page_button_first + 2u }));
    EXPECT_TRUE(pictures_drawn(vs_picture_result_typing, 1).empty());
}

} // namespace
