// The VS Boss chapter select: the carousel built from the reached chapters, the remembered
// cursor, the levels a chapter may be played at, confirming and leaving.
#include "stage_fixture.h"

#include <algorithm>

#include "actor_registry.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "event_script.h"
#include "stage_services.h"
#include "stage_progress.h"
#include "vs_boss_pictures.h"
#include "vs_boss_select.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr u32 pad_confirm = 0x80008, pad_back = 0x20002, pad_up = 0x100010, pad_down = 0x200020, pad_right = 0x800080;

void reach(std::initializer_list<u32> chapters) {
    u16 word = 0;
    for (u32 c : chapters) word = u16(word | (1u << c));
    std::memcpy(g_user_data + user_data_chapter_word, &word, sizeof word);
    u32 flags = 0x40;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
}

class VsSelect : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        target_slots_clear();
        saved_user_.assign(g_user_data, g_user_data + user_data_size);
        std::memset(g_user_data, 0, user_data_size);
        std::memset(g_boss_levels, 0, sizeof g_boss_levels);
        g_game_mode = 4;
        g_stage = 0;
        g_area = 16;
        g_vs_last_choice = 0;
        g_pad_pressed = g_pad_held = 0;
        g_scene_request = -1;
        g_scene_state = 2;
        g_course = 0;
        g_area_resume = 0;
    }
    void TearDown() override {
        g_pad_pressed = g_pad_held = 0;
        std::memcpy(g_user_data, saved_user_.data(), user_data_size);
        std::memset(g_boss_levels, 0, sizeof g_boss_levels);
        g_scene_request = -1;
        target_slots_clear();
        Stage::TearDown();
    }
    // The menu's first frame.
    void open() {
        // As the spawn code makes an object: its record cleared.
        task_clear_work(task_create(vs_boss_select_run, sizeof(actor)));
        frame();
    }
    // One frame with these pads pressed (and held).
    void press(u32 pads) {
        g_pad_pressed = g_pad_held = pads;
        frame();
        g_pad_pressed = g_pad_held = 0;
    }
    bool menu_running() { return tasks_with(vs_boss_select_run) == 1; }
    // The presenter's model set-up takes an entry of the word-target table; nothing else here does.
    u32 target_entries() {
        return u32(std::count_if(std::begin(g_target_table), std::end(g_target_table), [](const actor* a) { return a; }));
    }
    u32 cues(u32 cue) { return u32(std::count(g_cues.begin(), g_cues.end(), cue)); }
    std::vector<u8> saved_user_;
};

TEST_F(VsSelect, TheCarouselRepeatsFewChaptersAndWrapsItsCardsAroundTheCursor) {
    struct Case {
        std::vector<u32> reached;
        std::vector<s16> chapters;   // in carousel order
    };
    const Case cases[] = {
        { { 3 }, { 3, 3, 3, 3, 3 } },
        { { 0, 5 }, { 0, 5, 0, 5, 0, 5 } },
        { { 1, 2, 4 }, { 1, 2, 4, 1, 2, 4 } },
        { { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 3, 4, 5 } },
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } },
    };
    for (const Case& c : cases) {
        std::memset(g_user_data, 0, user_data_size);
        u16 word = 0;
        for (u32 ch : c.reached) word = u16(word | (1u << ch));
        std::memcpy(g_user_data + user_data_chapter_word, &word, sizeof word);
        vs_boss_menu m{};
        ASSERT_EQ(vs_carousel_build(m, 0), c.chapters.size());
        for (u32 k = 0; k < m.count; ++k) {
            EXPECT_EQ(m.entries[k].chapter, c.chapters[k]) << k;
            EXPECT_EQ(m.entries[k].brightness, k == 0 ? 1.0f : 0.3f);
        }
    }
    // Five cards around a cursor on the second: one card left of it; every x lies in -420 .. 630.
    reach({ 3 });
    vs_boss_menu m{};
    vs_carousel_build(m, 1);
    const f32 xs[5] = { -210, 0, 210, 420, 630 };
    for (u32 k = 0; k < 5; ++k) EXPECT_EQ(m.entries[k].x, xs[k]) << k;
}

TEST_F(VsSelect, TheKeptCursorIsClampedIntoACarouselThatShrank) {
    reach({ 0, 1, 2, 3, 4, 5, 6 });   // seven cards
    g_vs_last_choice = 6;
    open();
    EXPECT_EQ(g_vs_menu.cursor, 6);
    task_free_all();
    task_start_tree(nullptr);
    reach({ 2 });                      // five cards now
    open();
    ASSERT_TRUE(menu_running());
    EXPECT_EQ(g_vs_menu.count, 5u);
    EXPECT_EQ(g_vs_menu.cursor, 4);
    EXPECT_EQ(g_vs_menu.entries[4].brightness, 1.0f);
}

TEST_F(VsSelect, AnEmptyCarouselGoesBackToTheModeSelect) {
    reach({});
    open();
    EXPECT_FALSE(menu_running());
    EXPECT_EQ(g_scene_request, s32(scene_mode_select));
    EXPECT_EQ(cues(0x500A9), 1u);
}

TEST_F(VsSelect, TheLevelStaysWithinTheClearedLevelsAndFour) {
    reach({ 3, 4 });
    g_boss_levels[3] = 2;
    g_boss_levels[4] = 5;
    open();
    EXPECT_EQ(g_vs_menu.level, 2) << "a chapter starts at its cleared level";
    press(pad_up);
    EXPECT_EQ(g_vs_menu.level, 2);
    EXPECT_EQ(cues(0x700A9), 0u);
    press(pad_down);
    press(pad_down);
    press(pad_down);
    EXPECT_EQ(g_vs_menu.level, 0);
    EXPECT_EQ(cues(0x600A9), 2u);
    press(pad_up);
    EXPECT_EQ(g_vs_menu.level, 1);
    EXPECT_EQ(cues(0x700A9), 1u);

    press(pad_right);   // chapter 4, cleared five times
    EXPECT_EQ(g_vs_menu.entries[g_vs_menu.cursor].chapter, 4);
    EXPECT_EQ(g_vs_menu.level, 4);
    for (u32 f = 0; f < 10; ++f) frame();   // the scroll
    press(pad_up);
    EXPECT_EQ(g_vs_menu.level, 4);
    EXPECT_EQ(cues(0x700A9), 1u);
}

// A second visit starts a fresh menu: no scroll, hold or frame count left from the first.
TEST_F(VsSelect, ASecondVisitInheritsNothingOfTheFirst) {
    reach({ 0, 1, 2 });
    open();
    for (u32 f = 0; f < 20; ++f) frame();
    g_pad_held = pad_right;
    for (u32 f = 0; f < 10; ++f) frame();   // held: the repeat counts
    press(pad_right);                        // and a scroll starts
    frame();
    ASSERT_NE(g_vs_menu.scroll_dir, 0u);
    ASSERT_GT(g_vs_menu.frame, 20u);
    task_free_all();                         // the menu ends mid-scroll
    task_start_tree(nullptr);
    open();
    ASSERT_TRUE(menu_running());
    EXPECT_EQ(g_vs_menu.scroll_dir, 0u);
    EXPECT_EQ(g_vs_menu.scroll_step, 0u);
    EXPECT_EQ(g_vs_menu.hold_frames, 0u);
    EXPECT_EQ(g_vs_menu.frame, 0u);
    EXPECT_EQ(g_vs_menu.spin, 0u);
}

// The chosen level is drawn in words under the cursor's card, following Up and Down; an ending
// chapter, which has no levels, shows none.
struct level_sprite {
    u32 picture;
    f64 x, y;
};
std::vector<level_sprite> g_level_sprites;
void watch_level_sprites(const char* name, const f64* args, u32 count) {
    watch_calls(name, args, count);
    if (std::string(name) == "sprite_draw" && count >= 3 && args[0] >= f64(vs_picture_level_first) &&
        args[0] < f64(vs_picture_level_first + 5))
        g_level_sprites.push_back({ u32(args[0]), args[1], args[2] });
}

TEST_F(VsSelect, TheChosenLevelIsWrittenUnderTheCursorsCard) {
    reach({ 3, 10 });
    g_boss_levels[3] = 2;
    g_standin_call_hook = watch_level_sprites;
    auto level_shown = [&](u32 pads) {
        g_level_sprites.clear();
        press(pads);
        return g_level_sprites;
    };
    open();
    std::vector<level_sprite> shown = level_shown(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].picture, vs_picture_level_first + 2u) << "LEVEL 3: the cleared level it starts at";
    // Inside the frame round the cursor's card (216..428 x 90..298), below the card (to y 258).
    EXPECT_GT(shown[0].x, 216.0);
    EXPECT_LT(shown[0].x, 428.0);
    EXPECT_GT(shown[0].y, 258.0);
    EXPECT_LT(shown[0].y, 298.0);
    shown = level_shown(pad_down);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].picture, vs_picture_level_first + 1u);
    press(pad_right);   // to the ending chapter
    for (u32 f = 0; f < 10; ++f) frame();
    EXPECT_TRUE(level_shown(0).empty()) << "an ending chapter has no level";
    g_standin_call_hook = watch_calls;
}

TEST_F(VsSelect, ConfirmAndBackWaitForTheScreenToSettle) {
    reach({ 0 });
    open();
    press(pad_back);
    press(pad_back);
    ASSERT_TRUE(menu_running()) << "back in the first frames";
    press(pad_confirm);
    ASSERT_TRUE(menu_running()) << "confirm in the first frames";
    ASSERT_EQ(target_entries(), 1u);
    press(pad_back);
    EXPECT_FALSE(menu_running());
    EXPECT_EQ(g_scene_request, s32(scene_mode_select));
    EXPECT_EQ(target_entries(), 0u) << "the presenter's entry goes with it";
}

TEST_F(VsSelect, ConfirmingAChapterPointsThePlayAtIt) {
    struct Case {
        u32 chapter;
        s8 course;
        u16 resume;
        u16 stage, area;
        bool ends;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, 16, true },
        { 9, 0, 1, 0, 16, true },     // the rush starts at chapter 0
        { 3, 3, 0, 2, 15, true },     // its stage has no script here: the placeholder holds it
        { 13, 5, 0, 0, 16, false },   // needs two keyboards: refused
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        g_cues.clear();
        g_course = 5;
        g_stage = 0;
        g_area = 16;
        g_script_halted = 0;
        reach({ c.chapter });
        g_boss_levels[c.chapter] = 3;
        g_area_resume = 7;   // the menu starts with no rush
        open();
        press(pad_down);   // level 2
        frame(), frame(), frame();
        ASSERT_EQ(target_entries(), 1u) << c.chapter;
        press(pad_confirm);
        // The fight follows in the same tree and reads the table: a freed presenter must not
        // be left in it.
        EXPECT_EQ(target_entries(), c.ends ? 0u : 1u) << c.chapter;
        EXPECT_EQ(menu_running(), !c.ends) << c.chapter;
        EXPECT_EQ(g_course, c.course) << c.chapter;
        EXPECT_EQ(g_area_resume, c.resume) << c.chapter;
        EXPECT_EQ(g_stage, c.stage);
        EXPECT_EQ(g_area, c.area);
        EXPECT_EQ(cues(0x1316A9), c.ends ? 0u : 1u) << c.chapter;
        EXPECT_EQ(cues(0x121A9), c.ends ? 1u : 0u) << c.chapter;
        EXPECT_EQ(g_script_halted != 0, c.chapter == 3) << c.chapter;
        if (c.ends) {
            EXPECT_EQ(g_vs_boss_level, 2);
            EXPECT_EQ(g_vs_last_choice, g_vs_menu.cursor);
        }
    }
}

} // namespace
